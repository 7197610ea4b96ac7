// The drive list and the file list on real temporary drives.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "tests/support/temp_drives.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/toolkit/drive_list.h"
#include "ui/toolkit/file_list.h"

namespace tolvaner::ui::testing {
namespace {

// Runs the drive list inside the real window and notes every Change together with what Drive()
// returned at that moment. The tests compare both with the result of SetDrive or of a key press.
class DriveListTest : public WindowFixture {
protected:
    // The window must be open and its tab clicked before the control is looked up. The handler
    // goes in last, so a Change raised while the window starts is not counted, and it takes the
    // place of any handler set earlier.
    void SetUp() override {
        OpenWindow();
        ClickTab(2);
        drive = &Controls(Controls(*window).sourceFilesPage).lstSosDrv;
        drive->Change = [this] {
            ++changes;
            // Drive() is read inside the handler, so the tests can tell that the new drive is
            // already in place when Change is raised, not set afterwards.
            driveSeenByChange = drive->Drive();
        };
    }
    // Points at a control of the window and is not owned here; it is usable only after SetUp and
    // while the window exists.
    toolkit::DriveList* drive = nullptr;
    int changes = 0;
    QString driveSeenByChange;
};

TEST_F(DriveListTest, SettingDriveTakesTheLetterInEitherCase) {
    struct Case {
        const char* text;
        const char* drive;
    };
    int expectedChanges = 0;
    // The letters alternate d, c, d, c, so each step is a real change and must raise exactly one
    // Change. Only the letter counts: "d:\data" gives "d:" and a bare "C" gives "c:".
    for (const Case& c :
         {Case{"D:", "d:"}, Case{"c:", "c:"}, Case{"d:\\data", "d:"}, Case{"C", "c:"}}) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(drive->SetDrive(QString::fromUtf8(c.text)));
        EXPECT_EQ(drive->Drive(), QString::fromUtf8(c.drive));
        EXPECT_EQ(changes, ++expectedChanges);
        EXPECT_EQ(driveSeenByChange, QString::fromUtf8(c.drive));
    }
    // Choosing a drive makes nothing current.
    EXPECT_EQ(fs.CurrentDrive(), 'C');
}

TEST_F(DriveListTest, ADriveThatIsNotThereIsRefused) {
    ASSERT_TRUE(drive->SetDrive(QStringLiteral("d:")));
    // Setting d: just above raised Change itself, so the count starts again and the last check
    // covers only the refused texts.
    changes = 0;
    // A letter without a drive, an empty text, a character that is no letter, and a full-width c,
    // which must not be taken for the ordinary one.
    for (const char* text : {"q:", "", "1:", "ｃ:"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(drive->SetDrive(QString::fromUtf8(text)).error, platform::FsError::InvalidPath);
        EXPECT_EQ(drive->Drive(), QStringLiteral("d:"));
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(DriveListTest, TheUsersChoiceRaisesChange) {
    // The list starts on c:, so one step down reaches d:. This goes through the widget rather than
    // SetDrive and must still raise Change once.
    PressKey(drive->Widget(), Qt::Key_Down);
    EXPECT_EQ(drive->Drive(), QStringLiteral("d:"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(driveSeenByChange, QStringLiteral("d:"));
}

// A drive of the table whose root cannot be read, like a drive without a
// medium: it is listed, but setting it fails.
TEST(DriveListMedium, ADriveWithoutMediumIsListedButRefused) {
    support::TempDrives drives;
    platform::DriveTable table = drives.table();
    // Nothing creates this folder, so E has an entry in the table but no root that can be read.
    // The table is a local copy taken from the temporary drives, which supply C and D.
    table.Add('E', drives.base() / "no-medium");
    platform::FileSystem fs(table);
    QWidget parent;
    toolkit::DriveList drive(&parent, QStringLiteral("drive"), {0, 0, 1500, 300}, fs);
    int changes = 0;
    drive.Change = [&] { ++changes; };
    // The entries are c:, d: and e:; this check stops the test before row 2 is read from a shorter
    // list.
    ASSERT_EQ(drive.Widget()->count(), 3);
    EXPECT_EQ(drive.Widget()->itemText(2), QStringLiteral("e:"));
    const platform::FsStatus status = drive.SetDrive(QStringLiteral("E:"));
    EXPECT_FALSE(status.ok());
    // The refused drive leaves the earlier choice in place, and no Change tells of a move that did
    // not happen.
    EXPECT_EQ(drive.Drive(), QStringLiteral("c:"));
    EXPECT_EQ(changes, 0);
}

// Holds a file list on its own plain parent widget, without the window, over a drive C filled with
// a few known files. Each test gets fresh folders, so it may add or delete files freely.
class FileListTest : public ::testing::Test {
protected:
    // The folders are filled before the list is built. The names mix the case of the extension and
    // include one other extension and one name without any, so that each pattern has something to
    // take and something to leave out.
    FileListTest() : fs(drives.table()) {
        for (const char* name : {"b.dxf", "A.DXF", "c.txt", "d.Dxf", "noext"}) {
            support::TempDrives::WriteBytes(drives.root('C') / "work" / name, "");
        }
        // A folder whose name fits the pattern; the expected listings leave it out, which shows
        // that only files are listed.
        std::filesystem::create_directories(drives.root('C') / "work" / "folder.dxf");
        support::TempDrives::WriteBytes(drives.root('C') / "other" / "z.dxf", "");
        files = std::make_unique<toolkit::FileList>(&parent, QStringLiteral("files"),
                                                    toolkit::TwipsRect{0, 0, 2000, 3000}, fs);
        files->Click = [this] { ++clicks; };
        // The tests click at the positions of the items, so the list has to be on screen and laid
        // out.
        parent.show();
    }

    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < files->ListCount(); ++i) names.append(files->List(i));
        return names;
    }

    // The order of these members matters: fs is built from the table of drives, and files is
    // destroyed before the parent and the file system it was given.
    support::TempDrives drives;
    platform::FileSystem fs;
    QWidget parent;
    std::unique_ptr<toolkit::FileList> files;
    int clicks = 0;
};

TEST_F(FileListTest, ListsTheMatchingFilesByNameWithoutRegardToCase) {
    EXPECT_EQ(files->Pattern(), QStringLiteral("*.dxf"));
    EXPECT_EQ(files->Path(), QStringLiteral("C:\\"));
    // The fixture puts files only into folders below the root, so a new list, which starts at C:\,
    // has nothing to show.
    EXPECT_EQ(files->ListCount(), 0);
    ASSERT_TRUE(files->SetPath(QStringLiteral("C:\\work")));
    EXPECT_EQ(files->Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("A.DXF"), QStringLiteral("b.dxf"),
                                    QStringLiteral("d.Dxf")}));
    // "*.*" takes every file here, even "noext", which has no dot at all. Setting the pattern
    // lists again at once, without a call of Refresh.
    ASSERT_TRUE(files->SetPattern(QStringLiteral("*.*")));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("A.DXF"), QStringLiteral("b.dxf"),
                                    QStringLiteral("c.txt"), QStringLiteral("d.Dxf"),
                                    QStringLiteral("noext")}));
    // With five entries the valid rows are 0 to 4; the row just past the end and a negative one
    // both give an empty text.
    EXPECT_EQ(files->List(5), QString());
    EXPECT_EQ(files->List(-1), QString());
}

