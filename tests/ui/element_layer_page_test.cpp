// Page 1 driven as a user drives it: ticking all and none, the colour option,
// adding typed and built layer names by button and by Enter with the messages
// in their order, the limit of the list, removing one name, emptying the list
// and inverting the layer digits.

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <string>
#include <vector>

#include "settings/settings_parse.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/window_fixture.h"

namespace tolvaner::ui::testing {
namespace {

// The page's messages, as the user reads them.
const std::string kChooseGroupAndLayer = "ｸﾞﾙｰﾌﾟとﾚｲﾔｰを選択して下さい";
// Told when a typed name without a wildcard starts with anything but an ordinary 0 to 9.
const std::string kHalfWidthDigitFirst = "0～9 の半角で入力してください";
const std::string kAlreadyListed = "このレイヤーは既に登録されています。";
const std::string kNothingToRemove = "削除するﾚｲﾔｰが選択されていません";
// The blank at the end belongs to the message; the tests compare the whole text.
const std::string kListFull = "ﾚｲﾔｰNo は 256 個までです｡ ";

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The count must not be negative, as the cast would turn it into a huge size.
std::vector<std::string> Repeated(const std::string& text, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), text);
}

// The position of a character is its row in the digit lists, so row 10 is "A". Built names keep
// these capitals, while typed names without a wildcard are lower-cased.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The sixteen built names of one group, in digit order.
std::vector<std::string> GroupNames(char group) {
    std::vector<std::string> names;
    // The copy into a string ends before the closing null; a loop over the array itself would give
    // a seventeenth name.
    for (const char digit : std::string(kHexDigits)) {
        names.push_back(std::string{group, '-', digit});
    }
    return names;
}

// Gestures and readings for page 1 of the open window. The gestures go through the widgets, as a
// user's would, except Restore, which fills the list from code.
class ElementLayerPageTest : public WindowFixture {
protected:
    // Looked up on each call, so it needs OpenWindow() to have run first.
    ElementLayerPage& Page() { return Controls(*window).elementLayerPage; }

