// The control adapters' events: a value set from code raises its event at
// once, nested, once, before the setter returns, and the user's gesture
// raises the same event; what raises nothing; the simple combo box's field
// and list; option groups; key codes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/temp_drives.h"
#include "tests/ui/window_fixture.h"
#include "ui/toolkit/check_box.h"
#include "ui/toolkit/combo_box.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/dir_list.h"
#include "ui/toolkit/drive_list.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/list_box.h"
#include "ui/toolkit/option_button.h"
#include "ui/toolkit/tab_strip.h"
#include "ui/toolkit/text_box.h"

namespace tolvaner::ui::testing {
namespace {

using toolkit::TwipsRect;

// Left, top, width and height in twips, for tests in which the control's place does not matter.
constexpr TwipsRect kPlace{0, 0, 1500, 1500};

// The click goes to the viewport because a QListWidget is a scroll area: item rectangles are in
// viewport coordinates and the viewport receives the mouse events. The row must exist, as item()
// gives null for any other.
void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

// One control, the event that its value raises, and the ways of changing it.
struct Subject {
    // Owns the control whatever its type; the shared pointer remembers how to delete it. The event
    // pointer below points into the control, so it is valid only while the control lives.
    std::shared_ptr<void> control;
    std::function<void()>* event = nullptr;
    // Gives text, so that one test can compare indexes, paths and typed text alike.
    std::function<QString()> value;
    std::function<void()> setFromCode;  // to a new value
    // What value() gives after setFromCode, which may be spelled otherwise than the argument: a
    // drive set as "D:" reads back as "d:".
    QString valueAfterSet;
    std::function<void()> setSameAgain;
    // Starts from the state that setSameAgain leaves and must raise the event exactly once more.
    std::function<void()> userGesture;  // changes it again
};

struct Surroundings {
    QWidget* parent;
    platform::FileSystem& fs;
};

// The case holds a function and not a finished control, because the parent widget and the file
// system exist only once the fixture has been built.
struct EventCase {
    const char* name;
    Subject (*make)(Surroundings&);
};

template <class Control, class... Args>
std::shared_ptr<Control> Make(Args&&... args) {
    return std::make_shared<Control>(std::forward<Args>(args)...);
}

Subject CheckBoxSubject(Surroundings& s) {
    auto box =
        Make<toolkit::CheckBox>(s.parent, QStringLiteral("box"), QStringLiteral("box"), kPlace);
    // The values follow the order of Subject's fields. The lambdas hold the box by shared pointer,
    // so it stays alive as long as any of them. The value goes from 0 to 1, stays at 1, and the
    // mouse click then unticks it.
    return {box,
            &box->Click,
            [box] { return QString::number(box->Value()); },
            [box] { ASSERT_TRUE(box->SetValue(1)); },
            QStringLiteral("1"),
            [box] { ASSERT_TRUE(box->SetValue(1)); },
            [box] { QTest::mouseClick(box->Widget(), Qt::LeftButton); }};
}

// Needs two buttons, because clicking a button that is already chosen changes nothing. The value
// -1 means chosen and 0 not chosen.
Subject OptionButtonSubject(Surroundings& s) {
    struct Pair {
        toolkit::OptionButton a, b;
    };
    // The nested braces build both buttons in place, so neither has to be copied or moved;
    // std::make_shared could not forward such braces.
    std::shared_ptr<Pair> pair(
        new Pair{{s.parent, QStringLiteral("a"), QStringLiteral("a"), {0, 0, 1500, 300}},
                 {s.parent, QStringLiteral("b"), QStringLiteral("b"), {0, 300, 1500, 300}}});
    return {pair,
            &pair->b.Click,
            [pair] { return QString::number(pair->b.Value()); },
            [pair] { pair->b.SetValue(-1); },
            QStringLiteral("-1"),
            [pair] { pair->b.SetValue(-1); },
            [pair] {
                // Choosing a takes the choice away from b without raising b's Click, so the mouse
                // click that follows is a real change and the only event counted.
                pair->a.SetValue(-1);
                QTest::mouseClick(pair->b.Widget(), Qt::LeftButton);
            }};
}

// The style is a template argument so that each style has a function of its own for the case
// table, whose plain function pointer cannot carry one.
template <toolkit::SelectionStyle style>
Subject ListBoxSubject(Surroundings& s) {
    auto list = Make<toolkit::ListBox>(s.parent, QStringLiteral("list"), kPlace, style);
    // Four rows, so that the row set from code (2) and the row clicked (3) both exist and differ.
    for (const char* t : {"0", "1", "2", "3"}) list->AddItem(QString::fromLatin1(t));
    return {list,
            &list->Click,
            [list] { return QString::number(list->ListIndex()); },
            [list] { ASSERT_TRUE(list->SetListIndex(2)); },
            QStringLiteral("2"),
            [list] { ASSERT_TRUE(list->SetListIndex(2)); },
            [list] { ClickRow(list->Widget(), 3); }};
}

// The value joins index and field text: "1 2-F" is row 1 with "2-F" in the field. A handler that
// ran before either was updated would see a different text.
Subject ComboBoxSubject(Surroundings& s) {
    auto combo = Make<toolkit::SimpleComboBox>(s.parent, QStringLiteral("combo"), kPlace);
    combo->AddItem(QStringLiteral("1-0"));
    combo->AddItem(QStringLiteral("2-F"));
    return {
        combo,
        &combo->Click,
        [combo] { return QString::number(combo->ListIndex()) + QLatin1Char(' ') + combo->Text(); },
        [combo] { ASSERT_TRUE(combo->SetListIndex(1)); },
        QStringLiteral("1 2-F"),
        [combo] { ASSERT_TRUE(combo->SetListIndex(1)); },
        [combo] { ClickRow(combo->ListWidget(), 0); }};
}

// The gesture types a single character, since every character typed is a change of its own and
// would be counted.
template <toolkit::TextBoxStyle style>
Subject TextBoxSubject(Surroundings& s) {
    auto box = Make<toolkit::TextBox>(s.parent, QStringLiteral("text"), kPlace, style);
    return {box,
            &box->Change,
            [box] { return box->Text(); },
            [box] { box->SetText(QStringLiteral("C:\\work")); },
            QStringLiteral("C:\\work"),
            [box] { box->SetText(QStringLiteral("C:\\work")); },
            [box] { QTest::keyClicks(box->Widget(), QStringLiteral("x")); }};
}

Subject TabStripSubject(Surroundings& s) {
    auto tabs = Make<toolkit::TabStrip>(
        s.parent, QStringLiteral("tabs"),
        QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, kPlace);
    return {tabs,
            &tabs->Click,
            [tabs] { return QString::number(tabs->SelectedItem().Index); },
            [tabs] { ASSERT_TRUE(tabs->SelectItem(2)); },
            QStringLiteral("2"),
            [tabs] { ASSERT_TRUE(tabs->SelectItem(2)); },
            [tabs] {
                // SelectItem counts tabs from 1 but QTabBar counts from 0: SelectItem(2) chose the
                // second tab, and tabRect(2) is the third, so the click does change the selection.
                QTabBar* bar = tabs->Widget()->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
            }};
}

// Setting "D:" and then "d:" is the same value twice, as case does not count for drives. With only
// C and D present, Up from D moves to C.
Subject DriveListSubject(Surroundings& s) {
    auto drive = Make<toolkit::DriveList>(s.parent, QStringLiteral("drive"), kPlace, s.fs);
    return {drive,
            &drive->Change,
            [drive] { return drive->Drive(); },
            [drive] { ASSERT_TRUE(drive->SetDrive(QStringLiteral("D:"))); },
            QStringLiteral("d:"),
            [drive] { ASSERT_TRUE(drive->SetDrive(QStringLiteral("d:"))); },
            [drive] {
                drive->Widget()->setFocus();
                QTest::keyClick(drive->Widget(), Qt::Key_Up);
            }};
}

// The value joins path and index, so "C:\a -1" also checks that the index is -1 after the path is
// set. The folder must exist; the fixture makes it.
Subject DirListSubject(Surroundings& s) {
    auto dir = Make<toolkit::DirList>(s.parent, QStringLiteral("dir"), kPlace, s.fs);
    return {dir,
            &dir->Change,
            [dir] { return dir->Path() + QLatin1Char(' ') + QString::number(dir->ListIndex()); },
            [dir] { ASSERT_TRUE(dir->SetPath(QStringLiteral("C:\\a"))); },
            QStringLiteral("C:\\a -1"),
            [dir] { ASSERT_TRUE(dir->SetPath(QStringLiteral("C:\\a"))); },
            [dir] {
                QListWidget* list = dir->Widget();
                const QPoint root = list->visualItemRect(list->item(0)).center();
                // The click and the double click together may raise Change only once, although
                // both land on the same row.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, root);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, root);
            }};
}

class ControlEventTest : public ::testing::TestWithParam<EventCase> {
protected:
    // The drives are declared before the file system because their table is needed to build it.
    // Members are destroyed in reverse, so the folders are removed last.
    ControlEventTest() : fs(drives.table()) {
        // The folder that the directory list's case changes to.
        std::filesystem::create_directories(drives.root('C') / "a");
        parent.resize(400, 400);
        // The drive list's case sets the focus, which a widget in a hidden window does not get.
        parent.show();
    }
    support::TempDrives drives;
    platform::FileSystem fs;
    QWidget parent;
};

TEST_P(ControlEventTest, CodeRaisesTheEventOnceBeforeReturningAndTheUserRaisesItToo) {
    Surroundings around{&parent, fs};
    // Local to the test body, so the control is destroyed before the fixture's parent widget and
    // file system.
    Subject s = GetParam().make(around);
    ASSERT_NE(s.event, nullptr);
    // Counts over all the steps: 1 after the set, still 1 after the same value again, 2 after the
    // gesture.
    int raised = 0;
    QString seen;
    *s.event = [&] {
        ++raised;
        // Read inside the handler, which proves that the value has changed by the time the event
        // is raised.
        seen = s.value();
    };

    s.setFromCode();
    // Checked before any event processing, so an event that was merely queued would still count 0
    // here.
    EXPECT_EQ(raised, 1) << "raised before the setter returned";
    EXPECT_EQ(seen, s.valueAfterSet) << "the handler sees the new value";
    // Delivers whatever was queued, so a second, late event would show up as 2.
    QApplication::processEvents();
    EXPECT_EQ(raised, 1) << "nothing more queued";

    s.setSameAgain();
    QApplication::processEvents();
    EXPECT_EQ(raised, 1) << "the same value again";

    s.userGesture();
    QApplication::processEvents();
    EXPECT_EQ(raised, 2) << "the user's gesture";
    *s.event = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlEventTest,
    ::testing::Values(
        EventCase{"CheckBoxValue", &CheckBoxSubject},
        EventCase{"OptionButtonValue", &OptionButtonSubject},
        EventCase{"SingleListBoxListIndex", &ListBoxSubject<toolkit::SelectionStyle::Single>},
        EventCase{"ExtendedListBoxListIndex", &ListBoxSubject<toolkit::SelectionStyle::Extended>},
        EventCase{"ComboBoxListIndex", &ComboBoxSubject},
        EventCase{"TextBoxText", &TextBoxSubject<toolkit::TextBoxStyle::SingleLine>},
        EventCase{"MultiLineTextBoxText", &TextBoxSubject<toolkit::TextBoxStyle::MultiLine>},
        EventCase{"TabStripSelectedItem", &TabStripSubject},
        EventCase{"DriveListDrive", &DriveListSubject}, EventCase{"DirListPath", &DirListSubject}),
    [](const ::testing::TestParamInfo<EventCase>& caseInfo) {
        // Becomes the last part of the test's name in place of a number, so names must be unique
        // and hold only characters that gtest allows there.
        return std::string(caseInfo.param.name);
    });

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        parent.resize(400, 400);
        parent.show();
    }
    QWidget parent;
};