TEST_F(FileListTest, SelectingFromCodeRaisesNothingAndANewListingSelectsNothing) {
    ASSERT_TRUE(files->SetPath(QStringLiteral("C:\\work")));
    ASSERT_TRUE(files->SetSelected(0, true));
    ASSERT_TRUE(files->SetSelected(2, true));
    EXPECT_TRUE(files->Selected(0));
    EXPECT_FALSE(files->Selected(1));
    EXPECT_TRUE(files->Selected(2));
    // Three files are listed, so row 3 is the first one out of range and is refused.
    EXPECT_FALSE(files->SetSelected(3, true));
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(files->SetSelected(0, false));
    EXPECT_FALSE(files->Selected(0));
    // Row 2 is still selected here, so the new listing has a selection to drop.
    ASSERT_TRUE(files->SetPattern(QStringLiteral("*.*")));
    for (int i = 0; i < files->ListCount(); ++i) EXPECT_FALSE(files->Selected(i)) << i;
}

// Selections are kept as runs of rows: joining, splitting and trimming them
// must leave exactly the entries that were set.
TEST_F(FileListTest, SelectingAndDeselectingOneByOneKeepsEachEntry) {
    ASSERT_TRUE(files->SetPath(QStringLiteral("C:\\work")));
    ASSERT_TRUE(files->SetPattern(QStringLiteral("*.*")));
    ASSERT_EQ(files->ListCount(), 5);
    // Draws the selection as one character for each row, so "x.x.." means rows 0 and 2 of five.
    auto selection = [this] {
        QString marks;
        for (int i = 0; i < files->ListCount(); ++i) marks += files->Selected(i) ? u'x' : u'.';
        return marks;
    };
    struct Step {
        int index;
        bool selected;
        const char* after;
    };
    // Each step works on what the one before left. Row 1 turns "x.x.x" into "xxx.x" by joining two
    // runs, and row 2 off splits "xxxxx" into "xx.xx". Switching row 4 off twice checks that a
    // repeat succeeds and changes nothing, and the last two steps trim a run at its end and at its
    // start.
    for (const Step& step :
         {Step{4, true, "....x"}, Step{0, true, "x...x"}, Step{2, true, "x.x.x"},
          Step{1, true, "xxx.x"}, Step{3, true, "xxxxx"}, Step{2, false, "xx.xx"},
          Step{0, false, ".x.xx"}, Step{4, false, ".x.x."}, Step{4, false, ".x.x."},
          Step{2, true, ".xxx."}, Step{3, false, ".xx.."}, Step{1, false, "..x.."}}) {
        SCOPED_TRACE(std::to_string(step.index) + (step.selected ? " on" : " off"));
        ASSERT_TRUE(files->SetSelected(step.index, step.selected));
        EXPECT_EQ(selection(), QString::fromLatin1(step.after));
    }
    // The user's own selection is kept as it stands.
    QListWidget* list = files->Widget();
    // The steps end at "..x..". The Ctrl click adds row 0 and the call after it adds row 4, giving
    // "x.x.x"; only the mouse click counts as a Click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(files->SetSelected(4, true));
    EXPECT_EQ(selection(), QStringLiteral("x.x.x"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(FileListTest, TheUserSelectsSeveral) {
    ASSERT_TRUE(files->SetPath(QStringLiteral("C:\\work")));
    QListWidget* list = files->Widget();
    // The plain click selects row 0 alone and the Ctrl click adds row 2; without Ctrl the second
    // click would drop row 0.
    for (auto [row, modifiers] : {std::pair{0, Qt::KeyboardModifiers{}},
                                  std::pair{2, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }
    EXPECT_TRUE(files->Selected(0));
    EXPECT_FALSE(files->Selected(1));
    EXPECT_TRUE(files->Selected(2));
    EXPECT_EQ(clicks, 2);
}

TEST_F(FileListTest, AFolderThatCannotBeReadLeavesTheListAsItWas) {
    ASSERT_TRUE(files->SetPath(QStringLiteral("C:\\work")));
    ASSERT_TRUE(files->SetSelected(1, true));
    const QStringList before = Names();
    // Three ways to fail: a folder that does not exist, a path that names a file, and a drive that
    // is not there.
    EXPECT_FALSE(files->SetPath(QStringLiteral("C:\\none")).ok());
    EXPECT_FALSE(files->SetPath(QStringLiteral("C:\\work\\b.dxf")).ok());
    EXPECT_FALSE(files->SetPath(QStringLiteral("Q:\\")).ok());
    EXPECT_EQ(files->Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(files->Selected(1));

    // With the folder gone, a new pattern cannot be listed. The old pattern must then stay, so
    // that Pattern() still describes the names shown.
    std::filesystem::remove_all(drives.root('C') / "work");
    EXPECT_FALSE(files->SetPattern(QStringLiteral("*.*")).ok());
    EXPECT_EQ(files->Pattern(), QStringLiteral("*.dxf"));
    EXPECT_FALSE(files->Refresh().ok());
    EXPECT_EQ(Names(), before);
}

TEST_F(FileListTest, RefreshReadsTheFolderAgain) {
    ASSERT_TRUE(files->SetPath(QStringLiteral("C:\\other")));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("z.dxf")});
    support::TempDrives::WriteBytes(drives.root('C') / "other" / "y.dxf", "");
    EXPECT_EQ(files->ListCount(), 1) << "read once, when listed";
    ASSERT_TRUE(files->Refresh());
    // y.dxf was written after z.dxf but comes first, because the listing is ordered by name.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("y.dxf"), QStringLiteral("z.dxf")}));
}

}  // namespace
}  // namespace tolvaner::ui::testing
