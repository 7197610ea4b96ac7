// How the window draws what a Windows form draws its own way: frames with
// their border through the caption, labels that show their whole caption,
// the folder box's one scroll bar, the File menu's leading separator, the
// dialogs in the window's font, the run's progress text and the name
// question's width. Read from the real widgets and from their pixels.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/japanese_font.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/qt_dialogs.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

class LooksTest : public WindowFixture {};

// The frames of the window with the tab of the page they are on.
std::vector<std::pair<int, toolkit::Frame*>> Frames(frmdxf& w) {
    return {{1, &Controls(w).fraTab(0)},
            {2, &Controls(w).fraTab(1)},
            {3, &Controls(w).fraTab(2)},
            {1, &Controls(Controls(w).elementLayerPage).fraRayerElement},
            {3, &Controls(Controls(w).destinationPage).fraDstDir},
            {3, &Controls(Controls(w).destinationPage).fraDstFileName(0)}};
}

bool IsDark(QColor c) { return c.lightness() < 160; }

// The border's top line runs through the middle of the caption, and the
// controls inside keep clear of it: "同じﾌｧｲﾙ名で上書き保存" stood across the
// border of "保存ﾌｧｲﾙ名" when the border ran below the caption.
TEST_F(LooksTest, AFrameBorderRunsThroughTheMiddleOfItsCaption) {
    frmdxf& w = OpenWindow();
    for (auto [tab, frame] : Frames(w)) {
        toolkit::FrameBox* box = frame->Widget();
        SCOPED_TRACE(box->objectName().toStdString());
        ClickTab(tab);
        const QRect caption = box->CaptionRect();
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_EQ(caption.top(), 0);
        EXPECT_NEAR(box->BorderTop(), caption.center().y(), 1);
        const QImage image = box->grab().toImage();
        // The line, right of the caption, is drawn where it should run, and
        // left of it too; the caption's text stands on a gap in it.
        EXPECT_TRUE(IsDark(image.pixelColor(caption.right() + 4, box->BorderTop())));
        EXPECT_TRUE(IsDark(image.pixelColor(2, box->BorderTop())));
        EXPECT_FALSE(IsDark(image.pixelColor(caption.right() + 4, box->BorderTop() + 6)));
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isHidden()) continue;
            EXPECT_GT(child->geometry().top(), box->BorderTop() + 1)
                << child->objectName().toStdString();
        }
    }
}

// A caption wider than the room in its border ("ｸﾞﾙｰﾌﾟ" in the stand-in
// faces) is drawn whole, condensed: the pixel column just inside the right
// border stays blank, where the cut "ﾟ" stood before.
TEST_F(LooksTest, EveryLabelShowsItsWholeCaption) {
    frmdxf& w = OpenWindow();
    ElementLayerPageTestPeer p(Controls(w).elementLayerPage);
    for (toolkit::Label* label : {&p.lblLayer, &p.lblJWC, &p.lblJwcGroup, &p.lblJwcLayer}) {
        toolkit::FittingLabel* widget = label->Widget();
        SCOPED_TRACE(widget->text().toStdString());
        const QRect room = widget->CaptionRect();
        EXPECT_LE(QFontMetrics(widget->CaptionFont()).horizontalAdvance(widget->text()),
                  room.width());
        const QImage image = widget->grab().toImage();
        const QColor background = image.pixelColor(room.right(), 0 + widget->frameWidth());
        for (int y = room.top(); y <= room.bottom(); ++y) {
            EXPECT_EQ(image.pixelColor(room.right() + 1, y), background) << "row " << y;
        }
    }
}

TEST_F(LooksTest, TheFolderBoxHasAHorizontalScrollBarOnly) {
    MakeFolder("C:\\a very long folder name that does not fit the box\\and another one");
    frmdxf& w = OpenWindow();
    ClickTab(3);
    auto* box =
        qobject_cast<QPlainTextEdit*>(Controls(Controls(w).destinationPage).txtDstDir.Widget());
    ASSERT_NE(box, nullptr);
    OpenFolder(Controls(Controls(w).destinationPage).lstDstDrv,
               Controls(Controls(w).destinationPage).lstDstDir,
               QStringLiteral("C:\\a very long folder name that does not fit the box\\and "
                              "another one"));
    EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(LooksTest, TheFileMenuDrawsItsLeadingSeparator) {
    frmdxf& w = OpenWindow();
    QMenu* menu = Controls(w).mnuFile(0).Widget();
    menu->popup(w.Widget()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect separator = menu->actionGeometry(Controls(w).mnuFileSub(0).Action());
    const QRect exit = menu->actionGeometry(Controls(w).mnuFileSub(1).Action());
    // As tall as a Windows menu's separator, not a strip under the border.
    EXPECT_GE(separator.height(), menu->fontMetrics().height() / 2);
    EXPECT_LT(separator.top(), exit.top());
    menu->close();
}

// A dialog is a window of its own; it draws in the window's font, so that a
// path's separator has the glyph it has in the window.
TEST(DialogLooks, DialogsTakeTheFontOfTheirWindow) {
    QWidget window;
    window.setFont(JapaneseFont(9));
    toolkit::QtDialogs dialogs(&window);
    QFont seen[2];
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&seen, i] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            seen[i] = dialog->font();
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) box->accept();
            if (auto* input = qobject_cast<QInputDialog*>(dialog)) input->reject();
        });
        if (i == 0) {
            dialogs.ShowMessage("C:\\work");
        } else {
            dialogs.AskText("ﾌｧｲﾙ名を入力してください", "New File Name", "C:\\work\\a.dxf");
        }
        EXPECT_EQ(QFontInfo(seen[i]).family(), QFontInfo(window.font()).family()) << i;
        EXPECT_EQ(seen[i].pointSizeF(), window.font().pointSizeF()) << i;
    }
}

// The name question of "名前を指定して保存" shows an offered path of 80
// characters whole.
TEST(DialogLooks, TheNameQuestionIsWideEnoughForItsPath) {
    QWidget window;
    window.setFont(JapaneseFont(9));
    toolkit::QtDialogs dialogs(&window);
    QString path = QStringLiteral("D:\\納品\\2024年\\");
    while (path.size() < 80) path += QStringLiteral("1階平面図_rev");
    path = path.left(76) + QStringLiteral(".dxf");
    ASSERT_EQ(path.size(), 80);
    int fieldWidth = 0;
    int textWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(input, nullptr);
        auto* field = input->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        fieldWidth = field->contentsRect().width();
        textWidth = field->fontMetrics().horizontalAdvance(field->text());
        input->reject();
    });
    dialogs.AskText("ﾌｧｲﾙ名を入力してください", "New File Name", toolkit::ToUtf8(path));
    ASSERT_GT(textWidth, 0);
    // QLineEdit keeps two pixels free on either side of its text.
    EXPECT_GE(fieldWidth - 4, textWidth);
}

}  // namespace
}  // namespace tolvaner::ui::testing
