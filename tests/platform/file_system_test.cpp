// FileSystem on two temporary drives: current drive and folders, resolving,
// listing, making and removing folders, deleting by pattern, reading.

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/native_fs.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::platform {
namespace {

namespace fs = std::filesystem;
using support::TempDrives;

// Each test gets its own pair of temporary drives and a FileSystem built on their table. The order
// of the two members matters: files is initialised from drives.table(), so drives has to be
// declared, and so constructed, first.
class FileSystemTest : public ::testing::Test {
protected:
    TempDrives drives;
    FileSystem files{drives.table()};

    // C and D give the native path of a file under a drive's root. The tests prepare and check the
    // disk through these and std::filesystem, so that a mistake in the drive mapping cannot hide
    // itself on both sides of a comparison.
    fs::path C(const fs::path& relative) const { return drives.root('C') / relative; }
    fs::path D(const fs::path& relative) const { return drives.root('D') / relative; }
};

TEST_F(FileSystemTest, StartsOnRootOfFirstDrive) {
    EXPECT_EQ(files.CurrentDrive(), 'C');
    EXPECT_EQ(files.CurrentFolder('C'), "C:\\");
    // A drive letter is taken in either case. A drive that is not in the table has no folder and
    // gives an empty text, not a root.
    EXPECT_EQ(files.CurrentFolder('d'), "D:\\");
    EXPECT_EQ(files.CurrentFolder('E'), "");
}

TEST(FileSystemStart, TakesDriveAndFolderFromWorkingDirectory) {
    const fs::path cwd = native::CurrentWorkingDirectory();
    ASSERT_FALSE(cwd.empty());
    // In the root, parent_path() is the root itself, so D: and E: would stand for the same folder
    // and there would be no longer root to choose.
    if (cwd == cwd.root_path())
        GTEST_SKIP() << "the working directory is the root; no folder to map";
    TempDrives drives;
    // D: on the machine's root ("/", "C:\\"), E: on the parent of the working
    // directory: the longer root wins.
    DriveTable table = drives.table();
    // With a working directory of /home/u/build, D: stands for / and E: for /home/u. Both contain
    // it, E: is the closer one, and the start is E:\build.
    table.Add('D', cwd.root_path()).Add('E', cwd.parent_path());
    FileSystem files(table);
    EXPECT_EQ(files.CurrentDrive(), 'E');
    EXPECT_EQ(files.CurrentFolder('E'), "E:\\" + cwd.filename().string());
    // Drives that were not chosen start on their root, even D:, which also contains the working
    // directory.
    EXPECT_EQ(files.CurrentFolder('C'), "C:\\");
    EXPECT_EQ(files.CurrentFolder('D'), "D:\\");

    // Now D: is the only added drive, so the working directory may lie several folders below its
    // root. Mapping the folder back to a native path checks all levels without spelling them out.
    FileSystem onSlash(DriveTable(drives.table()).Add('D', cwd.root_path()));
    EXPECT_EQ(onSlash.CurrentDrive(), 'D');
    EXPECT_EQ(onSlash.NativePath(onSlash.CurrentFolder('D')), cwd);
}

TEST_F(FileSystemTest, RelativePathsUseTheCurrentFolderOfTheirDrive) {
    fs::create_directories(C("work/cad"));
    fs::create_directories(D("data"));
    // Both drives get a folder of their own, while C: stays the current drive. That is why a name
    // without a drive letter lands in C:\work\cad below, and one after D: in D:\data.
    ASSERT_TRUE(files.SetCurrentDirectory("C:\\work\\cad"));
    ASSERT_TRUE(files.SetCurrentDirectory("D:\\data"));

    EXPECT_EQ(files.FullPath("a.dxf"), "C:\\work\\cad\\a.dxf");
    EXPECT_EQ(files.FullPath("D:a.dxf"), "D:\\data\\a.dxf");
    // A bare drive letter means that drive's current folder, not its root. A leading backslash,
    // two lines on, means the root of the current drive.
    EXPECT_EQ(files.FullPath("D:"), "D:\\data");
    EXPECT_EQ(files.FullPath("..\\x"), "C:\\work\\x");
    EXPECT_EQ(files.FullPath("\\x"), "C:\\x");
    EXPECT_EQ(files.NativePath("D:a.dxf"), D("data") / "a.dxf");
    // Doubled and trailing separators add no empty names to the native path.
    EXPECT_EQ(files.NativePath("a\\\\b\\"), C("work/cad") / "a" / "b");
}

TEST_F(FileSystemTest, UnknownDriveDoesNotResolve) {
    EXPECT_EQ(files.FullPath("E:\\a"), std::nullopt);
    EXPECT_EQ(files.NativePath("E:a"), std::nullopt);
    // A drive missing from the table is an invalid path, which differs from a drive whose folder
    // is missing on the disk (NotFound, in SetCurrentDriveNeedsAReadableRoot).
    EXPECT_EQ(files.SetCurrentDrive('E').error, FsError::InvalidPath);
    EXPECT_EQ(files.SetCurrentDirectory("E:\\").error, FsError::InvalidPath);
    EXPECT_EQ(files.MakeDirectory("E:\\x").error, FsError::InvalidPath);
    EXPECT_FALSE(files.CanOpenForReading("E:\\a.dxf"));
}

TEST_F(FileSystemTest, FolderOnAnotherDriveLeavesCurrentDriveAlone) {
    fs::create_directories(D("x/y"));
    // Setting a folder on D: only records it for D:. Names without a drive letter keep resolving
    // on C: until SetCurrentDrive is called.
    ASSERT_TRUE(files.SetCurrentDirectory("D:\\x\\y"));
    EXPECT_EQ(files.CurrentDrive(), 'C');
    EXPECT_EQ(files.CurrentFolder('C'), "C:\\");
    EXPECT_EQ(files.CurrentFolder('D'), "D:\\x\\y");
    EXPECT_EQ(files.FullPath("a"), "C:\\a");

    ASSERT_TRUE(files.SetCurrentDrive('d'));
    EXPECT_EQ(files.CurrentDrive(), 'D');
    EXPECT_EQ(files.FullPath("a"), "D:\\x\\y\\a");
    // Relative to the current folder of the new current drive.
    ASSERT_TRUE(files.SetCurrentDirectory(".."));
    EXPECT_EQ(files.CurrentFolder('D'), "D:\\x");
}

TEST_F(FileSystemTest, SetCurrentDirectoryNeedsAnExistingFolder) {
    TempDrives::WriteBytes(C("file.dxf"), "x");
    EXPECT_EQ(files.SetCurrentDirectory("C:\\missing").error, FsError::NotFound);
    EXPECT_EQ(files.SetCurrentDirectory("C:\\file.dxf").error, FsError::NotAFolder);
    // A wildcard is refused as a name, before the question of whether such a folder exists: the
    // error is InvalidPath, not NotFound.
    EXPECT_EQ(files.SetCurrentDirectory("C:\\a*").error, FsError::InvalidPath);
    // None of the three failed calls may have moved the current folder.
    EXPECT_EQ(files.CurrentFolder('C'), "C:\\");
}

TEST_F(FileSystemTest, SetCurrentDriveNeedsAReadableRoot) {
    DriveTable table = drives.table();
    // E: is in the table, but its folder was never made. The drive is therefore known and the
    // error is NotFound; the current drive must stay as it was.
    table.Add('E', drives.base() / "no-such-folder");
    FileSystem withMissing(table);
    EXPECT_EQ(withMissing.SetCurrentDrive('E').error, FsError::NotFound);
    EXPECT_EQ(withMissing.CurrentDrive(), 'C');
}

TEST_F(FileSystemTest, FromNativePathMapsOntoTheDrives) {
    EXPECT_EQ(files.FromNativePath(D("a/b.dxf")), "D:\\a\\b.dxf");
    EXPECT_EQ(files.FromNativePath(drives.root('C')), "C:\\");
    // The dots are resolved in the text alone: none of these folders exists on the disk, and
    // a/../b/./c still becomes b\c.
    EXPECT_EQ(files.FromNativePath(C("a/../b/./c")), "C:\\b\\c");
    EXPECT_EQ(files.FromNativePath(drives.base()), std::nullopt);
    EXPECT_EQ(files.FromNativePath("relative/path"), std::nullopt);
    EXPECT_EQ(files.FromNativePath(C("a:b")), std::nullopt);  // no Windows name
#ifndef _WIN32
    EXPECT_EQ(files.FromNativePath(C("a\\b")), std::nullopt);  // on Windows, two names
#endif
    // Windows drops a dot at the end of a name, so this one could not lead back to the same file.
    EXPECT_EQ(files.FromNativePath(C("name.")), std::nullopt);
}

TEST_F(FileSystemTest, ListsSubfoldersAndMatchingFilesSorted) {
    fs::create_directories(C("dir/Beta"));
    fs::create_directories(C("dir/alpha"));
    fs::create_directories(C("dir/plan.dxf"));  // a folder, never a file
    // The mixed case of the names shows two things at once: *.dxf also matches .DXF, and the
    // sorting ignores case. By bytes, Beta would come before alpha.
    TempDrives::WriteBytes(C("dir/b.DXF"), "");
    TempDrives::WriteBytes(C("dir/A.dxf"), "");
    TempDrives::WriteBytes(C("dir/c.dxf.bak"), "");
    TempDrives::WriteBytes(C("dir/notes"), "");
    std::error_code error;
    // A link is listed as what it points to: this one among the subfolders, link.dxf among the
    // files.
    fs::create_symlink(C("dir/alpha"), C("dir/link-to-folder"), error);
    if (error) GTEST_SKIP() << "cannot make a symbolic link here: " << error.message();
    // No error code is passed here, so a failure throws. The call above has already shown that
    // links can be made.
    fs::create_symlink(C("dir/A.dxf"), C("dir/link.dxf"));

    const auto folders = files.ListSubfolders("C:\\dir\\");
    ASSERT_TRUE(folders) << Describe(folders.status.error);
    EXPECT_EQ(folders.value,
              (std::vector<std::string>{"alpha", "Beta", "link-to-folder", "plan.dxf"}));

    const auto dxf = files.ListFiles("C:\\\\dir", "*.dxf");
    ASSERT_TRUE(dxf);
    EXPECT_EQ(dxf.value, (std::vector<std::string>{"A.dxf", "b.DXF", "link.dxf"}));

    // As in DOS, *.* also matches a name without a dot, here notes.
    const auto all = files.ListFiles("C:\\dir", "*.*");
    ASSERT_TRUE(all);
    EXPECT_EQ(all.value,
              (std::vector<std::string>{"A.dxf", "b.DXF", "c.dxf.bak", "link.dxf", "notes"}));
}

TEST_F(FileSystemTest, ListingFailsWithTheReason) {
    TempDrives::WriteBytes(C("file"), "");
    EXPECT_EQ(files.ListFiles("C:\\missing", "*.*").status.error, FsError::NotFound);
    EXPECT_EQ(files.ListSubfolders("C:\\file").status.error, FsError::NotAFolder);
    EXPECT_EQ(files.CanOpenFolder("C:\\missing").error, FsError::NotFound);
    EXPECT_TRUE(files.CanOpenFolder("D:"));
    EXPECT_TRUE(files.IsFolder("C:\\"));
    EXPECT_FALSE(files.IsFolder("C:\\file"));
}

TEST_F(FileSystemTest, MakeDirectory) {
    ASSERT_TRUE(files.MakeDirectory("C:\\new"));
    EXPECT_TRUE(fs::is_directory(C("new")));
    EXPECT_EQ(files.MakeDirectory("C:\\new").error, FsError::AlreadyExists);
    // Only the last folder of the path is made; a missing parent is an error and is not created on
    // the way.
    EXPECT_EQ(files.MakeDirectory("C:\\missing\\new").error, FsError::NotFound);
    EXPECT_EQ(files.MakeDirectory("C:\\bad?name").error, FsError::InvalidPath);
    ASSERT_TRUE(files.MakeDirectory("D:rel"));  // on D:'s current folder, its root
    EXPECT_TRUE(fs::is_directory(D("rel")));
}

TEST_F(FileSystemTest, RemoveDirectoryRefusesCurrentFolderOfCurrentDriveOnly) {
    fs::create_directories(C("cur"));
    fs::create_directories(D("other"));
    ASSERT_TRUE(files.SetCurrentDirectory("C:\\cur"));
    ASSERT_TRUE(files.SetCurrentDirectory("D:\\other"));

    EXPECT_EQ(files.RemoveDirectory("C:\\cur").error, FsError::InUse);
    // The path is resolved before it is compared with the current folder, so a detour through ..
    // and a trailing backslash do not get past the check.
    EXPECT_EQ(files.RemoveDirectory("C:\\CUR\\..\\cur\\").error, FsError::InUse);
    EXPECT_EQ(files.RemoveDirectory("C:").error, FsError::InUse);
    EXPECT_TRUE(fs::is_directory(C("cur")));

    // D:'s current folder is not the process's directory: it can go.
    EXPECT_TRUE(files.RemoveDirectory("D:\\other"));
    EXPECT_FALSE(fs::exists(D("other")));
}

TEST_F(FileSystemTest, RemoveDirectoryFailures) {
    fs::create_directories(C("full/sub"));
    TempDrives::WriteBytes(C("file"), "");
    EXPECT_EQ(files.RemoveDirectory("C:\\full").error, FsError::NotEmpty);
    EXPECT_EQ(files.RemoveDirectory("C:\\missing").error, FsError::NotFound);
    EXPECT_EQ(files.RemoveDirectory("C:\\file").error, FsError::NotAFolder);
    // C: is the current drive, so InUse does not apply to D:'s root. A drive's root is refused for
    // its own sake.
    EXPECT_EQ(files.RemoveDirectory("D:\\").error, FsError::AccessDenied);
    EXPECT_TRUE(fs::is_directory(drives.root('D')));
    // Removal is not recursive: full can go only after sub has left it empty.
    EXPECT_TRUE(files.RemoveDirectory("C:\\full\\sub\\"));
    EXPECT_TRUE(files.RemoveDirectory("C:\\full"));
}

TEST_F(FileSystemTest, DeleteMatchingFilesDeletesFilesOnly) {
    TempDrives::WriteBytes(C("dir/a.dxf"), "a");
    TempDrives::WriteBytes(C("dir/B.TXT"), "b");
    TempDrives::WriteBytes(C("dir/noext"), "c");
    fs::create_directories(C("dir/sub"));
    TempDrives::WriteBytes(C("dir/sub/keep.dxf"), "k");
    TempDrives::WriteBytes(C("outside.dxf"), "o");
    std::error_code error;
    fs::create_symlink(C("outside.dxf"), C("dir/link.dxf"), error);
    if (error) GTEST_SKIP() << "cannot make a symbolic link here: " << error.message();
    fs::create_directories(C("elsewhere"));
    TempDrives::WriteBytes(C("elsewhere/x.dxf"), "x");
    // The link to a folder counts as a folder here, so it must survive *.* just as sub does, while
    // link.dxf goes with the files.
    fs::create_symlink(C("elsewhere"), C("dir/linked-folder"));

    // The result is 0 on success and 1 when the folder cannot be found. A pattern that matches
    // nothing is still a success, as the next test shows.
    EXPECT_EQ(files.DeleteMatchingFiles("C:\\dir\\*.*"), 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(C("dir"))) {
        left.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"linked-folder", "sub"}));
    // A link is removed itself, never what it points to.
    EXPECT_TRUE(fs::exists(C("outside.dxf")));
    EXPECT_TRUE(fs::exists(C("elsewhere/x.dxf")));
    EXPECT_TRUE(fs::exists(C("dir/sub/keep.dxf")));
}

