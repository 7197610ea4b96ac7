// The window as built against its layout: every control's name, kind,
// parent, caption or contents, place, size and visibility at start, the
// captions of the entity boxes and menus, the window itself, and the page
// in front when it opens.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <string>
#include <vector>

#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::testing {
namespace {

// Finer than the Qt classes: single and extended list boxes are both QListWidget, and so are the
// folder and file lists. The kind therefore decides three things in the tests: the expected names
// in KindInfoOf, how Shown reads the contents, and which selection mode is expected.
enum class Kind {
    TabStrip,
    Frame,
    CommandButton,
    CheckBox,
    OptionButton,
    Label,
    SimpleComboBox,
    SingleListBox,
    ExtendedListBox,
    DriveList,
    DirList,
    FileList,
    TextBox,
    MultiLineTextBox,
};

// One expected control, written as an aggregate so that a row can stop after the height. The
// inventory test checks only the controls listed here: a control that is built but has no row goes
// unnoticed, so a new control needs a row of its own.
struct ControlRow {
    // The widget's objectName, index included, as in "Check1(3)". It has to be unique in the whole
    // window, because the test accepts exactly one match.
    const char* name;
    Kind kind;
    // For the other parents this is again an objectName and means the direct parent: Check1(0)
    // sits in fraRayerElement, not in fraTab(0).
    const char* parent;                // "frmdxf": the window's client area
    // An empty list and a list with one empty string differ. {} says a list has no entries, as for
    // cmbDelRayer, while {""} says a text field is empty, because Shown returns a field's text as
    // one entry even when there is none.
    std::vector<const char*> caption;  // a caption, or a list's entries in order
    // Relative to the parent's top left corner, at 15 twips to a pixel: fraRayerElement at 210,
    // 315 lies 14 pixels right and 21 down inside fraTab(0).
    int left, top, width, height;      // twips
    // Whether the control itself is left unhidden, not whether it can be seen. The pages behind
    // the front one keep true; only txtNewDir starts hidden.
    bool visible = true;
};

// Has to stay above kInventory, which copies it for two rows. Objects at namespace scope in one
// file are initialised in the order they are written, so further down it would still be empty when
// copied.
const std::vector<const char*> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7",
                                          "8", "9", "A", "B", "C", "D", "E", "F"};

