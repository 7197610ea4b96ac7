// The keyboard on the real window: Tab, Shift+Tab, arrows, Space, Enter and
// Escape sent with QTest to the widget that has the focus, as a user's keys
// reach it. Only the page in front, the tab bar and the three buttons take
// the focus; a focused button is pressed by Enter as by Space; fields keep
// their own Enter.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "batch/job_checks.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/toolkit/combo_box.h"

namespace tolvaner::ui::testing {
namespace {

using Record = support::ScriptedDialogs::Record;

class KeysTest : public WindowFixture {
protected:
    static QWidget* Focus() { return QApplication::focusWidget(); }
    QTabBar* TabBar() const { return Controls(*window).tabDxf.Widget()->tabBar(); }

    // A key pressed and let go on the widget with the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QTest::keyClick(focus, key, modifiers);
    }

    // What may hold the focus while page `front` (0 to 2) is in front.
    bool MayHoldFocus(const QWidget* w, int front) const {
        return w == TabBar() || w == Controls(*window).cmdAct.Widget() ||
               w == Controls(*window).cmdCansel.Widget() ||
               w == Controls(*window).cmdEnd.Widget() ||
               Controls(*window).fraTab(front).Widget()->isAncestorOf(w);
    }
    static std::string Name(const QWidget* w) {
        if (w == nullptr) return "(none)";
        for (const QWidget* c = w; c != nullptr; c = c->parentWidget()) {
            if (!c->objectName().isEmpty()) return c->objectName().toStdString();
        }
        return w->metaObject()->className();
    }

    // Every widget of the window that Tab should reach with page `front` in
    // front: the tab bar, the front page's shown controls, the three buttons.
    std::set<const QWidget*> Reachable(int front) const {
        std::set<const QWidget*> all{TabBar(), Controls(*window).cmdAct.Widget(),
                                     Controls(*window).cmdCansel.Widget(),
                                     Controls(*window).cmdEnd.Widget()};
        QWidget* page = Controls(*window).fraTab(front).Widget();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isVisibleTo(page)) continue;
            // An option group is one stop: Tab reaches its chosen button, or
            // its first while none is chosen (none is, on fresh settings).
            if (qobject_cast<QRadioButton*>(w) != nullptr &&
                w != Controls(Controls(*window).destinationPage).optDstFileName(0).Widget()) {
                continue;
            }
            all.insert(w);
        }
        return all;
    }
};

// The fault as found: page 1 in front, ｸﾞﾙｰﾌﾟ内全選択 clicked twice, Tab 12
// times, Space: the unseen ﾌｫﾙﾀﾞｰ消去 of page 3 was pressed and asked to
// delete every file of the destination folder. Now Tab stays on page 1,
// the tab bar and the buttons, and no question comes.
TEST_F(KeysTest, TabFromPageOneNeverReachesTheFolderCommandsBehindIt) {
    MakeFolder("C:\\dst");
    MakeFile("C:\\dst\\plan.dxf", "drawing");
    MakeFile("C:\\dst\\notes.txt", "notes");
    ASSERT_TRUE(fs.SetCurrentDirectory("C:\\dst"));
    frmdxf& w = OpenWindow();
    ASSERT_EQ(FrontPage(), 0);
    Click(Controls(Controls(w).elementLayerPage).cmdJwcAllSelect);
    Click(Controls(Controls(w).elementLayerPage).cmdJwcAllSelect);
    for (int tab = 1; tab <= 12; ++tab) {
        ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
        EXPECT_TRUE(MayHoldFocus(Focus(), 0)) << "Tab " << tab << ": " << Name(Focus());
    }
    const QWidget* pressed = Focus();
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Space));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{}) << "Space on " << Name(pressed);
    EXPECT_TRUE(std::filesystem::exists(Native("C:\\dst\\plan.dxf")));
    EXPECT_TRUE(std::filesystem::exists(Native("C:\\dst\\notes.txt")));
    EXPECT_EQ(FrontPage(), 0);
}

// The fault as found: page 2 in front with save mode 3, a file clicked, then
// Tab, Tab, Up, Up, Space: the unseen naming options of page 3 moved to
// 同じﾌｧｲﾙ名で上書き保存, and the next run would have written over the
// source drawings. Now the keys stay on page 2 and the mode stays.
TEST_F(KeysTest, ArrowsOnPageTwoNeverMoveTheNamingOptionsBehindIt) {
    MakeFile("C:\\a.dxf");
    MakeFile("C:\\b.dxf");
    frmdxf& w = OpenWindow();
    ClickTab(3);
    Click(Controls(Controls(w).destinationPage).optDstFileName(2).Widget());
    ASSERT_EQ(Controls(w).job.saveMode, 3);
    ClickTab(2);
    ClickItem(Controls(Controls(w).sourceFilesPage).lstSosFile.Widget(), 0);
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Up, Qt::Key_Space}) {
        ASSERT_NO_FATAL_FAILURE(Key(key));
        EXPECT_TRUE(MayHoldFocus(Focus(), 1)) << Name(Focus());
    }
    EXPECT_EQ(Controls(w).job.saveMode, 3);
    EXPECT_EQ(Controls(Controls(w).destinationPage).optDstFileName(2).Value(), -1);
    EXPECT_EQ(Controls(Controls(w).destinationPage).optDstFileName(0).Value(), 0);
    EXPECT_TRUE(dialogs.Records().empty());
}