TEST_F(FileSystemTest, DeleteMatchingFilesByPatternAndRelativeFolder) {
    TempDrives::WriteBytes(D("w/a.dxf"), "");
    TempDrives::WriteBytes(D("w/b.DXF"), "");
    TempDrives::WriteBytes(D("w/c.txt"), "");
    ASSERT_TRUE(files.SetCurrentDirectory("D:\\w"));
    // The pattern follows D:'s current folder, D:\w, although C: is the current drive.
    EXPECT_EQ(files.DeleteMatchingFiles("D:*.dxf"), 0);
    EXPECT_FALSE(fs::exists(D("w/a.dxf")));
    EXPECT_FALSE(fs::exists(D("w/b.DXF")));
    EXPECT_TRUE(fs::exists(D("w/c.txt")));

    EXPECT_EQ(files.DeleteMatchingFiles("D:\\*.*"), 0);  // the root: holds only folder w
    EXPECT_TRUE(fs::exists(D("w/c.txt")));
    EXPECT_EQ(files.DeleteMatchingFiles("C:\\missing\\*.*"), 1);
    EXPECT_EQ(files.DeleteMatchingFiles("C:\\*.none"), 0);
}

TEST_F(FileSystemTest, CanOpenForReadingMeansAReadableFile) {
    TempDrives::WriteBytes(C("a.dxf"), "x");
    fs::create_directories(C("folder.dxf"));
    std::error_code error;
    // The target gone.dxf is never made. The link's name exists in the folder, yet there is
    // nothing to open behind it.
    fs::create_symlink(C("gone.dxf"), C("dangling.dxf"), error);
    if (error) GTEST_SKIP() << "cannot make a symbolic link here: " << error.message();
    EXPECT_TRUE(files.CanOpenForReading("C:\\a.dxf"));
    EXPECT_TRUE(files.CanOpenForReading("a.dxf"));
    EXPECT_FALSE(files.CanOpenForReading("C:\\folder.dxf"));
    EXPECT_FALSE(files.CanOpenForReading("C:\\missing.dxf"));
    EXPECT_FALSE(files.CanOpenForReading("C:\\dangling.dxf"));
    EXPECT_FALSE(files.CanOpenForReading(""));
}