// On fresh drives: C:\ is current and empty.
const std::vector<ControlRow> kInventory = {
    {"tabDxf",
     Kind::TabStrip,
     "frmdxf",
     {"削除要素とレイヤー", "処理対象ファイル", "処理ファイルの保存先"},
     210,
     735,
     5265,
     4635},
    {"fraTab(0)", Kind::Frame, "frmdxf", {"F0"}, 420, 1155, 4845, 4005},
    {"fraTab(1)", Kind::Frame, "frmdxf", {"F1"}, 420, 1155, 4845, 4005},
    {"fraTab(2)", Kind::Frame, "frmdxf", {"F2"}, 420, 1155, 4845, 4005},
    {"cmdAct", Kind::CommandButton, "frmdxf", {"実行"}, 630, 5565, 1065, 435},
    {"cmdCansel", Kind::CommandButton, "frmdxf", {"ｷｬﾝｾﾙ"}, 2100, 5565, 1065, 435},
    {"cmdEnd", Kind::CommandButton, "frmdxf", {"終了"}, 3570, 5565, 1065, 435},
    {"fraRayerElement", Kind::Frame, "fraTab(0)", {"要素"}, 210, 315, 2010, 2745},
    {"Check1(0)", Kind::CheckBox, "fraRayerElement", {"LINE（線分)"}, 210, 315, 1275, 180},
    {"Check1(1)", Kind::CheckBox, "fraRayerElement", {"POINT（点）"}, 210, 564, 1380, 180},
    {"Check1(2)", Kind::CheckBox, "fraRayerElement", {"CIRCLE（円）"}, 210, 813, 1380, 180},
    {"Check1(3)", Kind::CheckBox, "fraRayerElement", {"ARC（円弧）"}, 210, 1062, 1590, 180},
    {"Check1(4)", Kind::CheckBox, "fraRayerElement", {"SOLID（塗図形）"}, 210, 1311, 1695, 180},
    {"Check1(5)", Kind::CheckBox, "fraRayerElement", {"TEXT（文字）"}, 210, 1560, 1590, 180},
    {"Check1(6)", Kind::CheckBox, "fraRayerElement", {"POLYLINE()"}, 210, 1809, 1590, 180},
    {"Check1(7)", Kind::CheckBox, "fraRayerElement", {"TORACE（太線）"}, 210, 2058, 1695, 180},
    {"Check1(8)",
     Kind::CheckBox,
     "fraRayerElement",
     {"DIMENSION   （寸法図形）"},
     210,
     2310,
     1380,
     390},
    {"cmdAll", Kind::CommandButton, "fraTab(0)", {"全て選択"}, 210, 3150, 855, 330},
    {"cmdNothing", Kind::CommandButton, "fraTab(0)", {"選択の取消"}, 1155, 3150, 1065, 330},
    {"chcBlack", Kind::CheckBox, "fraTab(0)", {"　全て 黒色 にする"}, 420, 3675, 1905, 225},
    {"lblLayer", Kind::Label, "fraTab(0)", {"削除するレイヤー"}, 2415, 315, 2220, 225},
    {"cmbDelRayer", Kind::SimpleComboBox, "fraTab(0)", {}, 2415, 630, 855, 2880},
    {"cmdAdd", Kind::CommandButton, "fraTab(0)", {"追加"}, 3465, 630, 540, 330},
    {"cmdDel", Kind::CommandButton, "fraTab(0)", {"削除"}, 4095, 630, 540, 330},
    {"lblJWC", Kind::Label, "fraTab(0)", {"JWCのﾚｲﾔｰ"}, 3465, 1050, 1275, 225},
    {"lblJwcGroup", Kind::Label, "fraTab(0)", {"ｸﾞﾙｰﾌﾟ"}, 3465, 1260, 540, 225},
    {"lblJwcLayer", Kind::Label, "fraTab(0)", {"ﾚｲﾔｰ"}, 4200, 1260, 540, 225},
    {"lstDxfRayer2", Kind::SingleListBox, "fraTab(0)", kDigits, 3465, 1575, 540, 1860},
    {"lstDxfRayer1", Kind::ExtendedListBox, "fraTab(0)", kDigits, 4200, 1575, 540, 1860},
    {"cmdRayerAllClear", Kind::CommandButton, "fraTab(0)", {"全て取消"}, 2415, 3570, 855, 330},
    {"cmdJwcAllSelect",
     Kind::CommandButton,
     "fraTab(0)",
     {"ｸﾞﾙｰﾌﾟ内全選択"},
     3360,
     3570,
     1380,
     330},
    {"lstSosDrv", Kind::DriveList, "fraTab(1)", {"c:", "d:"}, 210, 420, 2115, 300},
    {"lstSosDir", Kind::DirList, "fraTab(1)", {"c:\\"}, 210, 840, 2115, 3030},
    {"lstSosFilePatern", Kind::SingleListBox, "fraTab(1)", {"*.*", "*.dxf"}, 2415, 315, 645, 420},
    {"cmdAllFile", Kind::CommandButton, "fraTab(1)", {"全選択"}, 3150, 420, 750, 330},
    {"cmdNofile", Kind::CommandButton, "fraTab(1)", {"選択消"}, 3990, 420, 750, 330},
    {"lstSosFile", Kind::FileList, "fraTab(1)", {}, 2415, 840, 2325, 2970},
    {"fraDstDir", Kind::Frame, "fraTab(2)", {"保存先ﾌｫﾙﾀﾞｰ"}, 105, 210, 4635, 960},
    {"txtDstDir", Kind::MultiLineTextBox, "fraDstDir", {""}, 105, 315, 4425, 540},
    {"fraDstFileName(0)", Kind::Frame, "fraTab(2)", {"保存ﾌｧｲﾙ名"}, 105, 1365, 2535, 1485},
    {"optDstFileName(0)",
     Kind::OptionButton,
     "fraDstFileName(0)",
     {"同じﾌｧｲﾙ名で上書き保存"},
     105,
     210,
     2325,
     225},
    {"optDstFileName(1)",
     Kind::OptionButton,
     "fraDstFileName(0)",
     {"｢$｣+元のﾌｧｲﾙ名で保存"},
     105,
     525,
     2325,
     225},
    {"optDstFileName(2)",
     Kind::OptionButton,
     "fraDstFileName(0)",
     {"同名で別ﾌｫﾙﾀﾞｰに保存"},
     105,
     840,
     2325,
     225},
    {"optDstFileName(3)",
     Kind::OptionButton,
     "fraDstFileName(0)",
     {"名前を指定して保存"},
     105,
     1155,
     2325,
     225},
    {"lstDstDrv", Kind::DriveList, "fraTab(2)", {"c:", "d:"}, 2730, 1260, 2115, 300},
    {"lstDstDir", Kind::DirList, "fraTab(2)", {"c:\\"}, 2730, 1680, 2115, 2190},
    {"cmdMakeDir", Kind::CommandButton, "fraTab(2)", {"ﾌｫﾙﾀﾞｰ追加"}, 210, 3045, 1170, 330},
    {"cmdDelDir", Kind::CommandButton, "fraTab(2)", {"ﾌｫﾙﾀﾞｰ消去"}, 1365, 3045, 1170, 330},
    {"txtNewDir", Kind::TextBox, "fraTab(2)", {""}, 210, 3465, 2325, 330, false},
};