TEST_F(ControlsTest, CheckBoxRefusesValuesOtherThanZeroAndOne) {
    toolkit::CheckBox box(&parent, QStringLiteral("box"), QStringLiteral("box"), kPlace);
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    // Here -1 is refused, although it is the chosen value of an option button.
    for (int bad : {-1, 2, 7}) EXPECT_FALSE(box.SetValue(bad)) << bad;
    EXPECT_EQ(box.Value(), 0);
    ASSERT_TRUE(box.SetValue(1));
    ASSERT_TRUE(box.SetValue(0));
    EXPECT_EQ(box.Value(), 0);
    // One Click for each accepted change, 0 to 1 and back to 0; the three refused values raised
    // none.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, OptionButtonsFormOneGroupPerFrame) {
    toolkit::Frame first(&parent, QStringLiteral("first"), QStringLiteral("1"), {0, 0, 3000, 1500});
    toolkit::Frame second(&parent, QStringLiteral("second"), QStringLiteral("2"),
                          {0, 1500, 3000, 1500});
    std::vector<std::unique_ptr<toolkit::OptionButton>> buttons;
    std::vector<int> clicks(4, 0);
    for (int i = 0; i < 4; ++i) {
        // Buttons 0 and 1 go into the first frame, 2 and 3 into the second.
        QWidget* frame = i < 2 ? first.Widget() : second.Widget();
        // The top is 300 for even and 600 for odd numbers, so the two buttons of a frame do not
        // overlap and each can be clicked.
        buttons.push_back(std::make_unique<toolkit::OptionButton>(
            frame, QString::number(i), QString::number(i),
            TwipsRect{150, 300 + 300 * (i % 2), 2000, 225}));
        // The number is captured by value because the loop variable is gone when the event comes;
        // the vector keeps its size, so the reference stays good.
        buttons.back()->Click = [&clicks, i] { ++clicks[static_cast<std::size_t>(i)]; };
    }
    auto values = [&] {
        std::vector<int> v;
        for (auto& b : buttons) v.push_back(b->Value());
        return v;
    };
    EXPECT_EQ(values(), (std::vector<int>{0, 0, 0, 0})) << "none chosen at start";
    buttons[0]->SetValue(-1);
    buttons[3]->SetValue(-1);
    EXPECT_EQ(values(), (std::vector<int>{-1, 0, 0, -1}));
    // Takes the choice from button 0, in the same frame, and leaves button 3 in the other frame
    // alone.
    QTest::mouseClick(buttons[1]->Widget(), Qt::LeftButton);
    EXPECT_EQ(values(), (std::vector<int>{0, -1, 0, -1}));
    // The button that loses the choice raises nothing; nor does clearing one.
    buttons[3]->SetValue(0);
    EXPECT_EQ(values(), (std::vector<int>{0, -1, 0, 0}));
    // Buttons 0 and 3 were each chosen once from code and button 1 once by the mouse; button 2 was
    // never touched.
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(ControlsTest, ListBoxSelectedFromCodeRaisesNothing) {
    for (auto style : {toolkit::SelectionStyle::Single, toolkit::SelectionStyle::Extended}) {
        const bool single = style == toolkit::SelectionStyle::Single;
        SCOPED_TRACE(single ? "single" : "extended");
        toolkit::ListBox list(&parent, QStringLiteral("list"), kPlace, style);
        int clicks = 0;
        list.Click = [&] { ++clicks; };
        for (const char* t : {"b", "a", "c"}) list.AddItem(QString::fromLatin1(t));
        EXPECT_EQ(list.List(0), QStringLiteral("b")) << "not sorted";
        ASSERT_TRUE(list.SetSelected(0, true));
        ASSERT_TRUE(list.SetSelected(2, true));
        // In the single list choosing row 2 dropped row 0, while the extended list now has both.
        EXPECT_EQ(list.Selected(0), !single) << "a single list keeps one";
        EXPECT_TRUE(list.Selected(2));
        // The index is checked only for the single list, where it follows the one selected row and
        // falls to -1 when that row is deselected.
        if (single) {
            EXPECT_EQ(list.ListIndex(), 2);
        }
        ASSERT_TRUE(list.SetSelected(2, false));
        EXPECT_FALSE(list.Selected(2));
        if (single) {
            EXPECT_EQ(list.ListIndex(), -1);
        }
        // Three entries make 0 to 2 the valid rows, so 3 is the first beyond them. For
        // SetListIndex -1 is valid too and means no row, which makes -2 the first refused value
        // below.
        EXPECT_FALSE(list.SetSelected(3, true));
        EXPECT_FALSE(list.SetListIndex(3));
        EXPECT_FALSE(list.SetListIndex(-2));
        EXPECT_FALSE(list.RemoveItem(3));
        ASSERT_TRUE(list.RemoveItem(0));
        EXPECT_EQ(list.ListCount(), 2);
        list.Clear();
        EXPECT_EQ(list.ListCount(), 0);
        EXPECT_EQ(list.ListIndex(), -1);
        // Covers all of the above: adding, selecting, refused calls, removing and clearing.
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ControlsTest, SingleListBoxClickedByTheUser) {
    toolkit::ListBox list(&parent, QStringLiteral("list"), kPlace, toolkit::SelectionStyle::Single);
    for (const char* t : {"*.*", "*.dxf"}) list.AddItem(QString::fromLatin1(t));
    int clicks = 0;
    // A value no index can have; -1 would not do, as it is a real result further down.
    int indexSeen = -5;
    list.Click = [&] {
        ++clicks;
        indexSeen = list.ListIndex();
    };
    ClickRow(list.Widget(), 1);
    EXPECT_EQ(indexSeen, 1);
    // Clearing the index from code raises Click like any other change of it, unlike SetSelected,
    // so the count reaches 2.
    ASSERT_TRUE(list.SetListIndex(-1));
    EXPECT_EQ(indexSeen, -1);
    EXPECT_FALSE(list.Selected(1));
    EXPECT_EQ(clicks, 2);
}

class ComboBoxTest : public ControlsTest {
protected:
    ComboBoxTest() : combo(&parent, QStringLiteral("combo"), {0, 0, 855, 2880}) {
        // The handlers are set before the entries are added, so an event raised by AddItem would
        // spoil the counts that the tests check.
        combo.KeyPress = [this](int code) { codes.push_back(code); };
        combo.Click = [this] { ++clicks; };
        // The first and last entries differ only in case, which tells an exact comparison from a
        // loose one.
        for (const char* t : {"3-A", "1-0", "3-a"}) combo.AddItem(QString::fromLatin1(t));
    }
    toolkit::SimpleComboBox combo;
    std::vector<int> codes;
    int clicks = 0;
};

TEST_F(ComboBoxTest, TheListIsAlwaysShownBelowTheField) {
    QLineEdit* edit = combo.EditField();
    QListWidget* list = combo.ListWidget();
    EXPECT_TRUE(list->isVisible());
    EXPECT_GE(list->geometry().top(), edit->geometry().bottom());
    // QRect's bottom() is top plus height minus 1, so this means the list reaches the control's
    // last row of pixels.
    EXPECT_EQ(list->geometry().bottom(), combo.Widget()->height() - 1);
    EXPECT_EQ(combo.List(0), QStringLiteral("3-A")) << "entries stay in the order added";
    EXPECT_EQ(combo.List(2), QStringLiteral("3-a"));
}

TEST_F(ComboBoxTest, TheFieldHighlightsTheEntryEqualToIt) {
    // The whole text equals row 2 and not row 0, "3-A". The backspace leaves "3-", which equals no
    // entry.
    QTest::keyClicks(combo.EditField(), QStringLiteral("3-a"));
    EXPECT_EQ(combo.ListIndex(), 2) << "case counts";
    QTest::keyClick(combo.EditField(), Qt::Key_Backspace);
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.SetText(QStringLiteral("1-0"));
    EXPECT_EQ(combo.ListIndex(), 1);
    combo.SetText(QString());
    EXPECT_EQ(combo.ListIndex(), -1);
    // Highlighting that follows the field's text is not a choice and raises no Click, whether the
    // text was typed or set.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ComboBoxTest, RemovingAndClearing) {
    ASSERT_TRUE(combo.SetListIndex(0));
    ASSERT_TRUE(combo.RemoveItem(0));
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.ListCount(), 2);
    // Two entries remain after the removal, so index 2 no longer exists.
    EXPECT_FALSE(combo.RemoveItem(2));
    EXPECT_FALSE(combo.SetListIndex(2));
    // The text equals no entry, so the check after Clear shows that the field is emptied even when
    // no row is highlighted.
    combo.SetText(QStringLiteral("12abc"));
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.Text(), QString());
    EXPECT_EQ(combo.ListIndex(), -1);
    // The single Click comes from SetListIndex(0); removing the selected row and clearing the list
    // add none.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComboBoxTest, KeyPressGetsEachCharacterAndTheKeyStillReachesTheField) {
    combo.SetFocus();
    QTest::keyClicks(combo.EditField(), QStringLiteral("1a"));
    QTest::keyClick(combo.EditField(), Qt::Key_Return);
    QTest::keyClick(combo.EditField(), Qt::Key_Left);  // types nothing
    // Return arrives as 13, and the arrow key gives no code because it produces no character.
    EXPECT_EQ(codes, (std::vector<int>{'1', 'a', 13}));
    EXPECT_EQ(combo.Text(), QStringLiteral("1a"));
}

