// The destination page on temporary drives C: and D:, driven as the user
// drives it: the naming options, the destination drive and folder lists,
// adding a folder and deleting one, with the current drive and folders that
// the folder commands leave behind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scripted_dialogs.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/destination_page.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

using Record = support::ScriptedDialogs::Record;
using Kind = support::ScriptedDialogs::Kind;

Record Message(std::string text) { return {Kind::Message, std::move(text), {}, {}}; }
Record Question(std::string text) { return {Kind::YesNo, std::move(text), {}, {}}; }

// The messages of the folder commands, as the user reads them.
std::string MakeFolderFailed(const std::string& openFolder, const std::string& newPath) {
    // The records are compared as whole texts, so spacing and line breaks count. The folder and
    // the second label share one line: with C:\dst and C:\dst\plain the second line reads "パス名 =
    // C:\dstフォルダー名 = C:\dst\plain".
    return "同名のﾌｫﾙﾀﾞｰが存在するか、ﾌｫﾙﾀﾞｰ名が不正です\nパス名 = " + openFolder +
           "フォルダー名 = " + newPath;
}
std::string DeleteQuestion(const std::string& folder) {
    // This question breaks its lines with \r\n, while the other messages in these tests use \n. An
    // exact comparison fails if the two are mixed up.
    return "ﾃﾞｨﾚｸﾄﾘｰを消去します。\r\n" + folder + "\r\n内部のﾌｧｲﾙも全て消去されます。";
}
// Expected alone, with no question before it: the check for subfolders comes before the user is
// asked.
const std::string kSubfoldersFirst = "ｻﾌﾞﾃﾞｨﾚｸﾄﾘｰを先に消してください";
// Expected after a question answered with yes. By then the files are already gone and only the
// removal of the folder itself has failed.
const std::string kFolderInUse = "ﾌｫﾙﾀﾞｰが開いていると消去できません\n閉じた状態で選択して下さい";

// The job and the file system hold paths as UTF-8 std::string, the controls hold QString. Expected
// paths are written once as UTF-8 and converted here for the controls.
QString Q(const std::string& utf8) { return toolkit::ToQString(utf8); }