// With each page in front, Tab and Shift+Tab cycle through exactly the tab
// bar, that page's controls and the three buttons.
TEST_F(KeysTest, TabCyclesThroughThePageInFrontTheTabBarAndTheButtons) {
    MakeFolder("C:\\sub");
    MakeFile("C:\\a.dxf");
    OpenWindow();
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        ClickTab(page + 1);
        const std::set<const QWidget*> reachable = Reachable(page);
        for (Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
            TabBar()->setFocus(Qt::OtherFocusReason);
            std::set<const QWidget*> visited;
            for (std::size_t step = 0; step < 2 * reachable.size(); ++step) {
                ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab, direction));
                EXPECT_TRUE(reachable.count(Focus()) == 1) << Name(Focus());
                visited.insert(Focus());
            }
            for (const QWidget* w : reachable) EXPECT_EQ(visited.count(w), 1u) << Name(w);
        }
        EXPECT_EQ(FrontPage(), page);
    }
}

// The layer list of page 1 by keyboard alone: Tab from the layer field
// reaches the list and Shift+Tab goes back; Up and Down in the field move
// the list's highlight (and put the name in the field); Delete in the list
// removes the highlighted name as 削除 does, and says so when none is.
TEST_F(KeysTest, TheLayerListIsReachedAndWorkedByKeyboard) {
    frmdxf& w = OpenWindow();
    ClickTab(1);
    toolkit::SimpleComboBox& layers = Controls(Controls(w).elementLayerPage).cmbDelRayer;
    QLineEdit* field = layers.EditField();
    for (const char* name : {"1-0", "2-0", "3-0"}) {
        Type(field, QString::fromUtf8(name));
        PressKey(field, Qt::Key_Return);
    }
    ASSERT_EQ(layers.ListCount(), 3);
    field->setFocus(Qt::OtherFocusReason);

    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
    EXPECT_EQ(Focus(), layers.ListWidget()) << Name(Focus());
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab, Qt::ShiftModifier));
    EXPECT_EQ(Focus(), field) << Name(Focus());

    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
    EXPECT_EQ(layers.ListIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));  // stays on the last
    EXPECT_EQ(layers.ListIndex(), 2);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Up));
    EXPECT_EQ(layers.ListIndex(), 1);
    EXPECT_EQ(layers.Text(), QStringLiteral("2-0"));

    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
    ASSERT_EQ(Focus(), layers.ListWidget()) << Name(Focus());
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Delete));
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{});
    ASSERT_EQ(layers.ListCount(), 2);
    EXPECT_EQ(layers.List(0), QStringLiteral("1-0"));
    EXPECT_EQ(layers.List(1), QStringLiteral("3-0"));
    EXPECT_EQ(Focus(), layers.ListWidget()) << "the keyboard stays in the list";
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Delete));  // nothing highlighted now
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"削除するﾚｲﾔｰが選択されていません"});
    EXPECT_EQ(layers.ListCount(), 2);
    dialogs.Clear();
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));  // the list's own arrows
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Down));
    EXPECT_EQ(layers.ListIndex(), 1);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Delete));
    ASSERT_EQ(layers.ListCount(), 1);
    EXPECT_EQ(layers.List(0), QStringLiteral("1-0"));
}

// A page brought to the front takes the focus from a control of the page
// that went behind, on its first control; the tab bar keeps it, and its
// arrow keys switch the pages.
TEST_F(KeysTest, APageBroughtToTheFrontTakesTheFocusFromThePageBehind) {
    frmdxf& w = OpenWindow();
    Click(Controls(Controls(w).elementLayerPage).Check1(3).Widget());
    ASSERT_EQ(Focus(), Controls(Controls(w).elementLayerPage).Check1(3).Widget());
    ClickTab(2);
    EXPECT_EQ(Focus(), Controls(Controls(w).sourceFilesPage).lstSosDrv.Widget()) << Name(Focus());
    ClickTab(3);
    EXPECT_EQ(Focus(), Controls(Controls(w).destinationPage).txtDstDir.Widget()) << Name(Focus());

    TabBar()->setFocus(Qt::OtherFocusReason);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Left));
    EXPECT_EQ(Controls(w).tabDxf.SelectedItem().Index, 2);
    EXPECT_EQ(FrontPage(), 1);
    EXPECT_EQ(Focus(), TabBar());
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Tab));
    EXPECT_EQ(Focus(), Controls(Controls(w).sourceFilesPage).lstSosDrv.Widget()) << Name(Focus());
}

