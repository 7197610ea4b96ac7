// The drive rules on real Windows drive letters: a second drive, made for the
// tests and named by TOLVANER_TEST_DRIVE (scripts/test-windows.sh maps T: to a
// temporary folder of the wine prefix), beside the drive the process runs on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "platform/windows_path.h"

#ifdef _WIN32

namespace tolvaner::platform {
namespace {

namespace fs = std::filesystem;

// A folder of its own on the second drive for each test, removed afterwards.
class SecondDrive : public testing::Test {
protected:
    // gtest skips the test body when this stops early, by the skip or a failed assertion, but it
    // still runs TearDown.
    void SetUp() override {
        // Only the first character counts, so "T" and "T:" name the same drive. An empty value
        // makes drive[0] the terminating zero, which is still valid to read.
        const char* drive = std::getenv("TOLVANER_TEST_DRIVE");
        if (drive == nullptr || DriveLetterOf(drive[0]) == 0) {
            GTEST_SKIP() << "TOLVANER_TEST_DRIVE names no drive; scripts/test-windows.sh makes "
                            "one (T:) in its wine prefix";
        }
        letter_ = DriveLetterOf(drive[0]);
        const DriveTable drives = DriveTable::System();  // Find points into it
        const DriveEntry* entry = drives.Find(letter_);
        ASSERT_NE(entry, nullptr) << "drive " << letter_ << ": is not among the system's drives";

        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string("tolvaner-") + test->name();
        native_ = entry->root / name_;
        std::error_code error;
        // An aborted run can leave this folder behind. create_directory returns false for a folder
        // that already exists, even with no error set, so the assertion below needs the old one
        // gone.
        fs::remove_all(native_, error);
        ASSERT_TRUE(fs::create_directory(native_, error)) << error.message();
        folder_ = std::string(1, letter_) + ":\\" + name_;
    }

    void TearDown() override {
        // native_ stays empty when SetUp stopped before naming the folder. Without this return,
        // the path below would be a bare "locked.dxf" in the process's current directory.
        if (native_.empty()) return;
        std::error_code error;
        // Windows can refuse to delete a read-only file, so the write bit comes back before the
        // folder is removed. In tests that made no such file the call fails, and its error is
        // dropped.
        fs::permissions(native_ / "locked.dxf", fs::perms::owner_write, fs::perm_options::add,
                        error);
        fs::remove_all(native_, error);
    }

    // Reads the disk through std::filesystem, not through the FileSystem under test, so a stray or
    // misnamed file shows up. The iteration order is unspecified: a test expecting more than one
    // name would have to sort first.
    std::vector<std::string> NativeNames() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(native_)) {
            // In C++20 u8string holds char8_t, which does not convert to std::string, hence the
            // copy by iterators below.
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        return names;
    }

    char letter_ = 0;
    std::string name_;
    fs::path native_;     // the folder as the machine names it
    std::string folder_;  // the folder as the program names it: "T:\tolvaner-..."
};

// The current drive and the current folder of each drive are separate state. The first half
// changes only the folder of the second drive, the second half only the current drive.
TEST_F(SecondDrive, KeepsItsOwnCurrentFolder) {
    FileSystem files(DriveTable::System());
    const char startDrive = files.CurrentDrive();
    // On a single drive the two kinds of state could not be told apart, and the checks below would
    // prove nothing.
    ASSERT_NE(startDrive, letter_)
        << "the tests are started from another drive than " << letter_ << ":";
    const std::string startFolder = files.CurrentFolder(startDrive);
    const std::string drive(1, letter_);

    ASSERT_TRUE(files.SetCurrentDirectory(folder_).ok());
    EXPECT_EQ(files.CurrentDrive(), startDrive) << "chdir to another drive keeps the drive";
    EXPECT_EQ(files.CurrentFolder(letter_), folder_);
    EXPECT_EQ(files.CurrentFolder(startDrive), startFolder);
    // With no backslash after the colon, the name is relative to that drive's own current folder,
    // although another drive is current.
    EXPECT_EQ(files.FullPath(drive + ":a.dxf"), folder_ + "\\a.dxf");

    ASSERT_TRUE(files.SetCurrentDrive(letter_).ok());
    EXPECT_EQ(files.CurrentDrive(), letter_);
    EXPECT_EQ(files.FullPath("a.dxf"), folder_ + "\\a.dxf");
    // A leading backslash takes only the drive from the current state: with T: current, "\x"
    // becomes "T:\x", without folder_.
    EXPECT_EQ(files.FullPath("\\x"), drive + ":\\x");
}

TEST_F(SecondDrive, FilesWithJapaneseNamesGoThroughTheWideApi) {
    FileSystem files(DriveTable::System());
    // 図面.DXF: the name must reach the disk as these characters, whatever the
    // ANSI code page of the process is.
    const std::string name = "\xE5\x9B\xB3\xE9\x9D\xA2.DXF";
    const std::string path = folder_ + "\\" + name;
    // The CR LF pairs would come back altered if just one of writing and reading translated line
    // ends.
    const std::string content = "  0\r\nEOF\r\n";

    ASSERT_TRUE(files.ReplaceFile(path, content).ok());
    EXPECT_EQ(NativeNames(), std::vector<std::string>{name});
    EXPECT_TRUE(fs::exists(native_ / fs::path(u8"\u56F3\u9762.DXF")));

    std::string read;
    ASSERT_TRUE(files.ReadFile(path, read).ok());
    EXPECT_EQ(read, content);
    EXPECT_TRUE(files.CanOpenForReading(path));

    // The pattern is in lower case and the extension on disk in upper case, so the match must
    // ignore case.
    const auto listed = files.ListFiles(folder_, "*.dxf");
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed.value, std::vector<std::string>{name});