    // Names the settings restored at start: added as stored.
    void Restore(const std::vector<std::string>& names) {
        // AddItem goes past the checks of AddLayer: no lower-casing, no test of the first
        // character and no message. That is how a case can start with "3-A" in the list.
        for (const std::string& name : names) Controls(Page()).cmbDelRayer.AddItem(Q(name.c_str()));
    }
    // The digit is the row, 0 to 15, so 15 stands for group F.
    void SelectGroup(int digit) { ClickItem(Controls(Page()).lstDxfRayer2.Widget(), digit); }
    // A click on the first, Ctrl and a click on each further one.
    void SelectLayerDigits(const std::vector<int>& digits) {
        // With no digits nothing is clicked, and whatever was selected before stays selected.
        for (std::size_t i = 0; i < digits.size(); ++i) {
            ClickItem(Controls(Page()).lstDxfRayer1.Widget(), digits[i],
                      i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    void TypeName(const QString& text) { Type(Controls(Page()).cmbDelRayer.EditField(), text); }
    void PressEnterInField() { PressKey(Controls(Page()).cmbDelRayer.EditField(), Qt::Key_Return); }

    std::vector<std::string> Layers() {
        std::vector<std::string> names;
        for (int i = 0; i < Controls(Page()).cmbDelRayer.ListCount(); ++i) {
            names.push_back(Controls(Page()).cmbDelRayer.List(i).toStdString());
        }
        return names;
    }
    // Reads the rows from the top, so the result is ascending whatever the order of the clicks.
    std::vector<int> SelectedLayerDigits() {
        std::vector<int> rows;
        for (int j = 0; j < Controls(Page()).lstDxfRayer1.ListCount(); ++j) {
            if (Controls(Page()).lstDxfRayer1.Selected(j)) rows.push_back(j);
        }
        return rows;
    }
    bool FieldHasFocus() {
        return QApplication::focusWidget() == Controls(Page()).cmbDelRayer.EditField();
    }
};

// --- the entity boxes and the colour option ---

TEST_F(ElementLayerPageTest, AllAndNothingSetEveryEntityBoxButNotTheColourOption) {
    OpenWindow();
    // One entity box and the colour option are ticked first, so that the first press of cmdNothing
    // has a box to clear and an option it must leave alone.
    Click(Controls(Page()).Check1(3).Widget());
    Click(Controls(Page()).chcBlack.Widget());
    // cmdAll is pressed twice in a row: the second press must leave ticked boxes ticked, not
    // toggle them.
    for (const auto& [button, value] : {std::pair{&Controls(Page()).cmdNothing, 0},
                                        {&Controls(Page()).cmdAll, 1},
                                        {&Controls(Page()).cmdAll, 1},
                                        {&Controls(Page()).cmdNothing, 0}}) {
        SCOPED_TRACE(button->Caption().toStdString());
        Click(*button);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Controls(Page()).Check1(i).Value(), value) << "box " << i;
        // Both the box and the job's mode are read after each press, as the mode could change
        // without the box.
        EXPECT_EQ(Controls(Page()).chcBlack.Value(), 1);
        EXPECT_EQ(Controls(*window).job.blackMode, 1);
    }
    EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(ElementLayerPageTest, BlackModeFollowsTheColourOption) {
    OpenWindow();
    ASSERT_EQ(Controls(*window).job.blackMode, 0);
    Click(Controls(Page()).chcBlack.Widget());
    EXPECT_EQ(Controls(*window).job.blackMode, 1);
    Click(Controls(Page()).chcBlack.Widget());
    EXPECT_EQ(Controls(*window).job.blackMode, 0);
    // The settings loader sets the box from code; its Click follows.
    ASSERT_TRUE(Controls(Page()).chcBlack.SetValue(1));
    EXPECT_EQ(Controls(*window).job.blackMode, 1);
}

// --- AddLayer ---

enum class Gesture { AddButton, EnterKey };

// The state of the page before one add and what it must be afterwards. The typed name and the
// digit choice are independent, so a case can use either, both or neither.
struct AddCase {
    const char* name;
    std::vector<std::string> restored;  // listed before the gesture
    const char* typed;
    int group;                // -1: no group digit selected
    std::vector<int> digits;  // layer digits, selected in this order
    std::vector<std::string> layersAfter;
    std::vector<std::string> messages;
    int groupAfter;
    std::vector<int> digitsAfter;  // ascending
    bool focusToField;             // AddLayer puts the focus on cmbDelRayer
};

// A typed name is handled first, then the built ones in digit order: "5X" with group 2 and digits
// 10 and 1 gives "5x", "2-1", "2-A". A bad typed name stops the add and keeps the digit choice,
// but a repeated one is told and the built names still follow. The digit choice is dropped only
// when both a group and layer digits were there to build from. Comparison minds the case, so "3-A"
// and "3-a" can stand side by side.
const AddCase kAddCases[] = {
    {"BuiltNamesInDigitOrder", {}, "", 3, {15, 0}, {"3-0", "3-F"}, {}, -1, {}, false},
    {"TypedNameTestsOnlyItsFirstCharacter", {}, "12abc", -1, {}, {"12abc"}, {}, -1, {}, true},
    {"TypedNameIsLowerCased", {}, "3-A", -1, {}, {"3-a"}, {}, -1, {}, true},
    {"FullWidthAndAccentedLettersAreLowerCased",
     {},
     "7ＡＢｃÄ",
     -1,
     {},
     {"7ａｂｃä"},
     {},
     -1,
     {},
     true},
    {"TypedNameComesBeforeBuiltNames",
     {"0-0"},
     "5X",
     2,
     {10, 1},
     {"0-0", "5x", "2-1", "2-A"},
     {},
     -1,
     {},
     true},
    {"InvalidTypedNameKeepsTheDigitChoice",
     {},
     "a1",
     3,
     {0, 5},
     {},
     {kHalfWidthDigitFirst},
     3,
     {0, 5},
     true},
    {"TypedNameWithoutGroupKeepsTheLayerDigits", {}, "4", -1, {2}, {"4"}, {}, -1, {2}, true},
    {"TypedNameWithoutLayerDigitsKeepsTheGroup", {}, "4", 6, {}, {"4"}, {}, 6, {}, true},
    {"EmptyFieldAndOnlyAGroup", {"1-1"}, "", 6, {}, {"1-1"}, {kChooseGroupAndLayer}, 6, {}, false},
    {"EmptyFieldAndOnlyLayerDigits",
     {},
     "",
     -1,
     {1, 2},
     {},
     {kChooseGroupAndLayer},
     -1,
     {1, 2},
     false},
    {"EmptyFieldAndNoDigits", {}, "", -1, {}, {}, {kChooseGroupAndLayer}, -1, {}, false},
    {"EveryBuiltNameListedAlready",
     GroupNames('4'),
     "",
     4,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
     GroupNames('4'),
     Repeated(kAlreadyListed, 16),
     -1,
     {},
     false},
    {"EachRepeatGivesItsOwnMessage",
     {"2-1", "7"},
     "7",
     2,
     {3, 1, 2},
     {"2-1", "7", "2-2", "2-3"},
     {kAlreadyListed, kAlreadyListed},
     -1,
     {},
     true},
    {"TypedLowerCaseBesideBuiltCapital", {"3-A"}, "3-a", -1, {}, {"3-A", "3-a"}, {}, -1, {}, true},
    {"TypedCapitalRepeatsTypedLowerCase",
     {"3-a"},
     "3-A",
     -1,
     {},
     {"3-a"},
     {kAlreadyListed},
     -1,
     {},
     true},
    {"BuiltCapitalBesideTypedLowerCase", {"3-a"}, "", 3, {10}, {"3-a", "3-A"}, {}, -1, {}, false},
    // Wildcards are listed as typed: any first character, the case kept.
    {"TypedWildcardIsListedAsTyped", {}, "A-*", -1, {}, {"A-*"}, {}, -1, {}, true},
    {"TypedQuestionMarkMayBeginAName", {}, "?-0", -1, {}, {"?-0"}, {}, -1, {}, true},
    {"TypedWildcardKeepsItsCase", {"3-a*"}, "3-A*", -1, {}, {"3-a*", "3-A*"}, {}, -1, {}, true},
    {"TypedWildcardWithABlank", {}, "* 通り芯", -1, {}, {"* 通り芯"}, {}, -1, {}, true},
    {"TypedWildcardRepeated",
     {"A-*"},
     "A-*",
     2,
     {1},
     {"A-*", "2-1"},
     {kAlreadyListed},
     -1,
     {},
     true},
};

// Pairs each case of the table with each gesture.
class AddLayerTest : public ElementLayerPageTest,
                     public ::testing::WithParamInterface<std::tuple<AddCase, Gesture>> {};

// Sets up the case, makes the gesture, then compares the list, the messages, the field, the digit
// choice and the focus.
TEST_P(AddLayerTest, AddsListsAndTells) {
    const auto& [c, gesture] = GetParam();
    OpenWindow();
    Restore(c.restored);
    // Group, digits and text go in before the gesture, with the text last, so that the focus is in
    // the field when Enter is pressed.
    if (c.group >= 0) SelectGroup(c.group);
    SelectLayerDigits(c.digits);
    TypeName(Q(c.typed));
    // Typing adds nothing: only Enter does.
    ASSERT_EQ(Layers(), c.restored);
    ASSERT_TRUE(dialogs.Records().empty());

    if (gesture == Gesture::AddButton) {
        Click(Controls(Page()).cmdAdd);
    } else {
        PressEnterInField();
    }
    EXPECT_EQ(Layers(), c.layersAfter);
    EXPECT_EQ(dialogs.Messages(), c.messages);
    // Messages() holds the plain messages and Records() every dialog, so equal sizes mean that no
    // other kind of dialog came up.
    EXPECT_EQ(dialogs.Messages().size(), dialogs.Records().size()) << "a question was asked";
    // The field is emptied in every case, even after a name that was refused.
    EXPECT_EQ(Controls(Page()).cmbDelRayer.Text(), QString());
    EXPECT_EQ(Controls(Page()).lstDxfRayer2.ListIndex(), c.groupAfter);
    EXPECT_EQ(SelectedLayerDigits(), c.digitsAfter);
    if (gesture == Gesture::AddButton) {
        // Otherwise the focus stays on the button that was clicked.
        EXPECT_EQ(FieldHasFocus(), c.focusToField);
    } else {
        // Enter is pressed in the field, and the focus must still be there whatever became of the
        // name.
        EXPECT_TRUE(FieldHasFocus());
    }
}

INSTANTIATE_TEST_SUITE_P(ElementLayerPage, AddLayerTest,
                         ::testing::Combine(::testing::ValuesIn(kAddCases),
                                            ::testing::Values(Gesture::AddButton,
                                                              Gesture::EnterKey)),
                         [](const ::testing::TestParamInfo<AddLayerTest::ParamType>& caseInfo) {
                             // Gives names such as "TypedNameIsLowerCasedByEnter". GoogleTest
                             // wants them unique and made of letters, digits and underscores, so a
                             // new case needs a name of that kind.
                             return std::string(std::get<0>(caseInfo.param).name) +
                                    (std::get<1>(caseInfo.param) == Gesture::AddButton ? "ByButton"
                                                                                       : "ByEnter");
                         });

TEST_F(ElementLayerPageTest, OnlyAnOrdinaryDigitMayBeginATypedName) {
    OpenWindow();
    struct FirstCharacter {
        const char* typed;
        bool accepted;
    };
    // "/" and ":" stand just below "0" and just above "9".
    const FirstCharacter cases[] = {
        {"a1", false}, {"A1", false}, {" 1", false}, {"１2", false}, {"ｱ1", false},
        {"/1", false}, {":1", false}, {"-1", false}, {"0x", true},   {"9", true},
    };
    // All the cases share one window, so accepted names pile up: the list ends as "0x", "9", and a
    // refused name must leave it as it was.
    std::vector<std::string> listed;
    for (const FirstCharacter& c : cases) {
        SCOPED_TRACE(c.typed);
        // The records would otherwise keep the messages of earlier cases, and the comparison below
        // expects just one.
        dialogs.Clear();
        TypeName(Q(c.typed));
        PressEnterInField();
        if (c.accepted) {
            listed.push_back(c.typed);
            EXPECT_TRUE(dialogs.Messages().empty());
        } else {
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kHalfWidthDigitFirst});
        }
        EXPECT_EQ(Layers(), listed);
        EXPECT_EQ(Controls(Page()).cmbDelRayer.Text(), QString());
        EXPECT_TRUE(FieldHasFocus());
    }
}

// The settings file refuses a layer name of more than 4,096 bytes at the
// next start; the field gives none so long, whatever its characters.
TEST_F(ElementLayerPageTest, ATypedNameFitsTheSettingsFile) {
    OpenWindow();
    // These tails take one, three and four bytes in UTF-8, and the last is two units in a QString.
    // A limit counted in characters would therefore let the longer ones through.
    for (const char* tail : {"a", "図", "😀"}) {
        SCOPED_TRACE(tail);
        QString typed = QStringLiteral("1");
        // Grows the text until it is just over the limit. With 4,096 bytes and the three-byte
        // tail, 1 + 3 x 1365 is exactly 4,096, so one more tail is added and the text has 4,099
        // bytes.
        while (typed.toUtf8().size() <= static_cast<qsizetype>(settings::kMaxLayerNameBytes)) {
            typed += QString::fromUtf8(tail);
        }
        Controls(Page()).cmbDelRayer.EditField()->setText(typed);  // as pasted
        PressEnterInField();
        // Guards the calls of back() below, which must not run on an empty list.
        ASSERT_FALSE(Layers().empty());
        EXPECT_LE(Layers().back().size(), settings::kMaxLayerNameBytes);
        // The name is still the start of what was typed, so a long text is shortened rather than
        // refused or replaced.
        EXPECT_TRUE(Layers().back().starts_with("1" + std::string(tail)));
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(ElementLayerPageTest, AFullListTakesNoFurtherNameAndSaysSoOncePerAdd) {
    OpenWindow();
    // 240 names from fifteen groups with all their layer digits, and fifteen
    // typed names: one short of the 256 a run takes.
    std::vector<std::string> expected;
    for (int group = 0; group < 15; ++group) {
        SelectGroup(group);
        // The button inverts the layer digits, so it selects all sixteen only if none is selected.
        // Each add before it has cleared them, which keeps this true from group to group.
        Click(Controls(Page()).cmdJwcAllSelect);
        Click(Controls(Page()).cmdAdd);
        const std::vector<std::string> names = GroupNames(kHexDigits[group]);
        expected.insert(expected.end(), names.begin(), names.end());
    }
    for (int i = 0; i < 15; ++i) {
        // "0t" to "14t" start with a digit and are already in lower case, so they are listed
        // exactly as typed.
        const std::string name = std::to_string(i) + "t";
        TypeName(Q(name.c_str()));
        PressEnterInField();
        expected.push_back(name);
    }
    ASSERT_EQ(Layers(), expected);
    ASSERT_TRUE(dialogs.Records().empty());

    // The typed name is the 256th; F-0 and F-1 find the list full.
    TypeName(QStringLiteral("99"));
    SelectGroup(15);
    SelectLayerDigits({0, 1});
    Click(Controls(Page()).cmdAdd);
    expected.push_back("99");
    EXPECT_EQ(Layers(), expected);
    // Two names found no room, but the message comes once for the whole add.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kListFull});
    EXPECT_EQ(Controls(Page()).cmbDelRayer.Text(), QString());
    // The digit choice is cleared as after any other add, though none of its names was taken.
    EXPECT_EQ(Controls(Page()).lstDxfRayer2.ListIndex(), -1);
    EXPECT_TRUE(SelectedLayerDigits().empty());

    // Each further call says it again; a listed name is still told as listed.
    dialogs.Clear();
    // "0t" is listed already, while F-2 is new and finds no room. The typed name is handled first,
    // so its message comes first.
    TypeName(QStringLiteral("0t"));
    SelectGroup(15);
    SelectLayerDigits({2});
    PressEnterInField();
    EXPECT_EQ(Layers(), expected);
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{kAlreadyListed, kListFull}));
    EXPECT_EQ(Controls(Page()).lstDxfRayer2.ListIndex(), -1);
    EXPECT_TRUE(SelectedLayerDigits().empty());

    // Room again after a removal.
    dialogs.Clear();
    // Row 0 is "0-0". Removing it leaves 255 names, so "1u" is taken as the 256th without a
    // message.
    ClickItem(Controls(Page()).cmbDelRayer.ListWidget(), 0);
    Click(Controls(Page()).cmdDel);
    TypeName(QStringLiteral("1u"));
    PressEnterInField();
    // The new name goes to the end of the list, not into the freed place.
    expected.erase(expected.begin());
    expected.push_back("1u");
    EXPECT_EQ(Layers(), expected);
    EXPECT_TRUE(dialogs.Records().empty());
}

// --- removing, emptying, inverting ---

TEST_F(ElementLayerPageTest, RemovingWithNothingSelectedChangesNothing) {
    OpenWindow();
    Restore({"1-0", "2-0"});
    TypeName(QStringLiteral("9"));  // equal to no entry, so none is selected
    Click(Controls(Page()).cmdDel);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNothingToRemove});
    EXPECT_EQ(Layers(), (std::vector<std::string>{"1-0", "2-0"}));
    // A removal that finds nothing leaves the typed text alone, whereas a successful one empties
    // the field.
    EXPECT_EQ(Controls(Page()).cmbDelRayer.Text(), QStringLiteral("9"));
}

