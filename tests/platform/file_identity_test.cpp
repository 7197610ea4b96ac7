// What the run's own checks stand on, on POSIX and Windows alike: a file's
// identity whatever name leads to it, the flush of written files, devices
// refused before they are read, and a failure's reason for a person.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/fs_status.h"
#include "platform/native_fs.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::platform {
namespace {

namespace fs = std::filesystem;
using support::TempDrives;

class FileIdentityTest : public ::testing::Test {
protected:
    TempDrives drives;
    FileSystem files{drives.table()};
};

TEST_F(FileIdentityTest, TwoNamesOfOneFileAreOneFileAndTwoFilesAreTwo) {
    drives.WriteBytes(drives.root('C') / "a.dxf", "a");
    drives.WriteBytes(drives.root('C') / "b.dxf", "a");
    fs::create_hard_link(drives.root('C') / "a.dxf", drives.root('C') / "second name.dxf");

    const auto a = files.IdentityOf("C:\\a.dxf");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(files.IdentityOf("C:\\second name.dxf"), a);
    EXPECT_EQ(files.IdentityOf("C:\\.\\a.dxf"), a);
    EXPECT_NE(files.IdentityOf("C:\\b.dxf"), a);
    EXPECT_EQ(files.IdentityOf("C:\\missing.dxf"), std::nullopt);
    EXPECT_EQ(files.IdentityOf("Q:\\a.dxf"), std::nullopt);
}

TEST_F(FileIdentityTest, WrittenFilesAreFlushedAndAFileRemovedSinceIsNoFailure) {
    HeldFile a, b, removed;
    ReplaceRule rule;
    rule.written = &a;
    ASSERT_TRUE(files.ReplaceFile("C:\\a.dxf", "new", rule).ok());
    rule.written = &b;
    ASSERT_TRUE(files.ReplaceFile("D:\\b.dxf", "new", rule).ok());
    rule.written = &removed;
    ASSERT_TRUE(files.ReplaceFile("C:\\removed.dxf", "new", rule).ok());
    ASSERT_TRUE(a.known() && b.known() && removed.known());
    EXPECT_EQ(a.Identity(), files.IdentityOf("C:\\a.dxf"));
    fs::remove(drives.root('C') / "removed.dxf");

    EXPECT_TRUE(files.FlushToDevice({&a, &b, &removed}).empty());
}

TEST_F(FileIdentityTest, ADeviceIsRefusedBeforeItIsRead) {
#ifdef _WIN32
    const fs::path device = L"NUL";
#else
    const fs::path device = "/dev/zero";  // endless: reading it would never stop
#endif
    std::string out = "old";
    const auto started = std::chrono::steady_clock::now();
    const FsStatus read = native::ReadWholeFile(device, out, static_cast<std::size_t>(-1));

    EXPECT_EQ(read.error, FsError::NotAFile) << Describe(read.error);
    EXPECT_TRUE(out.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(FailureReason, IsTheSystemsTextThenWhatToDo) {
    // The file system's own error for a full device, with its advice after it.
#ifdef _WIN32
    const FsStatus full{FsError::NoSpace, 112};  // ERROR_DISK_FULL
#else
    const FsStatus full{FsError::NoSpace, ENOSPC};
#endif
    ASSERT_FALSE(native::SystemErrorText(full.systemCode).empty());
    const std::string reason = Explain(full);
    EXPECT_EQ(reason.rfind(native::SystemErrorText(full.systemCode), 0), 0u) << reason;
    EXPECT_NE(reason.find("(free space"), std::string::npos) << reason;
    // Without a system error number, the short description stands first.
    EXPECT_EQ(Explain({FsError::ReadOnly}),
              "read-only file (the file is read-only: make it writable to replace it)");
}

}  // namespace
}  // namespace tolvaner::platform
