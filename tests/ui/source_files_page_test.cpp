// The source files page in the real window on temporary drives C: and D:: the
// chain from drive to folder to file list, the name patterns, selecting all
// and none, and drives and folders that cannot be opened.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/source_files_page.h"

namespace tolvaner::ui::testing {
namespace {

constexpr int kAllFiles = 0;  // "*.*"
constexpr int kDxfFiles = 1;  // "*.dxf"

QStringList Names(const toolkit::FileList& files) {
    QStringList names;
    for (int i = 0; i < files.ListCount(); ++i) names.append(files.List(i));
    return names;
}

// "a.dxf[x] b.dxf": every entry, the selected ones marked.
QString Entries(const toolkit::FileList& files) {
    QStringList entries;
    for (int i = 0; i < files.ListCount(); ++i) {
        entries.append(files.List(i) + (files.Selected(i) ? QStringLiteral("[x]") : QString()));
    }
    return entries.join(QLatin1Char(' '));
}

// The first row of a directory list, from the top, that reads `text`; -1
// when none does.
int TopRowOf(QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text) return row;
    }
    return -1;
}

// C: current on C:\work, D: current on D:\data; page 2 in front.
class SourceFilesPageTest : public WindowFixture {
protected:
    void SetUp() override {
        for (const char* file :
             {"C:\\work\\a.dxf", "C:\\work\\B.DXF", "C:\\work\\c.Dxf", "C:\\work\\d.txt",
              "C:\\work\\noext", "C:\\work\\e.dxf.bak", "C:\\work\\sub\\s.dxf",
              "C:\\work\\sub\\t.jww", "D:\\data\\d1.dxf", "D:\\data\\d2.jww", "D:\\data\\D3.DXF"}) {
            MakeFile(file);
        }
        MakeFolder("C:\\work\\folder.dxf");  // a folder: never a file list entry
        MakeFolder("C:\\work\\sub\\inner");
        ASSERT_TRUE(fs.SetCurrentDirectory("C:\\work"));
        ASSERT_TRUE(fs.SetCurrentDirectory("D:\\data"));
        OpenWindow();
        ClickTab(2);
        page.emplace(Controls(*window).sourceFilesPage);
        ASSERT_EQ(page->lstSosDir.Path(), QStringLiteral("C:\\work"));
    }

    void ChoosePattern(int index) { ClickItem(page->lstSosFilePatern.Widget(), index); }
    // The user steps the drive list to the next or previous drive.
    void ChooseNextDrive() { PressKey(page->lstSosDrv.Widget(), Qt::Key_Down); }
    void ChoosePreviousDrive() { PressKey(page->lstSosDrv.Widget(), Qt::Key_Up); }
    // The user double-clicks a folder of the directory list by its row text.
    void OpenFolder(const QString& text) {
        QListWidget* list = page->lstSosDir.Widget();
        const int row = TopRowOf(list, text);
        ASSERT_GE(row, 0) << text.toStdString();
        DoubleClickItem(list, row);
    }

    // Everything the page shows, in one line to compare.
    std::string Shown() const {
        return QStringList{
            QStringLiteral("drive ") + page->lstSosDrv.Drive(),
            QStringLiteral("folder ") + page->lstSosDir.Path(),
            QStringLiteral("files of ") + page->lstSosFile.Path(),
            QStringLiteral("pattern ") + page->lstSosFile.Pattern(),
            QStringLiteral("highlighted ") + QString::number(page->lstSosFilePatern.ListIndex()),
            QStringLiteral("entries ") + Entries(page->lstSosFile)}
            .join(QStringLiteral(", "))
            .toStdString();
    }

    std::optional<SourceFilesPageTestPeer> page;  // once the window is open
};