// A case of the tables below shows by its name in failure reports.
template <class Case>
requires requires(const Case& c) { c.name; }
// GoogleTest finds this overload through the namespace of the case type; otherwise it would print
// the bytes of the struct. The constraint limits the template to types with a name member, so it
// does not take over the printing of other types.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Only a backslash at the very end counts as present. "C:\a/" therefore becomes "C:\a/\", a root
// such as "D:\" stays as it is, and the empty text becomes a lone "\".
TEST(WithTrailingBackslashTest, AddsOnlyAMissingBackslash) {
    struct Case {
        const char* path;
        const char* expected;
    };
    for (const Case& c : {Case{"C:\\dst", "C:\\dst\\"}, Case{"D:\\", "D:\\"}, Case{"", "\\"},
                          Case{"C:\\a/", "C:\\a/\\"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithTrailingBackslash(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected));
    }
}

// C:\work\src      a source folder with a drawing
// C:\dst           keep.dxf; nested\inner; plain with three files, no subfolders
// D:\out\sub       c.dxf
class DestinationPageTest : public WindowFixture {
protected:
    // The folders are made before the window opens, because the lists read a folder when they open
    // it and not again by themselves. Tab 3 holds the destination page, so each test starts there.
    // The files in plain have different extensions or none, which lets the deletion tests show
    // that the name does not matter.
    void SetUp() override {
        MakeFile("C:\\work\\src\\a.dxf", "0\r\n");
        MakeFolder("C:\\dst\\nested\\inner");
        MakeFile("C:\\dst\\keep.dxf");
        for (const char* file : {"C:\\dst\\plain\\a.dxf", "C:\\dst\\plain\\b.txt",
                                 "C:\\dst\\plain\\NOEXT", "D:\\out\\sub\\c.dxf"}) {
            MakeFile(file, "x");
        }
        OpenWindow();
        ClickTab(3);
    }

    // Goes through two peers, the one of the window and then the one of the page, since the page
    // is itself a member that the window's peer exposes.
    DestinationPage& Page() { return Controls(*window).destinationPage; }
    toolkit::DirList& DstDir() { return Controls(Page()).lstDstDir; }

    // The current drive and the current folder of each drive, in one line.
    std::string Currents() const {
        // The first letter is the current drive. "C C=C:\dst D=D:\" means that C: is current, that
        // C:\dst is the current folder of C:, and that D: is at its root. One string lets a single
        // comparison catch a change in any of the three.
        return std::string(1, fs.CurrentDrive()) + " C=" + fs.CurrentFolder('C') +
               " D=" + fs.CurrentFolder('D');
    }
    bool Exists(std::string_view programPath) const {
        return std::filesystem::exists(Native(programPath));
    }
    // A folder that is missing or cannot be read sets the error and gives false. True therefore
    // proves two things: the folder is still there, and nothing is left in it.
    bool IsEmptyFolder(std::string_view programPath) const {
        std::error_code error;
        return std::filesystem::is_empty(Native(programPath), error) && !error;
    }
    // Deletes on the disk directly, so the lists of the window keep showing what they read before.
    // The ASSERT leaves only this helper, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void RemoveNative(std::string_view programPath) const {
        std::error_code error;
        std::filesystem::remove_all(Native(programPath), error);
        ASSERT_FALSE(error) << programPath;
    }
    // Full paths of the subfolders of the open folder. Counting from 0 leaves out the open folder
    // and its parents, which have negative indexes.
    QStringList Subfolders() {
        QStringList folders;
        for (int i = 0; i < DstDir().ListCount(); ++i) folders.append(DstDir().List(i));
        return folders;
    }
    // What the page shows as the destination and what the run will take.
    void ExpectDestination(const std::string& folder) {
        // The folder list, the job and the display are three separate places that have to agree.
        // The display may differ while the naming option for mode 1 is in use, so tests of that
        // state check the three one by one.
        EXPECT_EQ(DstDir().Path(), Q(folder));
        EXPECT_EQ(Controls(*window).job.DstPath, folder);
        EXPECT_EQ(Controls(Page()).txtDstDir.Text(), Q(folder));
    }

    void OpenDstFolder(const std::string& path) {
        OpenFolder(Controls(Page()).lstDstDrv, DstDir(), Q(path));
    }
    // The source lists are on tab 2. The helper returns to tab 3 so that the gestures that follow
    // in a test meet the destination page again.
    void OpenSourceFolder(const std::string& path) {
        ClickTab(2);
        OpenFolder(Controls(Controls(*window).sourceFilesPage).lstSosDrv,
                   Controls(Controls(*window).sourceFilesPage).lstSosDir, Q(path));
        ClickTab(3);
    }
    // Changes only the drive of the source page. The deletion tests need this because the folder
    // commands leave the source drive as the current one.
    void ChooseSourceDrive(char letter) {
        ClickTab(2);
        ChooseDrive(Controls(Controls(*window).sourceFilesPage).lstSosDrv, letter);
        ClickTab(3);
    }
    // Highlights a row of the destination list by its text.
    void Highlight(const QString& rowText) {
        // Rows show the bare folder name, such as "plain" or "dst", and not the path. The parents
        // of the open folder are rows too, so a parent can be highlighted in the same way.
        const int row = RowOf(DstDir().Widget(), rowText);
        ASSERT_GE(row, 0) << rowText.toStdString();
        ClickItem(DstDir().Widget(), row);
    }
    bool NewDirHasFocus() const {
        return QApplication::focusWidget() ==
               Controls(Controls(*window).destinationPage).txtNewDir.Widget();
    }
};

// --- the naming options ---

struct NamingCase {
    const char* name;
    int button;
    // The modes count from 1 and the buttons from 0: button 0 gives mode 1 and button 3 gives mode
    // 4.
    int saveMode;
    bool listsShown;
    // For mode 1 this is the open source folder, as the results go over the source files; for the
    // other modes it is the destination.
    const char* shownFolder;  // in txtDstDir
};

class NamingOptionTest : public DestinationPageTest,
                         public ::testing::WithParamInterface<NamingCase> {};

