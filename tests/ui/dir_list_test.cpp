// The directory list on real temporary folders: its indexes, what it
// highlights, opening by the user and from code, and failing paths.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStringList>
#include <filesystem>
#include <vector>

#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"

namespace tolvaner::ui::testing {
namespace {

class DirListTest : public WindowFixture {
protected:
    void SetUp() override {
        for (const char* folder :
             {"C:\\work\\b", "C:\\work\\A\\deep", "C:\\work\\c", "C:\\other", "D:\\data\\x"}) {
            MakeFolder(folder);
        }
        MakeFile("C:\\work\\file.dxf");  // a file, not a folder: never listed
        // Gives D: a current folder other than its root, for the test that opens a drive by its
        // letter alone. C: stays the current drive.
        ASSERT_TRUE(fs.SetCurrentDirectory("D:\\data"));
        OpenWindow();
        ClickTab(2);
        list = &Controls(Controls(*window).sourceFilesPage).lstSosDir;
        // Set after the window has opened, so changes raised during opening are not counted. The
        // handler keeps the path and index it sees at that moment, which shows whether the list is
        // already up to date when Change is raised.
        list->Change = [this] {
            ++changes;
            pathSeenByChange = list->Path();
            indexSeenByChange = list->ListIndex();
        };
        list->Click = [this] { ++clicks; };
    }

    // The texts as shown, parents included, whereas ListCount and List(0) onward cover only the
    // subfolders.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < list->Widget()->count(); ++i)
            rows.append(list->Widget()->item(i)->text());
        return rows;
    }
    QString HighlightedRow() const {
        const QListWidgetItem* item = list->Widget()->currentItem();
        // In Qt an item can be the current one without being selected, so both are required before
        // a row counts as highlighted.
        return item != nullptr && item->isSelected() ? item->text() : QStringLiteral("(none)");
    }

    toolkit::DirList* list = nullptr;
    int changes = 0;
    int clicks = 0;
    QString pathSeenByChange;
    // An index that no list here reaches. Still finding 99 would mean that Change was not raised.
    int indexSeenByChange = 99;
};

// Subfolders count up from 0, the open folder is -1 and its parents go down from there to the
// root. For C:\work the valid range is -2 to 2, and List gives an empty text just outside it at -3
// and 3.
TEST_F(DirListTest, IndexesFromTheRootDownAndSubfoldersByName) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    EXPECT_EQ(list->Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(0), QStringLiteral("C:\\work\\A"));
    EXPECT_EQ(list->List(1), QStringLiteral("C:\\work\\b"));
    EXPECT_EQ(list->List(2), QStringLiteral("C:\\work\\c"));
    EXPECT_EQ(list->List(-1), QStringLiteral("C:\\work"));
    EXPECT_EQ(list->List(-2), QStringLiteral("C:\\"));
    EXPECT_EQ(list->List(-3), QString());
    EXPECT_EQ(list->List(3), QString());
    EXPECT_EQ(list->ListIndex(), -1);
    // The tree as it shows: root, open folder highlighted, subfolders.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("c:\\"), QStringLiteral("work"),
                                   QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(HighlightedRow(), QStringLiteral("work"));
}

TEST_F(DirListTest, TheRootHasNoParent) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\")));
    EXPECT_EQ(list->List(-1), QStringLiteral("C:\\"));
    EXPECT_EQ(list->List(-2), QString());
    EXPECT_EQ(list->List(0), QStringLiteral("C:\\other"));
    EXPECT_EQ(list->List(1), QStringLiteral("C:\\work"));
    EXPECT_EQ(HighlightedRow(), QStringLiteral("c:\\"));
}

TEST_F(DirListTest, SettingPathRaisesChangeOnceBeforeItReturns) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work\\A")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pathSeenByChange, QStringLiteral("C:\\work\\A"));
    EXPECT_EQ(indexSeenByChange, -1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(DirListTest, ADriveTextOpensThatDrivesCurrentFolder) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    // A letter and colon without a backslash name the current folder of that drive, here D:\data,
    // and not its root.
    ASSERT_TRUE(list->SetPath(QStringLiteral("d:")));
    EXPECT_EQ(list->Path(), QStringLiteral("D:\\data"));
    EXPECT_EQ(list->List(0), QStringLiteral("D:\\data\\x"));
    EXPECT_EQ(changes, 2);
    // Opening folders makes nothing current.
    EXPECT_EQ(fs.CurrentDrive(), 'C');
    EXPECT_EQ(fs.CurrentFolder('C'), "C:\\");
}

TEST_F(DirListTest, AClickHighlightsWithoutOpening) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    changes = 0;
    // Rows count from the root and indexes from the first subfolder. With C:\work open two rows
    // come before the subfolders, so index = row - 2: row 3 is index 1 and row 0 is index -2.
    ClickItem(list->Widget(), 3);  // b
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(list->List(list->ListIndex()), QStringLiteral("C:\\work\\b"));
    EXPECT_EQ(clicks, 1);
    ClickItem(list->Widget(), 0);  // the root
    EXPECT_EQ(list->ListIndex(), -2);
    EXPECT_EQ(list->Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(changes, 0);
}