TEST_F(SourceFilesPageTest, AtStartTheListsShowTheCurrentFolderAndItsDrawings) {
    EXPECT_EQ(page->lstSosDrv.Drive(), QStringLiteral("c:"));
    EXPECT_EQ(page->lstSosFile.Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(page->lstSosFilePatern.ListIndex(), -1);
    EXPECT_EQ(
        Names(page->lstSosFile),
        (QStringList{QStringLiteral("a.dxf"), QStringLiteral("B.DXF"), QStringLiteral("c.Dxf")}));
}

TEST_F(SourceFilesPageTest, ChoosingADriveMovesBothListsToItsCurrentFolderAndKeepsThePattern) {
    ChoosePattern(kAllFiles);
    OpenFolder(QStringLiteral("sub"));  // C:\work\sub, which is not C:'s current folder
    ASSERT_EQ(page->lstSosFile.Path(), QStringLiteral("C:\\work\\sub"));

    ChooseNextDrive();
    EXPECT_EQ(page->lstSosDrv.Drive(), QStringLiteral("d:"));
    EXPECT_EQ(page->lstSosDir.Path(), QStringLiteral("D:\\data"));
    EXPECT_EQ(page->lstSosFile.Path(), QStringLiteral("D:\\data"));
    EXPECT_EQ(page->lstSosFile.Pattern(), QStringLiteral("*.*"));
    EXPECT_EQ(page->lstSosFilePatern.ListIndex(), kAllFiles);
    EXPECT_EQ(Names(page->lstSosFile),
              (QStringList{QStringLiteral("d1.dxf"), QStringLiteral("d2.jww"),
                           QStringLiteral("D3.DXF")}));

    // Back on C: the lists open C:'s current folder, not the one left there.
    ChoosePreviousDrive();
    EXPECT_EQ(page->lstSosDir.Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(page->lstSosFile.Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(page->lstSosFile.Pattern(), QStringLiteral("*.*"));

    // Setting the drive from code (as the settings do) runs the same chain.
    ASSERT_TRUE(page->lstSosDrv.SetDrive(QStringLiteral("D:")));
    EXPECT_EQ(page->lstSosFile.Path(), QStringLiteral("D:\\data"));
    // Choosing a drive makes nothing current.
    EXPECT_EQ(fs.CurrentDrive(), 'C');
    EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(SourceFilesPageTest, OpeningAFolderMovesTheFileListAndKeepsThePattern) {
    ChoosePattern(kAllFiles);
    OpenFolder(QStringLiteral("sub"));
    EXPECT_EQ(page->lstSosFile.Path(), QStringLiteral("C:\\work\\sub"));
    EXPECT_EQ(page->lstSosFile.Pattern(), QStringLiteral("*.*"));
    EXPECT_EQ(Names(page->lstSosFile),
              (QStringList{QStringLiteral("s.dxf"), QStringLiteral("t.jww")}));

    // Up again with Enter on the parent, with the other pattern.
    ChoosePattern(kDxfFiles);
    QListWidget* list = page->lstSosDir.Widget();
    ClickItem(list, TopRowOf(list, QStringLiteral("work")));
    PressKey(list, Qt::Key_Return);
    EXPECT_EQ(page->lstSosDir.Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(page->lstSosFile.Path(), QStringLiteral("C:\\work"));
    EXPECT_EQ(page->lstSosFile.Pattern(), QStringLiteral("*.dxf"));
    EXPECT_EQ(
        Names(page->lstSosFile),
        (QStringList{QStringLiteral("a.dxf"), QStringLiteral("B.DXF"), QStringLiteral("c.Dxf")}));

    // Any setting of the folder from code moves the file list too.
    ASSERT_TRUE(page->lstSosDir.SetPath(QStringLiteral("C:\\work\\sub")));
    EXPECT_EQ(Names(page->lstSosFile), (QStringList{QStringLiteral("s.dxf")}));
}

TEST_F(SourceFilesPageTest, ThePatternListSetsTheFileListsPattern) {
    const QStringList allFiles = {QStringLiteral("a.dxf"),     QStringLiteral("B.DXF"),
                                  QStringLiteral("c.Dxf"),     QStringLiteral("d.txt"),
                                  QStringLiteral("e.dxf.bak"), QStringLiteral("noext")};
    const QStringList drawings = {QStringLiteral("a.dxf"), QStringLiteral("B.DXF"),
                                  QStringLiteral("c.Dxf")};
    struct Case {
        const char* name;
        std::function<void()> steps;
        int highlighted;
        const char* pattern;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"ChosenAllFiles", [this] { ChoosePattern(kAllFiles); }, kAllFiles, "*.*", allFiles},
        {"ChosenDrawings",
         [this] {
             ChoosePattern(kAllFiles);
             ChoosePattern(kDxfFiles);
         },
         kDxfFiles, "*.dxf", drawings},
        {"RestoredAllFiles", [this] { ASSERT_TRUE(page->lstSosFilePatern.SetListIndex(0)); },
         kAllFiles, "*.*", allFiles},
        // A saved index of -1: nothing was ever chosen.
        {"RestoredNone", [this] { ASSERT_TRUE(page->lstSosFilePatern.SetListIndex(-1)); }, -1,
         "*.dxf", drawings},
        {"NoneAfterAllFiles",
         [this] {
             ChoosePattern(kAllFiles);
             ASSERT_TRUE(page->lstSosFilePatern.SetListIndex(-1));
         },
         -1, "*.dxf", drawings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the page as the window opened it.
        ASSERT_TRUE(page->lstSosFilePatern.SetListIndex(-1));
        ASSERT_EQ(page->lstSosFile.Pattern(), QStringLiteral("*.dxf"));
        c.steps();
        EXPECT_EQ(page->lstSosFilePatern.ListIndex(), c.highlighted);
        EXPECT_EQ(page->lstSosFile.Pattern(), QString::fromLatin1(c.pattern));
        EXPECT_EQ(Names(page->lstSosFile), c.names);
        EXPECT_EQ(page->lstSosFile.Path(), QStringLiteral("C:\\work"));
    }
    EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(SourceFilesPageTest, SelectAllAndNoneActOnEveryEntry) {
    struct Case {
        const char* name;
        const char* folder;
        int pattern;
        QString all;  // the entries after "全選択"
        QString none;
    };
    for (const Case& c : {
             Case{"EveryExtension", "C:\\work", kAllFiles,
                  QStringLiteral("a.dxf[x] B.DXF[x] c.Dxf[x] d.txt[x] e.dxf.bak[x] noext[x]"),
                  QStringLiteral("a.dxf B.DXF c.Dxf d.txt e.dxf.bak noext")},
             Case{"Drawings", "C:\\work", kDxfFiles, QStringLiteral("a.dxf[x] B.DXF[x] c.Dxf[x]"),
                  QStringLiteral("a.dxf B.DXF c.Dxf")},
             // Only a folder and no drawing: the list is empty.
             Case{"Empty", "C:\\work\\sub\\inner", kDxfFiles, QString(), QString()},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(page->lstSosDir.SetPath(QString::fromLatin1(c.folder)));
        ChoosePattern(c.pattern);
        // One entry the user chose beforehand stays chosen; the rest join it.
        if (page->lstSosFile.ListCount() > 1) ClickItem(page->lstSosFile.Widget(), 1);
        Click(page->cmdAllFile);
        EXPECT_EQ(Entries(page->lstSosFile), c.all);
        Click(page->cmdAllFile);
        EXPECT_EQ(Entries(page->lstSosFile), c.all);
        Click(page->cmdNofile);
        EXPECT_EQ(Entries(page->lstSosFile), c.none);
        Click(page->cmdNofile);
        EXPECT_EQ(Entries(page->lstSosFile), c.none);
        EXPECT_EQ(page->lstSosFile.Path(), QString::fromLatin1(c.folder));
    }
    EXPECT_TRUE(dialogs.Records().empty());
}

// A drive or folder that cannot be opened changes nothing that the page
// shows: the lists stay on their folder, the drive list on its drive, the
// pattern and the selection as they were, and no message appears.
enum class Gesture { ChooseNextDrive, SetDriveD, OpenInner, ChooseAllFiles };

struct FailureCase {
    const char* name;
    const char* removed;  // what disappears once the page is set up
    Gesture gesture;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SourceFilesPageFailureTest : public SourceFilesPageTest,
                                   public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SourceFilesPageFailureTest, LeavesThePageAsItWas) {
    // On a folder that is not C:'s current one, with a pattern chosen and a
    // file selected, so that anything moved or listed afresh shows.
    ChoosePattern(kDxfFiles);
    OpenFolder(QStringLiteral("sub"));
    ClickItem(page->lstSosFile.Widget(), 0);
    const std::string before = Shown();
    ASSERT_EQ(before,
              "drive c:, folder C:\\work\\sub, files of C:\\work\\sub, pattern *.dxf, "
              "highlighted 1, entries s.dxf[x]");

    std::filesystem::remove_all(Native(GetParam().removed));
    ASSERT_FALSE(std::filesystem::exists(Native(GetParam().removed)));
    switch (GetParam().gesture) {
        case Gesture::ChooseNextDrive:
            ChooseNextDrive();
            break;
        case Gesture::SetDriveD:
            // As the settings do; the drive list refuses a drive it cannot
            // read, and a folder of it that cannot be opened fails later.
            static_cast<void>(page->lstSosDrv.SetDrive(QStringLiteral("d:")));
            break;
        case Gesture::OpenInner:
            OpenFolder(QStringLiteral("inner"));
            break;
        case Gesture::ChooseAllFiles:
            ChoosePattern(kAllFiles);
            break;
    }
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(dialogs.Records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    SourceFilesPage, SourceFilesPageFailureTest,
    ::testing::Values(
        FailureCase{"ChosenDriveWithoutMedium", "D:\\", Gesture::ChooseNextDrive},
        FailureCase{"ChosenDrivesCurrentFolderGone", "D:\\data", Gesture::ChooseNextDrive},
        FailureCase{"DriveWithoutMediumFromCode", "D:\\", Gesture::SetDriveD},
        FailureCase{"DrivesCurrentFolderGoneFromCode", "D:\\data", Gesture::SetDriveD},
        FailureCase{"OpenedFolderGone", "C:\\work\\sub\\inner", Gesture::OpenInner},
        FailureCase{"PatternInAFolderGone", "C:\\work\\sub", Gesture::ChooseAllFiles}),
    [](const ::testing::TestParamInfo<FailureCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace tolvaner::ui::testing