// The source is opened on C: and the destination on D:, so the text in the display tells without
// doubt which of the two the page is showing.
TEST_P(NamingOptionTest, SetsTheModeAndShowsOrHidesTheDestinationLists) {
    const NamingCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("C:\\work\\src"));
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("D:\\out"));
    Click(Controls(Page()).optDstFileName(c.button).Widget());
    for (int i = 0; i < 4; ++i) {
        // A chosen option button has the value -1 and the others 0. Checking the four buttons
        // shows that the click also released the one chosen before.
        EXPECT_EQ(Controls(Page()).optDstFileName(i).Value(), i == c.button ? -1 : 0) << i;
    }
    EXPECT_EQ(Controls(*window).job.saveMode, c.saveMode);
    EXPECT_EQ(Controls(Page()).lstDstDrv.Visible(), c.listsShown);
    EXPECT_EQ(DstDir().Visible(), c.listsShown);
    EXPECT_EQ(Controls(Page()).txtDstDir.Text(), QString::fromUtf8(c.shownFolder));
    EXPECT_EQ(Controls(*window).job.DstPath, "D:\\out");  // the destination stays chosen
    EXPECT_TRUE(dialogs.Records().empty());
}

INSTANTIATE_TEST_SUITE_P(DestinationPageTest, NamingOptionTest,
                         ::testing::Values(NamingCase{"OverTheSource", 0, 1, false,
                                                      "C:\\work\\src"},
                                           NamingCase{"DollarPrefixed", 1, 2, true, "D:\\out"},
                                           NamingCase{"SameNameElsewhere", 2, 3, true, "D:\\out"},
                                           NamingCase{"AskEachName", 3, 4, true, "D:\\out"}),
                         [](const ::testing::TestParamInfo<NamingCase>& caseInfo) {
                             // GoogleTest makes this the last part of the test's name and accepts
                             // only letters, digits and underscores there, with no name used twice
                             // in a suite. The first case runs as
                             // DestinationPageTest/NamingOptionTest.SetsTheModeAndShowsOrHidesTheDestinationLists/OverTheSource.
                             return std::string(caseInfo.param.name);
                         });

TEST_F(DestinationPageTest, TheSourceFolderStaysShownUntilTheDestinationChanges) {
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("C:\\work\\src"));
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("D:\\out"));
    Click(Controls(Page()).optDstFileName(0).Widget());
    // In mode 1 a later change of the source folder does not reach the display.
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("C:\\work"));
    EXPECT_EQ(Controls(Page()).txtDstDir.Text(), QStringLiteral("C:\\work\\src"));

    // Leaving mode 1 brings the lists back but does not write the display. The job still has
    // D:\out while the text still reads C:\work\src, the source folder at the time mode 1 was
    // chosen.
    Click(Controls(Page()).optDstFileName(2).Widget());
    EXPECT_EQ(Controls(*window).job.saveMode, 3);
    EXPECT_TRUE(Controls(Page()).lstDstDrv.Visible());
    EXPECT_TRUE(DstDir().Visible());
    EXPECT_EQ(Controls(Page()).txtDstDir.Text(), QStringLiteral("C:\\work\\src"));
    EXPECT_EQ(Controls(*window).job.DstPath, "D:\\out");

    // Opening a folder in the list is what writes the display again, so from here the three places
    // agree.
    DoubleClickItem(DstDir().Widget(), RowOf(DstDir().Widget(), QStringLiteral("sub")));
    ExpectDestination("D:\\out\\sub");
}

// The display is output only as far as the run is concerned: typing a folder that exists, C:\dst,
// moves neither the job nor the folder list away from D:\out.
TEST_F(DestinationPageTest, TextTypedIntoTheDisplayChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("D:\\out"));
    Type(Controls(Page()).txtDstDir.Widget(), QStringLiteral("C:\\dst"));
    EXPECT_EQ(Controls(*window).job.DstPath, "D:\\out");
    EXPECT_EQ(DstDir().Path(), QStringLiteral("D:\\out"));
}

// --- the destination drive and folder ---