TEST_F(ElementLayerPageTest, RemovesTheChosenEntryOnly) {
    OpenWindow();
    Restore({"1-0", "2-0", "3-0"});
    // A click on an entry copies its text into the field and makes it the one cmdDel removes.
    ClickItem(Controls(Page()).cmbDelRayer.ListWidget(), 1);
    ASSERT_EQ(Controls(Page()).cmbDelRayer.Text(), QStringLiteral("2-0"));
    Click(Controls(Page()).cmdDel);
    EXPECT_EQ(Layers(), (std::vector<std::string>{"1-0", "3-0"}));
    EXPECT_EQ(Controls(Page()).cmbDelRayer.Text(), QString());
    EXPECT_TRUE(FieldHasFocus());
    EXPECT_TRUE(dialogs.Records().empty());
    // No neighbour took the choice: a second click removes nothing.
    Click(Controls(Page()).cmdDel);
    EXPECT_EQ(Layers(), (std::vector<std::string>{"1-0", "3-0"}));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNothingToRemove});
}

TEST_F(ElementLayerPageTest, EmptyingTheListAsksNothing) {
    OpenWindow();
    Restore({"1-0", "5x"});
    // Text that was never added, to show that emptying the list clears the field as well.
    TypeName(QStringLiteral("7"));
    Click(Controls(Page()).cmdRayerAllClear);
    EXPECT_TRUE(Layers().empty());
    EXPECT_EQ(Controls(Page()).cmbDelRayer.Text(), QString());
    EXPECT_TRUE(dialogs.Records().empty());
    // The names can come in again.
    SelectGroup(1);
    SelectLayerDigits({0});
    // "1-0" was listed before the list was emptied; taking it without a message shows that no
    // trace of the old names is left.
    Click(Controls(Page()).cmdAdd);
    EXPECT_EQ(Layers(), std::vector<std::string>{"1-0"});
    EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(ElementLayerPageTest, InvertingTwiceRestoresTheLayerDigits) {
    OpenWindow();
    // The group stays selected through both rounds, to show that inverting touches only the layer
    // digits.
    SelectGroup(5);
    std::vector<int> rest;
    // The rows 2 to 15, which is what inverting 0 and 1 must leave selected.
    for (int j = 2; j < 16; ++j) rest.push_back(j);
    const std::vector<int> all = [] {
        std::vector<int> rows;
        for (int j = 0; j < 16; ++j) rows.push_back(j);
        return rows;
    }();
    struct Start {
        const char* name;
        std::vector<int> digits;
        std::vector<int> inverted;
    };
    for (const Start& start : {Start{"DigitsZeroAndOne", {0, 1}, rest}, Start{"None", {}, all}}) {
        SCOPED_TRACE(start.name);
        // The first round ends with digits 0 and 1 selected again. The second clicks none, so
        // without this reset it would not start empty.
        for (int j = 0; j < 16; ++j)
            ASSERT_TRUE(Controls(Page()).lstDxfRayer1.SetSelected(j, false));
        SelectLayerDigits(start.digits);
        Click(Controls(Page()).cmdJwcAllSelect);
        EXPECT_EQ(SelectedLayerDigits(), start.inverted);
        // A second press must bring back exactly the starting choice, also from all sixteen back
        // to none.
        Click(Controls(Page()).cmdJwcAllSelect);
        EXPECT_EQ(SelectedLayerDigits(), start.digits);
        EXPECT_EQ(Controls(Page()).lstDxfRayer2.ListIndex(), 5);
    }
    // Choosing and inverting digits lists nothing by itself; names come in only through an add.
    EXPECT_TRUE(Layers().empty());
    EXPECT_TRUE(dialogs.Records().empty());
}

}  // namespace
}  // namespace tolvaner::ui::testing
