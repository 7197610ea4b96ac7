// The window's own behaviour: switching pages, Enter and Escape, and the
// ways of ending the program.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <map>
#include <memory>
#include <vector>

#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/help_menu.h"
#include "ui/toolkit/control_setup.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

// Gives "a.dxf[x]|b.dxf[ ]| current 0" for two rows with the first selected and current. Selection
// and current row are kept apart because a list can change one without the other; with no current
// row the number is -1.
QString ListState(const QListWidget* list) {
    QString state;
    for (int i = 0; i < list->count(); ++i) {
        state += list->item(i)->text() +
                 (list->item(i)->isSelected() ? QStringLiteral("[x]|") : QStringLiteral("[ ]|"));
    }
    return state + QStringLiteral(" current ") + QString::number(list->currentRow());
}

// Everything the user can see of each control: ticks, choices, entries,
// selections, texts, and whether it is shown. The tab strip's choice is left
// out, since that is what a switch changes.
std::map<QString, QString> ControlStates(frmdxf& w) {
    // Keyed by object name, so two controls of one name would share an entry and the later one
    // would win.
    std::map<QString, QString> states;
    for (QWidget* c : w.Widget()->findChildren<QWidget*>()) {
        // Only widgets that carry a control kind count; the others, such as the inner parts Qt
        // makes for its own widgets, are passed over.
        const QString kind = c->property(toolkit::kControlKindProperty).toString();
        if (kind.isEmpty() || kind == QStringLiteral("TabStrip")) continue;
        // isHidden() tells whether the control itself was hidden. A page covered by another one
        // does not change it, so the states can be compared whichever page is in front.
        QString state = kind + (c->isHidden() ? QStringLiteral(" hidden ") : QStringLiteral(" "));
        if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            state += button->text() +
                     (button->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
        } else if (auto* list = qobject_cast<QListWidget*>(c)) {
            state += ListState(list);
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            state += combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(c)) {
            state += line->text();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) {
            state += plain->toPlainText();
        } else if (kind == QStringLiteral("ComboBox")) {
            // This kind is reached only when the widget is none of the Qt classes above; its text
            // and entries are read from the line edit and the list inside it.
            state += c->findChild<QLineEdit*>()->text() + QStringLiteral(" / ") +
                     ListState(c->findChild<QListWidget*>());
        }
        states[c->objectName()] = state;
    }
    return states;
}

class WindowTest : public WindowFixture {};

TEST_F(WindowTest, TabsBringTheirPageToTheFront) {
    OpenWindow();
    // Starting from page 1, this order makes each of the six moves between two different tabs
    // once: 1-2, 2-3, 3-1, 1-3, 3-2, 2-1.
    for (int tab : {2, 3, 1, 3, 2, 1}) {
        SCOPED_TRACE(tab);
        ClickTab(tab);
        EXPECT_EQ(Controls(*window).tabDxf.SelectedItem().Index, tab);
        EXPECT_EQ(FrontPage(), tab - 1);
        // Pages are switched by stacking order: the covered frames stay visible, so visibility
        // cannot tell which page is in front.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Controls(*window).fraTab(i).Visible()) << "frame " << i;
    }
}

TEST_F(WindowTest, TheSelectedTabKeepsItsPage) {
    OpenWindow();
    ClickTab(2);
    ClickTab(2);
    EXPECT_EQ(Controls(*window).tabDxf.SelectedItem().Index, 2);
    EXPECT_EQ(FrontPage(), 1);
    // A click on the chosen tab is a Click too: it brings its page back up.
    Controls(*window).fraTab(2).ZOrder(0);
    // Frames count from 0, so the one just raised belongs to tab 3 while the strip still has tab 2
    // chosen. Without that step the page would be in front already and this click would prove
    // nothing.
    ClickTab(2);
    EXPECT_EQ(FrontPage(), 1);
}