TEST_F(DestinationPageTest, TheDriveAndFolderListsKeepTheDestinationCurrent) {
    EXPECT_EQ(Controls(*window).job.DstPath, "");  // nothing chosen yet
    // Moves the current folder of D: but leaves C: as the current drive, as the comparison at the
    // end of the test shows. Choosing D: then has to open D:\out and not the root.
    ASSERT_TRUE(fs.SetCurrentDirectory("D:\\out"));

    ChooseDrive(Controls(Page()).lstDstDrv, 'D');  // opens the folder current on D:
    ExpectDestination("D:\\out");
    DoubleClickItem(DstDir().Widget(), RowOf(DstDir().Widget(), QStringLiteral("sub")));
    ExpectDestination("D:\\out\\sub");
    ChooseDrive(Controls(Page()).lstDstDrv, 'C');
    ExpectDestination("C:\\");
    DoubleClickItem(DstDir().Widget(), RowOf(DstDir().Widget(), QStringLiteral("dst")));
    ExpectDestination("C:\\dst");

    // Choosing and opening make nothing current.
    EXPECT_EQ(Currents(), "C C=C:\\ D=D:\\out");
    EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(DestinationPageTest, ADriveThatCannotBeReadLeavesTheFolderAsItWas) {
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("C:\\dst"));
    std::error_code error;
    // The drive stays in the drive list, but its root can no longer be read.
    std::filesystem::remove_all(drives.root('D'), error);  // like a drive with no medium
    ASSERT_FALSE(error);

    ChooseDrive(Controls(Page()).lstDstDrv, 'D');
    // The drive list keeps the new choice although the folder list could not follow. For a while
    // the two lists name different drives, and the folder list, the job and the display stay
    // together on C:\dst.
    EXPECT_EQ(Controls(Page()).lstDstDrv.Drive(), QStringLiteral("d:"));
    ExpectDestination("C:\\dst");
    EXPECT_TRUE(dialogs.Records().empty());
}

// --- adding a folder ---

class ShowFieldTest;

struct ShowFieldCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. The peer is
    // passed by value, but it holds only references, so the copy acts on the real controls of the
    // page.
    void (*act)(ShowFieldTest&, DestinationPageTestPeer);
};

// The lambdas of the table are not members of the fixture. The using declarations make these
// gestures public so that the lambdas can call them through the reference they are given.
class ShowFieldTest : public DestinationPageTest,
                      public ::testing::WithParamInterface<ShowFieldCase> {
public:
    using WindowFixture::Click;
    using WindowFixture::PressKey;
    using WindowFixture::Type;
};

TEST_P(ShowFieldTest, AnEmptyNameOnlyShowsTheFieldWithTheFocus) {
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("C:\\dst"));
    const QStringList before = Subfolders();
    GetParam().act(*this, Controls(Page()));
    EXPECT_TRUE(Controls(Page()).txtNewDir.Visible());
    EXPECT_TRUE(NewDirHasFocus());
    EXPECT_EQ(Controls(Page()).txtNewDir.Text(), QString());
    // Reads the folder from the disk again. The list alone would not show a folder that was made
    // by mistake, as it keeps the rows it read when the folder was opened.
    ASSERT_TRUE(DstDir().Refresh());
    EXPECT_EQ(Subfolders(), before) << "a folder was made";
    // Showing the field does not go into the folders.
    EXPECT_EQ(Currents(), "C C=C:\\ D=D:\\");
    EXPECT_TRUE(dialogs.Records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    DestinationPageTest, ShowFieldTest,
    ::testing::Values(ShowFieldCase{"FirstPress",
                                    [](ShowFieldTest& test, DestinationPageTestPeer page) {
                                        test.Click(page.cmdMakeDir);
                                    }},
                      ShowFieldCase{"PressWithTheFieldEmptiedAgain",
                                    [](ShowFieldTest& test, DestinationPageTestPeer page) {
                                        test.Click(page.cmdMakeDir);
                                        // Typing one letter and taking it back leaves the field
                                        // visible and empty, a different state from the first
                                        // press, where it has not been shown yet.
                                        test.Type(page.txtNewDir.Widget(), QStringLiteral("a"));
                                        test.PressKey(page.txtNewDir.Widget(), Qt::Key_Backspace);
                                        // Takes the focus away from the field, so that the focus
                                        // check proves that the second press brought it back.
                                        page.cmdDelDir.Widget()->setFocus();
                                        test.Click(page.cmdMakeDir);
                                    }},
                      ShowFieldCase{"EnterInTheEmptyField",
                                    [](ShowFieldTest& test, DestinationPageTestPeer page) {
                                        test.Click(page.cmdMakeDir);
                                        test.PressKey(page.txtNewDir.Widget(), Qt::Key_Return);
                                    }}),
    [](const ::testing::TestParamInfo<ShowFieldCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

// The parameter chooses the gesture that confirms the name: true for the Enter key in the field,
// false for a second press of the button.
class MakeFolderTest : public DestinationPageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MakeFolderTest, MakesTheFolderInTheOpenFolderWhateverIsHighlighted) {
    const bool byEnter = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("C:\\dst"));
    // The first press only shows the field. The name is typed next, and the second press or Enter
    // makes the folder.
    Click(Controls(Page()).cmdMakeDir);
    // A highlighted subfolder is the trap here: the new folder has to go into the open C:\dst and
    // not into C:\dst\plain.
    ASSERT_NO_FATAL_FAILURE(Highlight(QStringLiteral("plain")));
    // The name has characters outside ASCII and a space, so it also has to come through the
    // conversions between the field, the file system and the list unharmed.
    Type(Controls(Page()).txtNewDir.Widget(), QStringLiteral("新規 1"));
    if (byEnter) {
        PressKey(Controls(Page()).txtNewDir.Widget(), Qt::Key_Return);
    } else {
        Click(Controls(Page()).cmdMakeDir);
    }

    EXPECT_TRUE(fs.IsFolder("C:\\dst\\新規 1"));
    EXPECT_FALSE(Exists("C:\\dst\\plain\\新規 1"));
    // The same folder stays open and lists the new one; the field is empty.
    ExpectDestination("C:\\dst");
    EXPECT_TRUE(Subfolders().contains(QStringLiteral("C:\\dst\\新規 1")));
    // Index -1 is the open folder. Reading the list again has dropped the highlight on plain.
    EXPECT_EQ(DstDir().ListIndex(), -1);
    EXPECT_EQ(Controls(Page()).txtNewDir.Text(), QString());
    EXPECT_TRUE(Controls(Page()).txtNewDir.Visible());
    // Making a folder goes into the open folder first, and the current folder of C: stays there
    // afterwards.
    EXPECT_EQ(Currents(), "C C=C:\\dst D=D:\\");
    EXPECT_TRUE(dialogs.Records().empty());
}