TEST_F(DirListTest, ADoubleClickOpensAFolder) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    changes = 0;
    DoubleClickItem(list->Widget(), 2);  // A
    EXPECT_EQ(list->Path(), QStringLiteral("C:\\work\\A"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->List(0), QStringLiteral("C:\\work\\A\\deep"));
    EXPECT_EQ(HighlightedRow(), QStringLiteral("A"));
}

TEST_F(DirListTest, EnterOpensTheHighlightedFolderUpOrDown) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work\\A")));
    ClickItem(list->Widget(), 0);  // c:\ from C:\work\A: index -3
    EXPECT_EQ(list->ListIndex(), -3);
    PressKey(list->Widget(), Qt::Key_Return);
    EXPECT_EQ(list->Path(), QStringLiteral("C:\\"));
    ASSERT_TRUE(list->SetListIndex(1));  // C:\work
    PressKey(list->Widget(), Qt::Key_Enter);
    EXPECT_EQ(list->Path(), QStringLiteral("C:\\work"));
    // One change from SetPath and one from each of the two keys, Return and the Enter of the
    // keypad. Moving the highlight adds none.
    EXPECT_EQ(changes, 3);
}

TEST_F(DirListTest, SettingListIndexHighlightsAndRefusesOutOfRange) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    ASSERT_TRUE(list->SetListIndex(2));
    EXPECT_EQ(HighlightedRow(), QStringLiteral("c"));
    // Setting the index from code raises Click just as a mouse click does. The refused values
    // below raise none, so the count ends at 2.
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(list->SetListIndex(-2));
    EXPECT_EQ(HighlightedRow(), QStringLiteral("c:\\"));
    for (int bad : {3, -3, 100}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(list->SetListIndex(bad));
        EXPECT_EQ(list->ListIndex(), -2);
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(DirListTest, AFolderThatCannotBeOpenedLeavesTheListAsItWas) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    ASSERT_TRUE(list->SetListIndex(1));
    changes = 0;
    clicks = 0;
    // Taken after the highlight is set, so each failing path can be compared with the same rows,
    // path and index. A failure must not leave the list half changed.
    const QStringList rows = Rows();
    struct Bad {
        const char* name;
        const char* path;
    };
    for (const Bad& bad :
         {Bad{"missing folder", "C:\\work\\none"}, Bad{"a file", "C:\\work\\file.dxf"},
          Bad{"a drive the table lacks", "Q:\\"}, Bad{"the empty text", ""},
          Bad{"above the root", "C:\\..\\.."}}) {
        SCOPED_TRACE(bad.name);
        EXPECT_FALSE(list->SetPath(QString::fromUtf8(bad.path)).ok());
        EXPECT_EQ(list->Path(), QStringLiteral("C:\\work"));
        EXPECT_EQ(list->ListIndex(), 1);
        EXPECT_EQ(Rows(), rows);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(DirListTest, AUsersOpeningThatFailsLeavesTheListAsItWas) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    // The row for c is still shown, because the list does not watch the disk.
    std::filesystem::remove_all(Native("C:\\work\\c"));
    changes = 0;
    DoubleClickItem(list->Widget(), 4);  // c, gone from the disk
    EXPECT_EQ(list->Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(changes, 0);
}

TEST_F(DirListTest, RefreshReadsTheFoldersAgain) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    ASSERT_TRUE(list->SetListIndex(0));
    MakeFolder("C:\\work\\B2");
    EXPECT_EQ(list->ListCount(), 3) << "read once, when opened";
    changes = 0;
    ASSERT_TRUE(list->Refresh());
    EXPECT_EQ(list->ListCount(), 4);
    // Names sort without regard to case: A, b, B2, c. Sorting by character code would put B2 at
    // index 1, before b.
    EXPECT_EQ(list->List(2), QStringLiteral("C:\\work\\B2"));
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 0);

    std::filesystem::remove_all(Native("C:\\work"));
    // The open folder itself is gone. The failed reading keeps the old path and the four rows.
    EXPECT_FALSE(list->Refresh().ok());
    EXPECT_EQ(list->Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(list->ListCount(), 4);
}

TEST_F(DirListTest, SettingTheOpenFolderAgainReadsItWithoutChange) {
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    ASSERT_TRUE(list->SetListIndex(2));
    MakeFolder("C:\\work\\d");
    changes = 0;
    // Setting the same path works like Refresh: the new folder d appears and the highlight returns
    // to the open folder, but Change is not raised since the path is the same.
    ASSERT_TRUE(list->SetPath(QStringLiteral("C:\\work")));
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace tolvaner::ui::testing