TEST_F(WindowTest, SwitchingPagesKeepsEveryTickSelectionAndText) {
    // The files and the folder come before OpenWindow(), because the lists read the drive when the
    // window is made.
    MakeFile("C:\\a.dxf");
    MakeFile("C:\\b.dxf");
    MakeFile("C:\\c.dxf");
    MakeFolder("C:\\work");
    frmdxf& w = OpenWindow();
    ElementLayerPageTestPeer p1(Controls(w).elementLayerPage);
    Click(p1.Check1(2).Widget());
    Click(p1.Check1(8).Widget());
    Click(p1.chcBlack.Widget());
    p1.cmbDelRayer.AddItem(QStringLiteral("1-0"));
    p1.cmbDelRayer.AddItem(QStringLiteral("3-a"));
    // No Enter follows, so the text stays in the edit field as typed, apart from the two entries
    // added above.
    Type(p1.cmbDelRayer.EditField(), QStringLiteral("12"));
    ClickItem(p1.lstDxfRayer2.Widget(), 3);
    ClickItem(p1.lstDxfRayer1.Widget(), 0);
    ClickItem(p1.lstDxfRayer1.Widget(), 15, Qt::ControlModifier);
    ClickTab(2);
    ClickItem(Controls(Controls(w).sourceFilesPage).lstSosFilePatern.Widget(), 1);
    ClickItem(Controls(Controls(w).sourceFilesPage).lstSosFile.Widget(), 0);
    // Rows 0 and 2 leave b.dxf unselected between two selected files, so a selection that was
    // lost, moved or widened would show.
    ClickItem(Controls(Controls(w).sourceFilesPage).lstSosFile.Widget(), 2, Qt::ControlModifier);
    // A single click only highlights the folder; a double click would open it and change what the
    // lists show.
    ClickItem(Controls(Controls(w).sourceFilesPage).lstSosDir.Widget(), 1);  // highlights C:\work
    ClickTab(3);
    Click(Controls(Controls(w).destinationPage).optDstFileName(2).Widget());
    Type(Controls(Controls(w).destinationPage).txtDstDir.Widget(), QStringLiteral("D:\\out"));
    Controls(Controls(w).destinationPage).txtNewDir.SetVisible(true);
    Type(Controls(Controls(w).destinationPage).txtNewDir.Widget(), QStringLiteral("新規"));

    const auto before = ControlStates(w);
    // Makes sure that the gestures took effect. If the clicks had missed, the comparison below
    // would hold for untouched controls as well.
    ASSERT_TRUE(before.at(QStringLiteral("Check1(2)")).endsWith(QStringLiteral(" on")));
    ASSERT_TRUE(before.at(QStringLiteral("lstSosFile")).contains(QStringLiteral("c.dxf[x]")));
    // Page 3 is in front at this point, so the list covers all six moves between different tabs
    // and, with 3, 3, a click on the tab already chosen.
    for (int tab : {1, 2, 3, 2, 1, 3, 3, 1}) ClickTab(tab);
    EXPECT_EQ(ControlStates(w), before);
    EXPECT_EQ(endProgramCalls, 0);
}