INSTANTIATE_TEST_SUITE_P(DestinationPageTest, MakeFolderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caseInfo) {
                             return std::string(caseInfo.param ? "ByEnter" : "ByButton");
                         });

TEST_F(DestinationPageTest, AFolderOnAnotherDriveLeavesTheSourceDriveCurrent) {
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("D:\\"));
    Click(Controls(Page()).cmdMakeDir);
    Type(Controls(Page()).txtNewDir.Widget(), QStringLiteral("new"));
    Click(Controls(Page()).cmdMakeDir);
    EXPECT_TRUE(fs.IsFolder("D:\\new"));
    EXPECT_TRUE(Subfolders().contains(QStringLiteral("D:\\new")));
    // Only D:'s own current folder moved; C: stays the current drive.
    EXPECT_EQ(Currents(), "C C=C:\\ D=D:\\");
    EXPECT_TRUE(dialogs.Records().empty());
}

struct MakeFailureCase {
    const char* name;
    const char* openFolder;
    // An empty text means that nothing is removed; the test looks at the first character to
    // decide.
    const char* removedAfterwards;  // behind the list's back, or ""
    const char* typed;
    // This is the complete path and not the typed name: "plain" typed in C:\dst is reported as
    // C:\dst\plain.
    const char* triedPath;  // in the message; empty when the open folder is gone
    const char* currents;
};

class MakeFolderFailureTest : public DestinationPageTest,
                              public ::testing::WithParamInterface<MakeFailureCase> {};

TEST_P(MakeFolderFailureTest, ShowsTheMessageAndKeepsTheName) {
    const MakeFailureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder(c.openFolder));
    if (*c.removedAfterwards != '\0') {
        ASSERT_NO_FATAL_FAILURE(RemoveNative(c.removedAfterwards));
    }
    Click(Controls(Page()).cmdMakeDir);
    Type(Controls(Page()).txtNewDir.Widget(), QString::fromUtf8(c.typed));
    // The focus is moved off the field on purpose. Otherwise the check below would pass even if
    // the failing command did not return the user to the name.
    Controls(Page()).cmdDelDir.Widget()->setFocus();
    Click(Controls(Page()).cmdMakeDir);

    EXPECT_EQ(dialogs.Records(),
              std::vector<Record>{Message(MakeFolderFailed(c.openFolder, c.triedPath))});
    EXPECT_EQ(Controls(Page()).txtNewDir.Text(), QString::fromUtf8(c.typed));
    EXPECT_TRUE(NewDirHasFocus());
    EXPECT_EQ(DstDir().Path(), QString::fromUtf8(c.openFolder));
    EXPECT_EQ(Currents(), c.currents);
}

