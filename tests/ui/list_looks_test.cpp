// The window's lists as a user reads them: every name whole (a horizontal
// scroll bar as wide as the longest row, the whole name as a tooltip), the
// open folder and those above it with open-folder icons and the subfolders
// with closed ones, and whole rows only. Read from the real widgets and their
// pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

class ListLooksTest : public WindowFixture {
protected:
    // The tooltip a user gets resting the mouse on a row.
    static QString ToolTipOf(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QToolTip::hideText();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Whether a row's text can be read whole: the row is as wide as its
    // text needs, and the scroll bar reaches the row's right end.
    static void ExpectReadableWhole(QListWidget* list, int row) {
        const QString text = list->item(row)->text();
        SCOPED_TRACE(text.toStdString());
        const int needed = QFontMetrics(list->font()).horizontalAdvance(text);
        const QRect rect = list->visualItemRect(list->item(row));
        EXPECT_GE(rect.width(), needed) << "the row is narrower than its text";
        const QScrollBar* bar = list->horizontalScrollBar();
        EXPECT_GE(bar->maximum() + list->viewport()->width(), needed)
            << "the scroll bar does not reach the end of the row";
        if (needed > list->viewport()->width()) {
            EXPECT_TRUE(bar->isVisible());
        }
        EXPECT_EQ(ToolTipOf(list, row), text);
    }
};

// The fault as found: "1階平面図_最終版_提出用_A.dxf" and "…_B.dxf" both showed
// as "1階平面図_最終版_提出…", with no scroll bar and no tooltip; in a long
// folder the scroll bar stopped short of the longest name, which came after
// the first.
TEST_F(ListLooksTest, EveryFileAndFolderNameCanBeReadWhole) {
    const std::vector<QString> files{
        QStringLiteral("1階平面図_最終版_提出用_A.dxf"),
        QStringLiteral("1階平面図_最終版_提出用_B.dxf"),
        QStringLiteral("a.dxf"),
    };
    for (const QString& name : files) {
        MakeFile("C:\\work\\" + toolkit::ToUtf8(name), "0\r\nEOF\r\n");
    }
    for (int i = 0; i < 60; ++i) MakeFile("C:\\work\\b" + std::to_string(100 + i) + ".dxf");
    MakeFile("C:\\work\\dp_polylines_ragged_and_long_enough_to_be_cut.dxf");
    MakeFolder("C:\\work\\a");
    MakeFolder("C:\\work\\外部参照_設備図_最終版_提出用");
    ASSERT_TRUE(fs.SetCurrentDirectory("C:\\work"));
    frmdxf& w = OpenWindow();
    ClickTab(2);

    QListWidget* fileList = Controls(Controls(w).sourceFilesPage).lstSosFile.Widget();
    ASSERT_EQ(fileList->count(), 64);
    for (int row = 0; row < fileList->count(); ++row) ExpectReadableWhole(fileList, row);
    EXPECT_NE(ToolTipOf(fileList, RowOf(fileList, files[0])),
              ToolTipOf(fileList, RowOf(fileList, files[1])));

    QListWidget* dirList = Controls(Controls(w).sourceFilesPage).lstSosDir.Widget();
    const int folderRow = RowOf(dirList, QStringLiteral("外部参照_設備図_最終版_提出用"));
    ASSERT_GE(folderRow, 0);
    const QString text = dirList->item(folderRow)->text();
    const int needed = QFontMetrics(dirList->font()).horizontalAdvance(text);
    EXPECT_GE(dirList->visualItemRect(dirList->item(folderRow)).width(), needed);
    EXPECT_GE(dirList->horizontalScrollBar()->maximum() + dirList->viewport()->width(), needed);
    // A folder's tooltip is its whole path: where it lies shows too.
    EXPECT_EQ(ToolTipOf(dirList, folderRow),
              QStringLiteral("C:\\work\\外部参照_設備図_最終版_提出用"));
    EXPECT_EQ(ToolTipOf(dirList, RowOf(dirList, QStringLiteral("work"))),
              QStringLiteral("C:\\work"));
}

// The fault as found: the open folder and a clicked subfolder looked the
// same. The open folder and every folder above it show one icon, the
// subfolders another, whichever row is highlighted.
TEST_F(ListLooksTest, OpenFoldersAndSubfoldersShowTheirOwnIcons) {
    MakeFolder("C:\\work\\site\\one");
    MakeFolder("C:\\work\\site\\two");
    ASSERT_TRUE(fs.SetCurrentDirectory("C:\\work\\site"));
    frmdxf& w = OpenWindow();
    ClickTab(2);
    QListWidget* list = Controls(Controls(w).sourceFilesPage).lstSosDir.Widget();
    ASSERT_EQ(list->count(), 5);  // c:\, work, site, one, two
    ClickItem(list, 3);           // a single click on "one": highlighted, not opened
    ASSERT_EQ(Controls(Controls(w).sourceFilesPage).lstSosDir.Path(),
              QStringLiteral("C:\\work\\site"));
    ClickItem(list, 0);  // the root highlighted: no ancestor row but it differs
    const QImage image = list->viewport()->grab().toImage();
    // The icon of a row: the square at the left of its text, after the indent.
    auto icon = [&](int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        const int side = rect.height() - 2;
        const int left = Controls(Controls(w).sourceFilesPage).lstSosDir.Indent(row);
        return image.copy(QRect(rect.left() + left, rect.top() + 1, side, side));
    };
    EXPECT_EQ(icon(1), icon(2)) << "the open folder and the one above it differ";
    EXPECT_EQ(icon(3), icon(4)) << "two subfolders differ";
    // At a glance, not only pixel for pixel: the shapes drawn against the
    // row's background differ in a fifth of the icon at least (Qt's two
    // folder icons differ in a tenth: a closed folder with a lighter front).
    const QImage open = icon(2);
    const QImage closed = icon(3);
    const QRgb background = open.pixel(0, 0);
    ASSERT_EQ(closed.pixel(0, 0), background);
    int differ = 0;
    for (int y = 0; y < open.height(); ++y) {
        for (int x = 0; x < open.width(); ++x) {
            differ += (open.pixel(x, y) == background) != (closed.pixel(x, y) == background);
        }
    }
    const int side = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const int iconArea = side * side;
    EXPECT_GE(differ * 5, iconArea) << differ << " of " << iconArea << " pixels";
}

// The fault as found: the "9" of both digit lists was cut in half at the
// bottom. Every list of the window shows whole rows, also when a horizontal
// scroll bar takes room at the bottom.
TEST_F(ListLooksTest, EveryListShowsWholeRowsOnly) {
    for (int i = 0; i < 40; ++i) MakeFile("C:\\f" + std::to_string(100 + i) + ".dxf");
    MakeFile("C:\\a_name_long_enough_to_need_a_horizontal_scroll_bar_below_it.dxf");
    for (int i = 0; i < 30; ++i) MakeFolder("C:\\d" + std::to_string(100 + i));
    frmdxf& w = OpenWindow();
    ClickTab(1);
    for (const char* name : {"1-0", "2-0", "3-0", "4-0", "5-0", "6-0", "7-0", "8-0", "9-0", "10",
                             "11",  "12",  "13",  "14",  "15",  "16",  "17",  "18",  "19",  "20"}) {
        QWidget* field = Controls(Controls(w).elementLayerPage).cmbDelRayer.EditField();
        Type(field, QString::fromUtf8(name));
        PressKey(field, Qt::Key_Return);
    }
    const QList<QListWidget*> lists = w.Widget()->findChildren<QListWidget*>();
    ASSERT_GE(lists.size(), 7);
    for (QListWidget* list : lists) {
        SCOPED_TRACE(list->objectName().isEmpty() ? list->parentWidget()->objectName().toStdString()
                                                  : list->objectName().toStdString());
        ASSERT_GT(list->count(), 0);
        const int row = list->sizeHintForRow(0);
        ASSERT_GT(row, 0);
        EXPECT_EQ(list->viewport()->height() % row, 0)
            << list->viewport()->height() << " px for rows of " << row << " px";
        EXPECT_GE(list->viewport()->height(), row);
    }
}

}  // namespace
}  // namespace tolvaner::ui::testing