TEST_F(WindowTest, EnterAndEscapePressNoButton) {
    frmdxf& w = OpenWindow();
    // Shown so that it can take the focus and the keys like the other fields.
    Controls(Controls(w).destinationPage).txtNewDir.SetVisible(true);
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    for (QPushButton* button : w.Widget()->findChildren<QPushButton*>()) {
        spies.emplace_back(button->objectName(),
                           std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    // Counts the push buttons being watched, not the fields below. A button added to the window
    // changes this number; the check keeps the test from passing with buttons left unwatched.
    ASSERT_EQ(spies.size(), 13u);
    const std::vector<std::pair<int, QWidget*>> fields = {
        {1, Controls(Controls(w).elementLayerPage).cmbDelRayer.EditField()},
        {1, Controls(Controls(w).elementLayerPage).lstDxfRayer1.Widget()},
        {1, Controls(Controls(w).elementLayerPage).lstDxfRayer2.Widget()},
        {1, Controls(Controls(w).elementLayerPage).Check1(0).Widget()},
        {1, Controls(Controls(w).elementLayerPage).chcBlack.Widget()},
        {2, Controls(Controls(w).sourceFilesPage).lstSosDrv.Widget()},
        {2, Controls(Controls(w).sourceFilesPage).lstSosDir.Widget()},
        {2, Controls(Controls(w).sourceFilesPage).lstSosFilePatern.Widget()},
        {2, Controls(Controls(w).sourceFilesPage).lstSosFile.Widget()},
        {3, Controls(Controls(w).destinationPage).txtDstDir.Widget()},
        {3, Controls(Controls(w).destinationPage).txtNewDir.Widget()},
        {3, Controls(Controls(w).destinationPage).optDstFileName(0).Widget()},
        {3, Controls(Controls(w).destinationPage).lstDstDir.Widget()},
    };
    // The tab is clicked first so that each field gets its keys on the page in front. Key_Return
    // is the main key and Key_Enter the one on the number pad, so both are tried.
    for (const auto& [tab, field] : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        ClickTab(tab);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            PressKey(field, key);
        }
    }
    for (const auto& [name, spy] : spies) {
        EXPECT_EQ(spy->count(), 0) << name.toStdString();
    }
    // Escape could also end the program without going through a button, which the spies would not
    // notice.
    EXPECT_EQ(endProgramCalls, 0);
}

// Declared ahead because the two types need each other: EndingCase takes an EndingTest& in its
// function pointer, and EndingTest has EndingCase as its parameter type.
class EndingTest;

struct EndingCase {
    const char* name;
    void (*act)(EndingTest&);
    bool writesNothing;  // cancel and closing; exit saves the settings
};

// The gestures are protected in WindowFixture. The using lines make them public here, since the
// lambdas of the cases below are not members of the class.
class EndingTest : public WindowFixture, public ::testing::WithParamInterface<EndingCase> {
public:
    using WindowFixture::Choose;
    using WindowFixture::Click;
    using WindowFixture::CloseFromFrame;
    using WindowFixture::window;
};

TEST_P(EndingTest, EndsTheProgramOnce) {
    OpenWindow();
    GetParam().act(*this);
    // Exactly one call: a way out that also closes the window must not report the end a second
    // time.
    EXPECT_EQ(endProgramCalls, 1);
    // OpenWindow() has already cleared the first-use notice, so a record found here would come
    // from the ending itself. For the exit cases only the count above is checked.
    if (GetParam().writesNothing) {
        EXPECT_FALSE(SettingsFileExists());
        EXPECT_TRUE(dialogs.Records().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowTest, EndingTest,
    ::testing::Values(
        EndingCase{"Cancel", [](EndingTest& test) { test.Click(Controls(*test.window).cmdCansel); },
                   true},
        EndingCase{"CloseFromFrame", [](EndingTest& test) { test.CloseFromFrame(); }, true},
        EndingCase{"ExitButton",
                   [](EndingTest& test) { test.Click(Controls(*test.window).cmdEnd); }, false},
        EndingCase{"ExitEntry",
                   [](EndingTest& test) { test.Choose(Controls(*test.window).mnuFileSub(1)); },
                   false}),
    [](const ::testing::TestParamInfo<EndingCase>& caseInfo) {
        // Becomes the end of the test's name, as in EndsTheProgramOnce/Cancel, so names must be
        // unique and made of letters, digits or underscores.
        return std::string(caseInfo.param.name);
    });

// The separator does nothing; the Help entries only tell (the guide's
// places and the version: tests/ui/help_test.cpp) and change no control.
TEST_F(WindowTest, TheSeparatorAndTheHelpEntriesLeaveTheFormAsItIs) {
    MakeFile("C:\\a.dxf");
    frmdxf& w = OpenWindow();
    w.SetProgramFolder(QString::fromStdString(Native("C:\\").string()));  // no guide there
    Click(Controls(Controls(w).elementLayerPage).Check1(0).Widget());
    const auto before = ControlStates(w);
    Choose(Controls(w).mnuFileSub(0));
    // Checked before the Help entries are chosen, as their messages go into the same records.
    EXPECT_TRUE(dialogs.Records().empty());
    Choose(Controls(w).mnuHelpSub(0));
    Choose(Controls(w).mnuHelpSub(1));
    EXPECT_EQ(ControlStates(w), before);
    EXPECT_EQ(FrontPage(), 0);
    EXPECT_EQ(endProgramCalls, 0);
    const std::vector<std::string> messages = dialogs.Messages();
    // Stops the test here if a message is missing, since the lines below index into the list. Only
    // the start of the first message is compared; the second must match in full.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with("使い方のﾌｧｲﾙが見つかりません\n")) << messages[0];
    EXPECT_EQ(messages[1], toolkit::ToUtf8(VersionText()));
    EXPECT_FALSE(w.Widget()->isHidden());
}

}  // namespace
}  // namespace tolvaner::ui::testing