INSTANTIATE_TEST_SUITE_P(
    DestinationPageTest, MakeFolderFailureTest,
    ::testing::Values(MakeFailureCase{"NameExists", "C:\\dst", "", "plain", "C:\\dst\\plain",
                                      "C C=C:\\dst D=D:\\"},
                      MakeFailureCase{"NameExistsInARoot", "D:\\", "", "out", "D:\\out",
                                      "C C=C:\\ D=D:\\"},
                      MakeFailureCase{"NameTheFileSystemRefuses", "C:\\dst", "", "missing\\new",
                                      "C:\\dst\\missing\\new", "C C=C:\\dst D=D:\\"},
                      MakeFailureCase{"OpenFolderIsGone", "C:\\dst\\plain", "C:\\dst\\plain", "new",
                                      "", "C C=C:\\ D=D:\\"}),
    [](const ::testing::TestParamInfo<MakeFailureCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

// --- deleting a folder ---

struct RefusalCase {
    const char* name;
    const char* openFolder;
    const char* highlighted;  // a row's text
    const char* openedFolder;
    // The folder that was open when the button was pressed, which is not the one the list shows
    // afterwards.
    const char* currents;
};

class DeleteRefusalTest : public DestinationPageTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// No answer is queued, because the refusal has to come before the question. The existence checks
// confirm that no file was deleted on the way either.
TEST_P(DeleteRefusalTest, AFolderWithSubfoldersIsRefusedBeforeAnyQuestion) {
    const RefusalCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder(c.openFolder));
    ASSERT_NO_FATAL_FAILURE(Highlight(QString::fromUtf8(c.highlighted)));
    Click(Controls(Page()).cmdDelDir);

    EXPECT_EQ(dialogs.Records(), std::vector<Record>{Message(kSubfoldersFirst)});
    // The highlighted folder is now open and named as the destination.
    ExpectDestination(c.openedFolder);
    EXPECT_TRUE(Exists("C:\\dst\\nested\\inner"));
    EXPECT_TRUE(Exists("C:\\dst\\plain\\a.dxf"));
    EXPECT_TRUE(Exists("C:\\dst\\keep.dxf"));
    EXPECT_EQ(Currents(), c.currents);
}

// With C:\dst\plain open and its parent dst highlighted, the list moves up to C:\dst, where nested
// and plain count as subfolders. The current folder of C: remains C:\dst\plain, since the command
// went into the open folder before it moved the list.
INSTANTIATE_TEST_SUITE_P(DestinationPageTest, DeleteRefusalTest,
                         ::testing::Values(RefusalCase{"HighlightedSubfolderHasSubfolders",
                                                       "C:\\dst", "nested", "C:\\dst\\nested",
                                                       "C C=C:\\dst D=D:\\"},
                                           RefusalCase{"ParentHighlighted", "C:\\dst\\plain", "dst",
                                                       "C:\\dst", "C C=C:\\dst\\plain D=D:\\"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST_F(DestinationPageTest, AnsweringNoDeletesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("C:\\dst"));
    ASSERT_NO_FATAL_FAILURE(Highlight(QStringLiteral("plain")));
    // The answer has to be queued before the click, because the dialog opens and is answered while
    // the click is being handled.
    dialogs.QueueYesNo(platform::kAnswerNo);
    Click(Controls(Page()).cmdDelDir);

    EXPECT_EQ(dialogs.Records(), std::vector<Record>{Question(DeleteQuestion("C:\\dst\\plain"))});
    // Answering no does not take the list back. The folder asked about stays open and remains the
    // destination of the run.
    ExpectDestination("C:\\dst\\plain");
    for (const char* file : {"C:\\dst\\plain\\a.dxf", "C:\\dst\\plain\\b.txt",
                             "C:\\dst\\plain\\NOEXT", "C:\\dst\\keep.dxf"}) {
        EXPECT_TRUE(Exists(file)) << file;
    }
    EXPECT_EQ(Currents(), "C C=C:\\dst D=D:\\");
}

TEST_F(DestinationPageTest, YesDeletesAHighlightedSubfolderWithItsFiles) {
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("C:\\dst"));
    ASSERT_NO_FATAL_FAILURE(Highlight(QStringLiteral("plain")));
    dialogs.QueueYesNo(platform::kAnswerYes);
    Click(Controls(Page()).cmdDelDir);

    EXPECT_EQ(dialogs.Records(), std::vector<Record>{Question(DeleteQuestion("C:\\dst\\plain"))});
    EXPECT_FALSE(Exists("C:\\dst\\plain"));
    EXPECT_TRUE(Exists("C:\\dst\\keep.dxf"));  // the open folder's own files stay
    // Back on the folder that was open, which no longer lists the subfolder.
    ExpectDestination("C:\\dst");
    // Compares the complete list, so it shows both that plain has gone and that its neighbour
    // nested was left alone.
    EXPECT_EQ(Subfolders(), QStringList{QStringLiteral("C:\\dst\\nested")});
    EXPECT_EQ(Currents(), "C C=C:\\dst D=D:\\");
}

TEST_F(DestinationPageTest, TheDeletionFollowsNoLinkOutOfTheFolder) {
    MakeFile("C:\\outside.dxf", "mine");
    std::error_code error;
    // The first argument is the target and the second the new link, which lies in the folder to be
    // deleted and points to a file outside it.
    std::filesystem::create_symlink(Native("C:\\outside.dxf"), Native("C:\\dst\\plain\\link.dxf"),
                                    error);
    // Some systems do not let an ordinary user make symbolic links. The test is then skipped, as
    // it would have nothing to check.
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("C:\\dst"));
    ASSERT_NO_FATAL_FAILURE(Highlight(QStringLiteral("plain")));
    dialogs.QueueYesNo(platform::kAnswerYes);
    Click(Controls(Page()).cmdDelDir);

    EXPECT_FALSE(Exists("C:\\dst\\plain"));
    // Comparing the content shows that the file behind the link was neither removed nor emptied;
    // the link itself went with its folder.
    EXPECT_EQ(support::TempDrives::ReadBytes(Native("C:\\outside.dxf")), "mine");
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{Question(DeleteQuestion("C:\\dst\\plain"))});
}

