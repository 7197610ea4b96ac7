// The atomic replace: what it keeps, what it refuses, and that a replace that
// cannot finish leaves the destination as it was and no temporary file.

#ifndef _WIN32
#include <sys/mount.h>
#endif
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_memo.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::platform {
namespace {

namespace fs = std::filesystem;
using support::TempDrives;

// Drives ReplaceFile through drive-letter paths, then looks at the host folder behind the drive to
// check the outcome, the bytes and the names left there. The fixture's C() and a "C:\\..." string
// reach the same place from the two sides. NamesIn sorts because a directory iterator promises no
// order, so a case can compare the whole listing with a literal list, where a leftover temporary
// file shows as an extra name. The device cases mount a small tmpfs below the drive's root and are
// skipped when that fails.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::perms PermissionsOf(const fs::path& path) { return fs::status(path).permissions(); }

// A small tmpfs on a folder, unmounted at the end. Needs Linux and the right
// to mount (root with CAP_SYS_ADMIN); `error` says why when it could not be made.
class TmpfsMount {
public:
    // A failed mount does not throw: it leaves `error` filled, and the caller must look at it
    // before writing, or its files land in the ordinary folder underneath. The folder is created
    // first because a mount needs an existing mount point.
    TmpfsMount(const fs::path& folder, const char* options) : folder_(folder) {
        fs::create_directories(folder_);
#ifdef _WIN32
        (void)options;
        error = "a small full or read-only device is made with a tmpfs mount, which is Linux's";
#else
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options) != 0) {
            error = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
#endif
    }
    // Each mount has one owner, since a copy would unmount the same folder a second time.
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    ~TmpfsMount() {
#ifndef _WIN32
        // MNT_DETACH takes the mount out of the tree even while something still holds a file in
        // it, where a plain unmount would fail as busy. The object is a local of the test body, so
        // this runs before the fixture's drives are destroyed.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
#endif
    }

    bool MakeReadOnly() {
#ifdef _WIN32
        return false;
#else
        // A remount changes the flags of the mount already there, so files written before it stay.
        // A read-only mount stops root as well, which permission bits on the folder would not, and
        // mounting needs those rights anyway. On failure errno is left for the caller's message.
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#endif
    }

    std::string error;

private:
    fs::path folder_;
    bool mounted_ = false;
};

class ReplaceFileTest : public ::testing::Test {
protected:
    // Declared before `files`, which is built from this object's table; members are initialised in
    // the order of declaration.
    TempDrives drives;
    FileSystem files{drives.table()};

    fs::path C(const fs::path& relative) const { return drives.root('C') / relative; }
};

TEST_F(ReplaceFileTest, CreatesANewFile) {
    fs::create_directories(C("out"));
    ASSERT_TRUE(files.ReplaceFile("C:\\out\\new.dxf", "  0\r\nEOF\r\n"));
    EXPECT_EQ(TempDrives::ReadBytes(C("out/new.dxf")), "  0\r\nEOF\r\n");
    EXPECT_EQ(NamesIn(C("out")), (std::vector<std::string>{"new.dxf"}));
}

TEST_F(ReplaceFileTest, ReplacesContentAndKeepsPermissions) {
    TempDrives::WriteBytes(C("a.dxf"), std::string(5000, 'o'));
    // Mode 0661 is unlikely to come about by chance: a new file under the common umask 022 has
    // neither group write nor execute for others. The mode is then read back instead of compared
    // with this literal, so the check also holds where the platform stores fewer bits.
    fs::permissions(C("a.dxf"), fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::group_write |
                                    fs::perms::others_exec);
    const fs::perms before = PermissionsOf(C("a.dxf"));

    ASSERT_TRUE(files.ReplaceFile("C:\\a.dxf", "new"));
    EXPECT_EQ(TempDrives::ReadBytes(C("a.dxf")), "new");
    EXPECT_EQ(PermissionsOf(C("a.dxf")), before);
    EXPECT_EQ(NamesIn(drives.root('C')), (std::vector<std::string>{"a.dxf"}));

    // Empty content is a valid replacement and gives a file of zero bytes.
    ASSERT_TRUE(files.ReplaceFile("C:\\a.dxf", ""));
    EXPECT_EQ(fs::file_size(C("a.dxf")), 0u);
}

TEST_F(ReplaceFileTest, ReplacesTheTargetOfASymbolicLink) {
    TempDrives::WriteBytes(C("real/target.dxf"), "old");
    fs::create_directories(C("links"));
    std::error_code error;
    // A relative target counts from the link's own folder, so this leads from links up to
    // real/target.dxf. The second link is absolute and points at the first, so the replace has to
    // follow hop2 to hop1 to target.dxf and put its file in real, leaving both links as they are.
    fs::create_symlink("../real/target.dxf", C("links/hop1.dxf"), error);
    if (error) GTEST_SKIP() << "cannot make a symbolic link here: " << error.message();
    fs::create_symlink(C("links/hop1.dxf"), C("links/hop2.dxf"));

    ASSERT_TRUE(files.ReplaceFile("C:\\links\\hop2.dxf", "new"));
    EXPECT_EQ(TempDrives::ReadBytes(C("real/target.dxf")), "new");
    EXPECT_TRUE(fs::is_symlink(C("links/hop1.dxf")));
    EXPECT_TRUE(fs::is_symlink(C("links/hop2.dxf")));
    EXPECT_EQ(NamesIn(C("real")), (std::vector<std::string>{"target.dxf"}));
    EXPECT_EQ(NamesIn(C("links")), (std::vector<std::string>{"hop1.dxf", "hop2.dxf"}));
}

#ifndef _WIN32
// A run resolves its folders once: a folder link pointed elsewhere meanwhile
// still leads where it led when it was first used, until the memo ends.
TEST_F(ReplaceFileTest, AFolderMemoKeepsEachFolderAsFirstResolvedWhileItLives) {
    fs::create_directories(C("first"));
    fs::create_directories(C("second"));
    std::error_code error;
    fs::create_symlink("first", C("out"), error);
    if (error) GTEST_SKIP() << "cannot make a symbolic link here: " << error.message();
    {
        // The memo is not passed to any call; it takes effect by being alive. The first replace
        // below fixes C:\out as the folder "first".
        const FolderMemo run;
        ASSERT_TRUE(files.ReplaceFile("C:\\out\\a.dxf", "1"));
        // Removes the link only, not the folder it leads to.
        fs::remove(C("out"));
        fs::create_symlink("second", C("out"));
        { const FolderMemo nested; }
        // The nested memo has already ended here, and that must not end the outer one: b.dxf still
        // goes to "first" although the link now leads to "second".
        ASSERT_TRUE(files.ReplaceFile("C:\\out\\b.dxf", "2"));
    }
    // With the run over, the folder is resolved afresh and c.dxf goes to "second".
    ASSERT_TRUE(files.ReplaceFile("C:\\out\\c.dxf", "3"));
    EXPECT_EQ(NamesIn(C("first")), (std::vector<std::string>{"a.dxf", "b.dxf"}));
    EXPECT_EQ(NamesIn(C("second")), (std::vector<std::string>{"c.dxf"}));
}
#endif

// A destination folder removed while a run holds it: the files after are
// written as into a missing folder, and into the folder made again after.
TEST_F(ReplaceFileTest, AFolderRemovedDuringARunIsMissingAndOneMadeAgainIsWrittenInto) {
    fs::create_directories(C("out"));
    {
        const FolderMemo run;
        ASSERT_TRUE(files.ReplaceFile("C:\\out\\a.dxf", "1"));
        fs::remove_all(C("out"));
        // Having used the folder once does not hide that it is gone; the result is the same as for
        // a folder that never existed.
        EXPECT_EQ(files.ReplaceFile("C:\\out\\b.dxf", "2").error, FsError::NotFound);
        fs::create_directories(C("out"));
        ASSERT_TRUE(files.ReplaceFile("C:\\out\\c.dxf", "3"));
        // This time no replace runs between the removal and the new folder, so no NotFound comes
        // first: the next replace must itself find that the folder it knew is not the one at the
        // name.
        fs::remove_all(C("out"));
        fs::create_directories(C("out"));
        ASSERT_TRUE(files.ReplaceFile("C:\\out\\d.dxf", "4"));
    }
    // a.dxf and c.dxf went with the folders they were written into.
    EXPECT_EQ(NamesIn(C("out")), (std::vector<std::string>{"d.dxf"}));
}

TEST_F(ReplaceFileTest, RefusesAReadOnlyDestination) {
    TempDrives::WriteBytes(C("ro.dxf"), "keep");
    // On POSIX a rename needs write access to the folder, not to the file it displaces, so the
    // rename alone would succeed here. The refusal has to come from looking at the file's own
    // permissions.
    fs::permissions(C("ro.dxf"), fs::perms::owner_read | fs::perms::group_read);

    const FsStatus status = files.ReplaceFile("C:\\ro.dxf", "new");
    EXPECT_EQ(status.error, FsError::ReadOnly);
    EXPECT_EQ(TempDrives::ReadBytes(C("ro.dxf")), "keep");
    EXPECT_EQ(NamesIn(drives.root('C')), (std::vector<std::string>{"ro.dxf"}));
}

TEST_F(ReplaceFileTest, RefusesAFolderAndAMissingFolder) {
    fs::create_directories(C("folder.dxf"));
    EXPECT_EQ(files.ReplaceFile("C:\\folder.dxf", "x").error, FsError::AccessDenied);
    EXPECT_TRUE(fs::is_directory(C("folder.dxf")));
    EXPECT_EQ(files.ReplaceFile("C:\\missing\\a.dxf", "x").error, FsError::NotFound);
    // The drive's root is a folder too and gets the same answer as folder.dxf above.
    EXPECT_EQ(files.ReplaceFile("C:\\", "x").error, FsError::AccessDenied);
    EXPECT_EQ(files.ReplaceFile("C:\\a?.dxf", "x").error, FsError::InvalidPath);
    // The missing parent was not created on the way to NotFound.
    EXPECT_EQ(NamesIn(drives.root('C')), (std::vector<std::string>{"folder.dxf"}));
}

TEST_F(ReplaceFileTest, FolderNotWritableLeavesDestinationIntact) {
    TmpfsMount mount(C("ro"), "size=64k");
    if (!mount.error.empty()) GTEST_SKIP() << mount.error;
    // Has to be written before the remount, after which nothing can be.
    TempDrives::WriteBytes(C("ro/a.dxf"), "keep");
    ASSERT_TRUE(mount.MakeReadOnly()) << std::strerror(errno);

    const FsStatus status = files.ReplaceFile("C:\\ro\\a.dxf", "new");
    EXPECT_EQ(status.error, FsError::AccessDenied) << Describe(status.error);
    EXPECT_EQ(TempDrives::ReadBytes(C("ro/a.dxf")), "keep");
    EXPECT_EQ(NamesIn(C("ro")), (std::vector<std::string>{"a.dxf"}));

    EXPECT_EQ(files.ReplaceFile("C:\\ro\\new.dxf", "new").error, FsError::AccessDenied);
    EXPECT_EQ(NamesIn(C("ro")), (std::vector<std::string>{"a.dxf"}));
}

TEST_F(ReplaceFileTest, FullDeviceLeavesDestinationIntact) {
    TmpfsMount mount(C("small"), "size=64k");
    if (!mount.error.empty()) GTEST_SKIP() << mount.error;
    // The device holds 64k, which is 65536 bytes: the old 20000 fit, while the new 200000 would
    // not fit even on an empty device. The write therefore fails partway, with the old file still
    // needed.
    const std::string old(20000, 'o');
    TempDrives::WriteBytes(C("small/a.dxf"), old);
    const std::string large(200000, 'n');

    const FsStatus status = files.ReplaceFile("C:\\small\\a.dxf", large);
    EXPECT_EQ(status.error, FsError::NoSpace) << Describe(status.error);
    EXPECT_EQ(TempDrives::ReadBytes(C("small/a.dxf")), old);
    EXPECT_EQ(NamesIn(C("small")), (std::vector<std::string>{"a.dxf"}));

    // A new file that does not fit leaves nothing behind either.
    EXPECT_EQ(files.ReplaceFile("C:\\small\\b.dxf", large).error, FsError::NoSpace);
    EXPECT_EQ(NamesIn(C("small")), (std::vector<std::string>{"a.dxf"}));

    // What fits still goes through on the same device.
    ASSERT_TRUE(files.ReplaceFile("C:\\small\\a.dxf", "fits"));
    EXPECT_EQ(TempDrives::ReadBytes(C("small/a.dxf")), "fits");
}

}  // namespace
}  // namespace tolvaner::platform