TEST_F(ControlsTest, TextBoxKeyPressAndEnter) {
    struct Case {
        const char* name;
        toolkit::TextBoxStyle style;
        const char* textAfter;
    };
    // The first character lies outside Latin-1. Its code is expected as the positive 0xFF71, so it
    // must be neither cut to a byte nor read as a signed 16-bit number.
    for (const Case& c : {Case{"single-line", toolkit::TextBoxStyle::SingleLine, "ｱ1"},
                          Case{"multi-line", toolkit::TextBoxStyle::MultiLine, "ｱ1\n"}}) {
        SCOPED_TRACE(c.name);
        toolkit::TextBox box(&parent, QStringLiteral("box"), kPlace, c.style);
        std::vector<int> codes;
        box.KeyPress = [&](int code) { codes.push_back(code); };
        box.SetFocus();
        TypeText(box.Widget(), QStringLiteral("ｱ1"));
        QTest::keyClick(box.Widget(), Qt::Key_Enter);
        QTest::keyClick(box.Widget(), Qt::Key_Escape);
        // The codes are the same for both styles; only the multi-line box also turns Enter into a
        // line break. Escape is reported as 27 but leaves no text.
        EXPECT_EQ(codes, (std::vector<int>{0xFF71, '1', 13, 27}));
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.textAfter));
    }
}