struct OpenFolderCase {
    const char* name;
    // Decides which drive is current while the folder is removed, and with it whether the removal
    // can succeed.
    char sourceDrive;
    const char* folder;  // open, nothing below it highlighted
    const char* parent;
    bool removed;  // else it stays, emptied, with the message
    const char* currents;
};

class DeleteOpenFolderTest : public DestinationPageTest,
                             public ::testing::WithParamInterface<OpenFolderCase> {};

TEST_P(DeleteOpenFolderTest, DeletesItsFilesAndRemovesItUnlessItIsCurrent) {
    const OpenFolderCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ChooseSourceDrive(c.sourceDrive));
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder(c.folder));
    // Makes sure that the open folder itself is the one to be deleted, and not a row below it.
    ASSERT_EQ(DstDir().ListIndex(), -1);
    dialogs.QueueYesNo(platform::kAnswerYes);
    Click(Controls(Page()).cmdDelDir);

    // The question comes in both outcomes. The message follows only if the folder could not be
    // removed, and the comparison checks this order too.
    std::vector<Record> expected{Question(DeleteQuestion(c.folder))};
    if (!c.removed) expected.push_back(Message(kFolderInUse));
    EXPECT_EQ(dialogs.Records(), expected);
    if (c.removed) {
        EXPECT_FALSE(Exists(c.folder));
    } else {
        EXPECT_TRUE(IsEmptyFolder(c.folder)) << "the folder stays, without its files";
    }
    // Either way the list has moved to the parent.
    ExpectDestination(c.parent);
    EXPECT_EQ(Subfolders().contains(Q(c.folder)), !c.removed);
    EXPECT_EQ(Currents(), c.currents);
}