TEST_F(FileSystemTest, ReadFileGivesTheBytes) {
    std::string bytes = "  0\r\nSECTION\r\n\x81\x40\x00\xFF";
    bytes += std::string(100000, 'x');
    TempDrives::WriteBytes(C("a.dxf"), bytes);
    TempDrives::WriteBytes(C("empty.dxf"), "");

    // The old content shows that a read replaces the string and does not append to it. The empty
    // file below must likewise clear what the first read left.
    std::string out = "old content";
    ASSERT_TRUE(files.ReadFile("C:\\a.dxf", out));
    EXPECT_EQ(out, bytes);
    ASSERT_TRUE(files.ReadFile("C:\\empty.dxf", out));
    EXPECT_EQ(out, "");

    // The limit is inclusive: a file of exactly that many bytes is read, and with one byte less
    // allowed it is TooLarge.
    EXPECT_TRUE(files.ReadFile("C:\\a.dxf", out, bytes.size()));
    EXPECT_EQ(files.ReadFile("C:\\a.dxf", out, bytes.size() - 1).error, FsError::TooLarge);
    EXPECT_EQ(files.ReadFile("C:\\missing.dxf", out).error, FsError::NotFound);
    EXPECT_EQ(files.ReadFile("C:\\", out).error, FsError::IsAFolder);
    EXPECT_EQ(files.ReadFile("Q:\\a.dxf", out).error, FsError::InvalidPath);
}