TEST_F(ControlsTest, FrameZOrderCoversWithoutHiding) {
    toolkit::Frame back(&parent, QStringLiteral("back"), QStringLiteral("B"), {0, 0, 3000, 3000});
    toolkit::Frame front(&parent, QStringLiteral("front"), QStringLiteral("F"), {0, 0, 3000, 3000});
    const QPoint middle(100, 100);
    // childAt gives the topmost visible child at a point that lies in both frames. The frame made
    // last starts on top; ZOrder(0) brings a frame to the front and ZOrder(1) sends it to the
    // back.
    EXPECT_EQ(parent.childAt(middle), front.Widget());
    back.ZOrder(0);
    EXPECT_EQ(parent.childAt(middle), back.Widget());
    back.ZOrder(1);
    EXPECT_EQ(parent.childAt(middle), front.Widget());
    // Being covered is not being hidden: the frame behind still reports itself visible.
    EXPECT_TRUE(back.Visible());
}

// A covered frame's controls take no focus and no key; uncovered they do
// again, and the focus that was on a control going behind moves to the
// first control of the frame in front. A frame beside another is not covered.
TEST_F(ControlsTest, ACoveredFrameTakesNoFocusAndTheFrontOneTakesItOver) {
    parent.show();
    parent.activateWindow();
    // QApplication::focusWidget() reports a widget only in an active window, so the window has to
    // be up before focus can be checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    toolkit::Frame back(&parent, QStringLiteral("back"), QStringLiteral("B"), {0, 0, 3000, 3000});
    toolkit::Frame front(&parent, QStringLiteral("front"), QStringLiteral("F"), {0, 0, 3000, 3000});
    // Begins at 3000, exactly where the other two end, so it touches them without overlapping and
    // must stay enabled.
    toolkit::Frame beside(&parent, QStringLiteral("beside"), QStringLiteral("S"),
                          {3000, 0, 1500, 1500});
    toolkit::CommandButton backButton(back.Widget(), QStringLiteral("b"), QStringLiteral("b"),
                                      {300, 300, 900, 330});
    toolkit::CommandButton frontFirst(front.Widget(), QStringLiteral("f1"), QStringLiteral("f1"),
                                      {300, 300, 900, 330});
    toolkit::CommandButton frontSecond(front.Widget(), QStringLiteral("f2"), QStringLiteral("f2"),
                                       {300, 900, 900, 330});
    // The front frame was made later and lies on top, so the back one has to be raised before its
    // button can take the focus.
    back.ZOrder(0);
    backButton.SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), backButton.Widget());
    front.ZOrder(0);
    EXPECT_FALSE(back.Widget()->isEnabled());
    EXPECT_TRUE(front.Widget()->isEnabled());
    EXPECT_TRUE(beside.Widget()->isEnabled());
    // The focus goes to the first of the two buttons in the frame that came forward, not to the
    // second.
    EXPECT_EQ(QApplication::focusWidget(), frontFirst.Widget());
    // Asking for focus inside the covered frame has no effect, because a disabled parent disables
    // its children.
    backButton.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), frontFirst.Widget());
    back.ZOrder(0);
    EXPECT_TRUE(back.Widget()->isEnabled());
    EXPECT_FALSE(front.Widget()->isEnabled());
    // Raising the back frame swaps the roles again: the focus leaves the frame now covered for the
    // only button of the one in front.
    EXPECT_EQ(QApplication::focusWidget(), backButton.Widget());
}

}  // namespace
}  // namespace tolvaner::ui::testing