// The Qt class and the kind the adapter names its widget with.
struct KindInfo {
    // Compared with the class name in the widget's meta-object, so the match is exact: a subclass
    // that declares Q_OBJECT reports its own name and fails.
    const char* qtClass;
    // Compared with the property the toolkit sets on the widget. It can't tell every Kind apart:
    // both list boxes give "ListBox" and both text fields give "TextBox", which is why the Qt
    // class and the selection mode are checked too.
    const char* controlKind;
};

// The simple combo box is expected as a plain QWidget because it is a container: its edit field
// and its list are separate child widgets, which Shown looks up.
KindInfo KindInfoOf(Kind kind) {
    switch (kind) {
        case Kind::TabStrip:
            return {"QTabWidget", "TabStrip"};
        case Kind::Frame:
            return {"QGroupBox", "Frame"};
        case Kind::CommandButton:
            return {"QPushButton", "CommandButton"};
        case Kind::CheckBox:
            return {"QCheckBox", "CheckBox"};
        case Kind::OptionButton:
            return {"QRadioButton", "OptionButton"};
        case Kind::Label:
            return {"QLabel", "Label"};
        case Kind::SimpleComboBox:
            return {"QWidget", "ComboBox"};
        case Kind::SingleListBox:
        case Kind::ExtendedListBox:
            return {"QListWidget", "ListBox"};
        case Kind::DriveList:
            return {"QComboBox", "DriveListBox"};
        case Kind::DirList:
            return {"QListWidget", "DirListBox"};
        case Kind::FileList:
            return {"QListWidget", "FileListBox"};
        case Kind::TextBox:
            return {"QLineEdit", "TextBox"};
        case Kind::MultiLineTextBox:
            return {"QPlainTextEdit", "TextBox"};
    }
    // Reached only by a value that is no enumerator. As the switch has no default, a compiler that
    // warns about unhandled enumerators will point here when a Kind is added.
    return {"", ""};
}

// The literals hold UTF-8 Japanese text, so they are decoded as such; fromLatin1, used for the
// ASCII class and kind names, would garble them.
QStringList Texts(const std::vector<const char*>& utf8) {
    QStringList texts;
    for (const char* t : utf8) texts.append(QString::fromUtf8(t));
    return texts;
}

// Top to bottom, so comparing the result with a row checks the order of the entries as well as
// their text.
QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
}

// What the control shows: its caption, or the entries of its list.
QStringList Shown(QWidget* w, Kind kind) {
    // Each branch returns a list, even for a single caption, so that one comparison with the row's
    // texts serves all kinds. The casts rely on the kind matching the widget's real class.
    switch (kind) {
        case Kind::TabStrip: {
            auto* tabs = qobject_cast<QTabWidget*>(w);
            QStringList texts;
            for (int i = 0; i < tabs->count(); ++i) texts.append(tabs->tabText(i));
            return texts;
        }
        case Kind::Frame:
            return {qobject_cast<QGroupBox*>(w)->title()};
        case Kind::CommandButton:
        case Kind::CheckBox:
        case Kind::OptionButton:
            return {qobject_cast<QAbstractButton*>(w)->text()};
        case Kind::Label:
            return {qobject_cast<QLabel*>(w)->text()};
        case Kind::SimpleComboBox: {
            // The edit field is empty; what follows it are the list's entries.
            QStringList texts = ListTexts(w->findChild<QListWidget*>());
            // Any text in the field is put in front of the entries, so it shows up as a mismatch.
            // With "5" typed and an empty list the result is one entry, "5", against the row's {}.
            const QString edit = w->findChild<QLineEdit*>()->text();
            if (!edit.isEmpty()) texts.prepend(edit);
            return texts;
        }
        case Kind::SingleListBox:
        case Kind::ExtendedListBox:
        case Kind::DirList:
        case Kind::FileList:
            return ListTexts(qobject_cast<QListWidget*>(w));
        case Kind::DriveList: {
            auto* combo = qobject_cast<QComboBox*>(w);
            QStringList texts;
            for (int i = 0; i < combo->count(); ++i) texts.append(combo->itemText(i));
            return texts;
        }
        case Kind::TextBox:
            return {qobject_cast<QLineEdit*>(w)->text()};
        case Kind::MultiLineTextBox:
            return {qobject_cast<QPlainTextEdit*>(w)->toPlainText()};
    }
    return {};
}