// A POSIX name is bytes, which need not be UTF-8 ("caf\xE9.dxf", Latin-1
// from an old archive): it is listed as those bytes, and the same bytes read
// and replace the file.
TEST_F(FileSystemTest, NamesThatAreNotUtf8KeepTheirBytes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16 text, never stray bytes";
#else
    // In UTF-8, \xE9 opens a sequence of three bytes, but a dot follows it, so the name cannot be
    // decoded as UTF-8.
    const std::string latin1 = "caf\xE9.dxf";
    TempDrives::WriteBytes(C(fs::path(latin1)), "  0\r\nEOF\r\n");
    const auto listed = files.ListFiles("C:\\", "*.dxf");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed.value, std::vector<std::string>{latin1});
    std::string out;
    ASSERT_TRUE(files.ReadFile("C:\\" + latin1, out));
    EXPECT_EQ(out, "  0\r\nEOF\r\n");
    // The added $ makes this a new name: ReplaceFile also has to work where no file stands yet.
    // The check below finds it by the same raw bytes.
    ASSERT_TRUE(files.ReplaceFile("C:\\$" + latin1, "new"));
    EXPECT_EQ(TempDrives::ReadBytes(C(fs::path("$" + latin1))), "new");
#endif
}

TEST(ReadFileUnknownSize, ReadsFilesWhoseSizeTheSystemDoesNotKnow) {
    // Files under /proc report size 0 but have content.
    if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "no /proc on this system";
    std::string out;
    ASSERT_TRUE(native::ReadWholeFile("/proc/self/status", out, 1 << 20));
    EXPECT_NE(out.find("Name:"), std::string::npos);
    // A comparison with the reported size of 0 would let this file through, so the limit has to
    // hold for the bytes actually read.
    EXPECT_EQ(native::ReadWholeFile("/proc/self/status", out, 8).error, FsError::TooLarge);
}

}  // namespace
}  // namespace tolvaner::platform