// A folder is in use when it is the current folder of the current drive. C:\dst\plain with the
// source on C: is exactly that, so it stays, emptied. D:\out\sub is current only on D: while C: is
// the current drive, so it can go. With the source on D: the same C:\dst\plain can go as well, and
// C: still names it as its current folder.
INSTANTIATE_TEST_SUITE_P(
    DestinationPageTest, DeleteOpenFolderTest,
    ::testing::Values(OpenFolderCase{"OnTheSourceDrive", 'C', "C:\\dst\\plain", "C:\\dst", false,
                                     "C C=C:\\dst\\plain D=D:\\"},
                      OpenFolderCase{"OnAnotherDrive", 'C', "D:\\out\\sub", "D:\\out", true,
                                     "C C=C:\\ D=D:\\out\\sub"},
                      OpenFolderCase{"WithTheSourceOnTheOtherDrive", 'D', "C:\\dst\\plain",
                                     "C:\\dst", true, "D C=C:\\dst\\plain D=D:\\"}),
    [](const ::testing::TestParamInfo<OpenFolderCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(DestinationPageTest, AnUnreadableSourceDriveEndsTheDeletionSilently) {
    ASSERT_NO_FATAL_FAILURE(ChooseSourceDrive('D'));
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder("C:\\dst"));
    ASSERT_NO_FATAL_FAILURE(Highlight(QStringLiteral("plain")));
    const int highlighted = DstDir().ListIndex();
    std::error_code error;
    // The drive is removed last, since the source page had to choose it while it could still be
    // read.
    std::filesystem::remove_all(drives.root('D'), error);
    ASSERT_FALSE(error);
    Click(Controls(Page()).cmdDelDir);

    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_TRUE(Exists("C:\\dst\\plain\\a.dxf"));
    ExpectDestination("C:\\dst");
    // The list has not moved and the highlight is where the user put it, so the command stopped
    // before it opened the highlighted folder.
    EXPECT_EQ(DstDir().ListIndex(), highlighted);
    EXPECT_EQ(Currents(), "C C=C:\\ D=D:\\");
}

// The fault as found: ﾌｫﾙﾀﾞｰ消去 on a folder deleted behind the window's
// back did nothing and said nothing, and the file list of page 2 kept showing
// the deleted files. Now it says the folder is gone, deletes nothing and
// reads both pages' lists again, each on its nearest folder that still is.
struct GoneCase {
    const char* name;
    const char* open;         // the destination list's open folder
    const char* highlighted;  // a row to click first, or nullptr
    const char* gone;         // removed behind the window's back
    const char* after;        // both lists' open folder afterwards
};
// GoneCase also satisfies the template above. Overload resolution prefers this function because it
// is not a template.
void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.name; }

class FolderGoneTest : public DestinationPageTest,
                       public ::testing::WithParamInterface<GoneCase> {};

TEST_P(FolderGoneTest, SaysTheFolderIsGoneAndReadsTheListsAgain) {
    const GoneCase& c = GetParam();
    // The source page opens the same folder that is about to disappear, so that both pages hold
    // rows that are out of date when the button is pressed.
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("C:\\dst\\plain"));
    ASSERT_NO_FATAL_FAILURE(OpenDstFolder(c.open));
    if (c.highlighted != nullptr) {
        ASSERT_NO_FATAL_FAILURE(Highlight(Q(c.highlighted)));
    }
    // The folder has three files, but b.txt and NOEXT are not listed. The count also proves that
    // the list was filled before the folder went away.
    ASSERT_EQ(Controls(Controls(*window).sourceFilesPage).lstSosFile.ListCount(), 1);  // a.dxf
    ASSERT_NO_FATAL_FAILURE(RemoveNative(c.gone));
    Click(Controls(Page()).cmdDelDir);

    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{
                                      std::string("ﾌｫﾙﾀﾞｰがなくなっています\nパス名 = ") + c.gone});
    EXPECT_TRUE(Exists("C:\\dst\\keep.dxf"));
    EXPECT_TRUE(Exists("C:\\dst\\nested\\inner"));
    ExpectDestination(c.after);
    EXPECT_FALSE(Subfolders().contains(Q(c.gone)));
    // The peer holds references, so the reads below see the lists as they are after the command.
    const auto source = Controls(Controls(*window).sourceFilesPage);
    EXPECT_EQ(source.lstSosDir.Path(), Q(c.after));
    QStringList files;
    for (int i = 0; i < source.lstSosFile.ListCount(); ++i) files.append(source.lstSosFile.List(i));
    // keep.dxf is the only file directly in C:\dst. Finding just this name proves that the file
    // list was read again for the new folder and not merely emptied.
    EXPECT_EQ(files, QStringList{QStringLiteral("keep.dxf")}) << "the deleted files still show";
}

INSTANTIATE_TEST_SUITE_P(
    DestinationPageTest, FolderGoneTest,
    ::testing::Values(GoneCase{"Highlighted", "C:\\dst", "plain", "C:\\dst\\plain", "C:\\dst"},
                      GoneCase{"Open", "C:\\dst\\plain", nullptr, "C:\\dst\\plain", "C:\\dst"}),
    [](const ::testing::TestParamInfo<GoneCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

}  // namespace
}  // namespace tolvaner::ui::testing