// Within half a pixel: the layout's twips need not fall on whole pixels.
void ExpectTwips(int pixels, int twips, const char* what) {
    // Half a pixel is 7.5 twips, so 7 is the largest whole difference allowed. Check1(1) has its
    // top at 564 twips, which is 37.6 pixels: 38 pixels make 570 and pass with a difference of 6,
    // while 37 make 555 and fail with 9.
    EXPECT_LE(std::abs(pixels * 15 - twips), 7) << what << ": " << pixels << " px for " << twips;
}

class LayoutTest : public WindowFixture {};

// The ASSERT checks end the whole test at the first control that is missing, doubled or without
// its expected parent, leaving later rows unchecked. The EXPECT checks report and go on, so one
// run can list many differences.
TEST_F(LayoutTest, EveryControlAsTheInventoryGivesIt) {
    OpenWindow();
    QWidget* top = window->Widget();
    for (const ControlRow& row : kInventory) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromUtf8(row.name);
        // The search goes through all levels below the window, so a control is found even under
        // the wrong parent, and the parent check further down can then report it.
        const QList<QWidget*> found = top->findChildren<QWidget*>(name);
        ASSERT_EQ(found.size(), 1) << "controls named " << row.name;
        QWidget* w = found.front();

        const KindInfo expected = KindInfoOf(row.kind);
        EXPECT_STREQ(w->metaObject()->className(), expected.qtClass);
        EXPECT_EQ(w->property(toolkit::kControlKindProperty).toString(),
                  QString::fromLatin1(expected.controlKind));
        // Null for everything but the list widgets, so the check is skipped there, also for the
        // list inside the simple combo box. Only the extended list box and the file list allow
        // several entries to be selected.
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            const bool extended = row.kind == Kind::ExtendedListBox || row.kind == Kind::FileList;
            EXPECT_EQ(list->selectionMode(), extended ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
        }

        const QString parent = QString::fromUtf8(row.parent);
        // "frmdxf" stands for the form's client area and is taken from the form itself; every
        // other parent is looked up by name.
        QWidget* expectedParent = parent == QStringLiteral("frmdxf")
                                      ? Controls(*window).form.Client()
                                      : top->findChild<QWidget*>(parent);
        ASSERT_NE(expectedParent, nullptr) << row.parent;
        // The geometry below is relative to the actual parent, so the expected left and top have
        // their meaning only if this holds.
        EXPECT_EQ(w->parentWidget(), expectedParent) << "parent " << row.parent;

        EXPECT_EQ(Shown(w, row.kind), Texts(row.caption));

        const QRect g = w->geometry();
        ExpectTwips(g.x(), row.left, "left");
        ExpectTwips(g.y(), row.top, "top");
        ExpectTwips(g.width(), row.width, "width");
        ExpectTwips(g.height(), row.height, "height");

        // isHidden tells the widget's own state, whereas isVisible would also depend on all its
        // ancestors being shown.
        EXPECT_EQ(!w->isHidden(), row.visible) << "visible at start";
        // lblLayer is left out because it has a font of its own, which TheLayerLabelHasItsOwnFont
        // checks.
        if (row.kind != Kind::Label || name != QStringLiteral("lblLayer")) {
            EXPECT_EQ(w->font(), top->font()) << "the window's font";
        }
    }
}