// On the page in front the arrows move the choice within the naming group.
TEST_F(KeysTest, ArrowsMoveTheNamingChoiceOnThePageInFront) {
    frmdxf& w = OpenWindow();
    ClickTab(3);
    Click(Controls(Controls(w).destinationPage).optDstFileName(2).Widget());
    std::vector<int> modes;
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
        ASSERT_NO_FATAL_FAILURE(Key(key));
        modes.push_back(Controls(w).job.saveMode);
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 1, 2, 3, 4}));
}

// Enter presses the focused button, as Space does; Escape presses nothing.
TEST_F(KeysTest, EnterAndSpacePressTheFocusedButtonAndEscapeNothing) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool ticked;
    };
    for (const Case& c :
         {Case{"Enter", Qt::Key_Return, true}, Case{"keypad Enter", Qt::Key_Enter, true},
          Case{"Space", Qt::Key_Space, true}, Case{"Escape", Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.name);
        frmdxf& w = OpenWindow();
        ElementLayerPageTestPeer p(Controls(w).elementLayerPage);
        p.cmdAll.SetFocus();
        ASSERT_NO_FATAL_FAILURE(Key(c.key));
        EXPECT_EQ(p.Check1(8).Value(), c.ticked ? 1 : 0);
        p.cmdNothing.SetFocus();
        ASSERT_NO_FATAL_FAILURE(Key(c.key));
        EXPECT_EQ(p.Check1(8).Value(), 0);
        Controls(w).cmdAct.SetFocus();
        ASSERT_NO_FATAL_FAILURE(Key(c.key));
        EXPECT_EQ(dialogs.Records().size(), c.ticked ? 1u : 0u);  // no file chosen
        dialogs.Clear();
        EXPECT_EQ(endProgramCalls, 0);
    }
}

// After a run 終了 has the focus, and Enter leaves through it, saving the
// settings; Escape before it had pressed nothing.
TEST_F(KeysTest, EnterAfterARunLeavesThroughTheExitButton) {
    MakeFile("C:\\a.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    frmdxf& w = OpenWindow();
    Click(Controls(Controls(w).elementLayerPage).Check1(0).Widget());
    Type(Controls(Controls(w).elementLayerPage).cmbDelRayer.EditField(), QStringLiteral("1"));
    QTest::keyClick(Controls(Controls(w).elementLayerPage).cmbDelRayer.EditField(), Qt::Key_Return);
    ClickTab(3);
    Click(Controls(Controls(w).destinationPage).optDstFileName(1).Widget());  // "$" and the name
    ClickTab(2);
    ClickItem(Controls(Controls(w).sourceFilesPage).lstSosFile.Widget(), 0);
    Click(Controls(w).cmdAct);
    ASSERT_TRUE(dialogs.Records().empty());
    ASSERT_TRUE(std::filesystem::exists(Native("C:\\$a.dxf")));
    ASSERT_EQ(Focus(), Controls(w).cmdEnd.Widget());
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Escape));
    EXPECT_EQ(endProgramCalls, 0);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_TRUE(SettingsFileExists());
}

// The two buttons that end the program, pressed by Enter.
TEST_F(KeysTest, EnterOnCancelEndsWithoutSaving) {
    frmdxf& w = OpenWindow();
    Controls(w).cmdCansel.SetFocus();
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Escape));
    EXPECT_EQ(endProgramCalls, 0);
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_FALSE(SettingsFileExists());
}

// Enter in the layer field adds the typed name, and Enter in the new-folder
// field makes the folder; neither presses a button, Escape in them nothing.
TEST_F(KeysTest, EnterInTheTwoFieldsKeepsItsOwnMeaning) {
    frmdxf& w = OpenWindow();
    QLineEdit* layer = Controls(Controls(w).elementLayerPage).cmbDelRayer.EditField();
    Type(layer, QStringLiteral("12"));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Escape));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_EQ(Controls(Controls(w).elementLayerPage).cmbDelRayer.ListCount(), 1);
    EXPECT_EQ(Controls(Controls(w).elementLayerPage).cmbDelRayer.List(0), QStringLiteral("12"));

    ClickTab(3);
    Click(Controls(Controls(w).destinationPage).cmdMakeDir);
    ASSERT_EQ(Focus(), Controls(Controls(w).destinationPage).txtNewDir.Widget());
    TypeText(Focus(), QStringLiteral("new"));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Escape));
    ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Return));
    EXPECT_TRUE(std::filesystem::is_directory(Native("C:\\new")));
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(endProgramCalls, 0);
}

}  // namespace
}  // namespace tolvaner::ui::testing