    EXPECT_EQ(files.NativePath(path), native_ / fs::path(u8"\u56F3\u9762.DXF"));
    EXPECT_EQ(files.FromNativePath(native_ / fs::path(u8"\u56F3\u9762.DXF")), path);
}

TEST_F(SecondDrive, ReplacingKeepsNoTemporaryFile) {
    FileSystem files(DriveTable::System());
    const std::string path = folder_ + "\\a.dxf";
    ASSERT_TRUE(files.ReplaceFile(path, "old").ok());
    // The first call creates the file; this one has to go over an existing file, which is the case
    // under test.
    ASSERT_TRUE(files.ReplaceFile(path, "new content").ok());

    std::string read;
    ASSERT_TRUE(files.ReadFile(path, read).ok());
    EXPECT_EQ(read, "new content");
    EXPECT_EQ(NativeNames(), std::vector<std::string>{"a.dxf"});
}

TEST_F(SecondDrive, RefusesAReadOnlyFile) {
    FileSystem files(DriveTable::System());
    const std::string path = folder_ + "\\locked.dxf";
    ASSERT_TRUE(files.ReplaceFile(path, "old").ok());
    // Taking the write bit away sets FILE_ATTRIBUTE_READONLY, which the
    // replace must honour itself: a rename over the file would not.
    fs::permissions(native_ / "locked.dxf", fs::perms::owner_write, fs::perm_options::remove);

    EXPECT_EQ(files.ReplaceFile(path, "new").error, FsError::ReadOnly);
    std::string read;
    // Read-only must still allow reading. The old content and the single name show that the
    // refused call left neither a partial write nor a second file.
    ASSERT_TRUE(files.ReadFile(path, read).ok());
    EXPECT_EQ(read, "old");
    EXPECT_EQ(NativeNames(), std::vector<std::string>{"locked.dxf"});
}

// The steps build on each other: the two files make the first removal fail with NotEmpty, and
// deleting them lets the later one succeed.
TEST_F(SecondDrive, FolderCommands) {
    FileSystem files(DriveTable::System());
    const std::string sub = folder_ + "\\sub";
    ASSERT_TRUE(files.MakeDirectory(sub).ok());
    EXPECT_TRUE(files.IsFolder(sub));
    EXPECT_EQ(files.MakeDirectory(sub).error, FsError::AlreadyExists);
    ASSERT_TRUE(files.ReplaceFile(sub + "\\a.dxf", "x").ok());
    ASSERT_TRUE(files.ReplaceFile(sub + "\\b.txt", "x").ok());

    EXPECT_EQ(files.RemoveDirectory(sub).error, FsError::NotEmpty);
    EXPECT_EQ(files.RemoveDirectory(sub + "\\a.dxf").error, FsError::NotAFolder);
    EXPECT_EQ(files.ListFiles(sub + "\\a.dxf", "*.*").status.error, FsError::NotAFolder);
    // The 0 is no count of deleted files: two were there, and the next line finds both gone.
    EXPECT_EQ(files.DeleteMatchingFiles(sub + "\\*.*"), 0);
    EXPECT_TRUE(fs::is_empty(native_ / "sub"));
    EXPECT_TRUE(files.RemoveDirectory(sub).ok());
    EXPECT_FALSE(files.IsFolder(sub));
    EXPECT_EQ(files.ListSubfolders(sub).status.error, FsError::NotFound);
}

TEST_F(SecondDrive, AFolderIsNoFileToRead) {
    FileSystem files(DriveTable::System());
    std::string read;
    EXPECT_FALSE(files.CanOpenForReading(folder_));
    EXPECT_FALSE(files.ReadFile(folder_, read).ok());
    EXPECT_FALSE(files.ReplaceFile(folder_, "x").ok());
    // Shows that the refused ReplaceFile did not put a file in the folder's place.
    EXPECT_TRUE(files.IsFolder(folder_));
}

}  // namespace
}  // namespace tolvaner::platform

#else

// A plain TEST may use the fixture's name because the class is not compiled in this branch; gtest
// does not allow TEST and TEST_F under one suite name.
TEST(SecondDrive, NeedsWindows) {
    GTEST_SKIP() << "drive letters other than the drive table's own exist only on Windows";
}

#endif