TEST_F(LayoutTest, StartsWithNothingTickedChosenSelectedOrTyped) {
    frmdxf& w = OpenWindow();
    ElementLayerPageTestPeer p1(Controls(w).elementLayerPage);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p1.Check1(i).Value(), 0) << i;
    EXPECT_EQ(p1.chcBlack.Value(), 0);
    EXPECT_EQ(p1.cmbDelRayer.Text(), QString());
    EXPECT_EQ(p1.cmbDelRayer.ListCount(), 0);
    // -1 means that no entry is current. Selection is a separate state in a list, so the loop
    // below checks each of the 16 digits in both lists as well.
    EXPECT_EQ(p1.lstDxfRayer2.ListIndex(), -1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(p1.lstDxfRayer1.Selected(i)) << i;
        EXPECT_FALSE(p1.lstDxfRayer2.Selected(i)) << i;
    }
    // The file list already filters by *.dxf although no pattern is highlighted, so the initial
    // filter can't be read off the pattern list.
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFilePatern.ListIndex(), -1);
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFile.Pattern(), QStringLiteral("*.dxf"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Controls(Controls(w).destinationPage).optDstFileName(i).Value(), 0) << i;
    // 0 stands for no naming option chosen. The options give 1 to 4, one more than their index:
    // the keyboard tests click optDstFileName(2) and find mode 3.
    EXPECT_EQ(Controls(w).job.saveMode, 0);
    EXPECT_EQ(Controls(w).job.blackMode, 0);
    // The lists show the current drive and folder.
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosDrv.Drive(), QStringLiteral("c:"));
    // Path gives the drive letter in upper case, while the entry shown in the same list is "c:\"
    // in lower case, as the inventory has it.
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosDir.Path(), QStringLiteral("C:\\"));
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFile.Path(), QStringLiteral("C:\\"));
    EXPECT_EQ(Controls(Controls(w).destinationPage).lstDstDrv.Drive(), QStringLiteral("c:"));
    EXPECT_EQ(Controls(Controls(w).destinationPage).lstDstDir.Path(), QStringLiteral("C:\\"));
}

// The folders, the file and the current folder are set up before the window opens, because the
// state the lists open in is what is tested.
TEST_F(LayoutTest, ListsStartOnTheCurrentFolder) {
    MakeFolder("D:\\work\\sub");
    MakeFile("D:\\work\\a.dxf");
    ASSERT_TRUE(fs.SetCurrentDrive('D'));
    ASSERT_TRUE(fs.SetCurrentDirectory("D:\\work"));
    frmdxf& w = OpenWindow();
    for (toolkit::DriveList* drive : {&Controls(Controls(w).sourceFilesPage).lstSosDrv,
                                      &Controls(Controls(w).destinationPage).lstDstDrv}) {
        EXPECT_EQ(drive->Drive(), QStringLiteral("d:"));
    }
    for (toolkit::DirList* dir : {&Controls(Controls(w).sourceFilesPage).lstSosDir,
                                  &Controls(Controls(w).destinationPage).lstDstDir}) {
        EXPECT_EQ(dir->Path(), QStringLiteral("D:\\work"));
        // The folder list gives its first subfolder as a full path; the file list below gives the
        // bare file name.
        EXPECT_EQ(dir->List(0), QStringLiteral("D:\\work\\sub"));
    }
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFile.List(0), QStringLiteral("a.dxf"));
}

TEST_F(LayoutTest, TheWindowItself) {
    frmdxf& w = OpenWindow();
    QMainWindow* top = w.Widget();
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Ｔｏｌｖａｎｅｒ　Ver 1.0"));
    // The client area alone, without the menu bar or frame: 372 by 412 pixels.
    EXPECT_EQ(Controls(w).form.Client()->size(), QSize(5580 / 15, 6180 / 15));
    const QRect screen = top->screen()->availableGeometry();
    const QPoint offset = top->frameGeometry().center() - screen.center();
    // The horizontal and vertical differences are added, so one pixel on one axis is allowed. That
    // covers the rounding when a size is odd.
    EXPECT_LE(offset.manhattanLength(), 1) << "centred on the screen";
    EXPECT_EQ(Controls(w).tabDxf.SelectedItem().Index, 1);
    EXPECT_EQ(FrontPage(), 0);
    // With neither flag set, no button claims Enter for itself, and the key goes by the focus, as
    // the keyboard tests expect.
    for (QPushButton* button : top->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(LayoutTest, TheLayerLabelHasItsOwnFont) {
    frmdxf& w = OpenWindow();
    QLabel* label = Controls(Controls(w).elementLayerPage).lblLayer.Widget();
    const QFont font = label->font();
    // The first family is the preferred one and the rest are fallbacks for systems without it.
    // value(0) gives an empty string for an empty list, so the check then fails instead of reading
    // past the end.
    EXPECT_EQ(font.families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_TRUE(font.families().contains(QStringLiteral("IPAPGothic")));
    // Also shows that the size was set in points: a font sized in pixels returns -1 here.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_NE(font, w.Widget()->font());
}

TEST_F(LayoutTest, EveryLabelHasASingleLineBorder) {
    frmdxf& w = OpenWindow();
    const QList<QLabel*> labels = w.Widget()->findChildren<QLabel*>();
    int ours = 0;
    for (QLabel* label : labels) {
        // Only labels made through the toolkit carry the property; any other QLabel in the window
        // is passed over.
        if (label->property(toolkit::kControlKindProperty).toString() != QStringLiteral("Label"))
            continue;
        SCOPED_TRACE(label->objectName().toStdString());
        ++ours;
        EXPECT_EQ(label->frameShape(), QFrame::Box);
        EXPECT_EQ(label->frameShadow(), QFrame::Plain);
        EXPECT_EQ(label->lineWidth(), 1);
    }
    // lblLayer, lblJWC, lblJwcGroup and lblJwcLayer. Without the count the test would pass with no
    // label found at all.
    EXPECT_EQ(ours, 4);
}

struct MenuRow {
    const char* menu;
    const char* menuCaption;
    // In menu order. The caption "-" marks a separator, which still has a name to be checked.
    std::vector<std::pair<const char*, const char*>> entries;  // name, caption
};

TEST_F(LayoutTest, MenusWithTheirEntriesAndAccessKeys) {
    const std::vector<MenuRow> menus = {
        {"mnuFile(0)",
         "ﾌｧｲﾙ(&F)",
         {{"mnuPreview", "実行前の確認(&P)"},
          {"mnuDrawingLayers", "図面のレイヤー(&L)"},
          {"mnuRunLog", "実行の記録(&R)"},
          {"mnuFileSub(0)", "-"},
          {"mnuFileSub(1)", "終了(&X)"}}},
        {"mnuHelp(0)",
         "ﾍﾙﾌﾟ(&H)",
         {{"mnuHelpSub(0)", "Tolvaner　の使い方"}, {"mnuHelpSub(1)", "ﾊﾞｰｼﾞｮﾝ情報"}}},
    };
    frmdxf& w = OpenWindow();
    QMenuBar* bar = Controls(w).form.MenuBar();
    const QList<QAction*> barActions = bar->actions();
    // The counts are asserted before anything is indexed, here and for each menu's entries, so
    // that the loops stay within both lists.
    ASSERT_EQ(barActions.size(), 2);
    for (std::size_t m = 0; m < menus.size(); ++m) {
        SCOPED_TRACE(menus[m].menu);
        QMenu* menu = barActions[static_cast<qsizetype>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromUtf8(menus[m].menu));
        EXPECT_EQ(menu->title(), QString::fromUtf8(menus[m].menuCaption));
        const QList<QAction*> entries = menu->actions();
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(menus[m].entries.size()));
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const auto& [name, caption] = menus[m].entries[static_cast<std::size_t>(e)];
            SCOPED_TRACE(name);
            EXPECT_EQ(entries[e]->objectName(), QString::fromUtf8(name));
            // Wrapped in a string_view to compare the characters; == on two const char pointers
            // would compare addresses.
            if (std::string_view(caption) == "-") {
                EXPECT_TRUE(entries[e]->isSeparator());
            } else {
                EXPECT_FALSE(entries[e]->isSeparator());
                EXPECT_EQ(entries[e]->text(), QString::fromUtf8(caption));
            }
        }
    }
    // The captions were compared as plain text above; this checks the key Qt derives from the
    // ampersand, so "(&F)" has to give Alt+F. Without an ampersand the sequence would be empty.
    EXPECT_EQ(QKeySequence::mnemonic(Controls(w).mnuFile(0).Widget()->title()),
              QKeySequence(Qt::ALT | Qt::Key_F));
    EXPECT_EQ(QKeySequence::mnemonic(Controls(w).mnuHelp(0).Widget()->title()),
              QKeySequence(Qt::ALT | Qt::Key_H));
    EXPECT_EQ(QKeySequence::mnemonic(Controls(w).mnuFileSub(1).Action()->text()),
              QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(QKeySequence::mnemonic(Controls(w).mnuRunLog.Action()->text()),
              QKeySequence(Qt::ALT | Qt::Key_R));
}

}  // namespace
}  // namespace tolvaner::ui::testing
