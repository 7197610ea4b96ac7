// Sources mapped instead of read (POSIX): which files are mapped, that the
// bytes are the file's either way, and that a file cut short by another
// program while it is mapped gives zeros and "changed" instead of ending the
// program, while a bus error anywhere else still goes where it went before.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/fs_status.h"
#include "platform/mapped_source.h"
#include "platform/native_fs.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::platform {
namespace {

namespace fs = std::filesystem;
using support::TempDrives;

constexpr std::size_t kAny = static_cast<std::size_t>(-1);

std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// Bytes that differ from page to page, so that a page out of place shows.
std::string Drawing(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i / 997) % 26);
    return bytes;
}

// Another program cuts the file short: a real process of its own.
void CutByAnotherProcess(const fs::path& file, std::size_t size) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(::truncate(file.c_str(), static_cast<off_t>(size)) == 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class MappedSourceTest : public ::testing::Test {
protected:
    TempDrives drives;
    FileSystem files{drives.table()};
};

TEST_F(MappedSourceTest, LargeFilesAreMappedAndSmallOnesReadWithTheSameBytes) {
    struct Case {
        const char* name;
        std::size_t size;
        bool mapped;
    };
    const Case cases[] = {
        {"Empty", 0, false},
        {"OneByte", 1, false},
        {"JustBelowTheThreshold", kMapFromBytes - 1, false},
        {"AtTheThreshold", kMapFromBytes, true},
        {"Larger", 3 * kMapFromBytes + 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Drawing(c.size);
        drives.WriteBytes(drives.root('C') / "a.dxf", bytes);
        std::string out = "the file before";
        MappedSource mapped;
        HeldFile held;
        ASSERT_TRUE(files.ReadFile("C:\\a.dxf", out, mapped, kAny, &held));
        EXPECT_EQ(mapped.mapped(), c.mapped);
        EXPECT_EQ(mapped.mapped() ? mapped.Bytes() : std::string_view(out), bytes);
        EXPECT_TRUE(held.known());
        EXPECT_TRUE(mapped.StillAsRead());
        // The limit holds for a mapped file as for a read one.
        if (c.size > 0) {
            EXPECT_EQ(files.ReadFile("C:\\a.dxf", out, mapped, c.size - 1, nullptr).error,
                      FsError::TooLarge);
            EXPECT_FALSE(mapped.mapped());
        }
    }
}

TEST_F(MappedSourceTest, AFileCutShortWhileMappedGivesZerosAndHasChanged) {
    const fs::path file = drives.root('C') / "a.dxf";
    const std::string bytes = Drawing(4 * kMapFromBytes);
    drives.WriteBytes(file, bytes);
    std::string out;
    MappedSource mapped;
    ASSERT_TRUE(files.ReadFile("C:\\a.dxf", out, mapped, kAny, nullptr));
    ASSERT_TRUE(mapped.mapped());
    const std::size_t kept = PageSize();
    CutByAnotherProcess(file, kept);

    // Every page touched: the ones past the new end are gone, which would be
    // a bus error.
    const std::string seen(mapped.Bytes());
    EXPECT_EQ(seen.substr(0, kept), bytes.substr(0, kept));
    EXPECT_EQ(seen.substr(kept), std::string(bytes.size() - kept, '\0'));
    EXPECT_EQ(mapped.StillAsRead().error, FsError::Changed);

    // The guard's slot goes with the mapping: the file made again maps again.
    mapped.Release();
    drives.WriteBytes(file, bytes);
    ASSERT_TRUE(files.ReadFile("C:\\a.dxf", out, mapped, kAny, nullptr));
    EXPECT_EQ(mapped.Bytes(), bytes);
    EXPECT_TRUE(mapped.StillAsRead());
}

TEST_F(MappedSourceTest, AFileGrownWhileMappedHasChanged) {
    const fs::path file = drives.root('C') / "a.dxf";
    drives.WriteBytes(file, Drawing(kMapFromBytes));
    std::string out;
    MappedSource mapped;
    ASSERT_TRUE(files.ReadFile("C:\\a.dxf", out, mapped, kAny, nullptr));
    ASSERT_TRUE(mapped.StillAsRead());
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_EQ(mapped.StillAsRead().error, FsError::Changed);
}

// A file of `size` bytes in the temporary folder, open for reading and
// writing, its name removed at once so that a child that dies leaves nothing.
int UnnamedFile(std::size_t size, fs::path& name) {
    std::string pattern = (fs::temp_directory_path() / "tolvaner-mapped-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return -1;
    name = pattern;
    const std::string bytes = Drawing(size);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    return fd;
}

// A bus error on pages that no source's mapping holds: the program's own
// fault, or another part's mapping. Run in a child of its own that starts
// afresh, so that the guard is installed at its first mapping, after
// whatever handler was there before.
void BusErrorOutsideAnySource(void (*before)(int)) {
    if (before != nullptr) std::signal(SIGBUS, before);
    fs::path name;
    const int source = UnnamedFile(kMapFromBytes, name);
    std::string out;
    MappedSource mapped;
    const bool sourceMapped = source >= 0 &&
                              native::ReadWholeFile(name, out, kAny, nullptr, &mapped).ok() &&
                              mapped.mapped();
    ::unlink(name.c_str());
    if (!sourceMapped) ::_exit(3);
    const int other = UnnamedFile(2 * PageSize(), name);
    ::unlink(name.c_str());
    void* pages =
        other < 0 ? MAP_FAILED : ::mmap(nullptr, 2 * PageSize(), PROT_READ, MAP_PRIVATE, other, 0);
    if (pages == MAP_FAILED || ::ftruncate(other, 0) != 0) ::_exit(4);
    const volatile char* second = static_cast<const char*>(pages) + PageSize();
    static_cast<void>(*second);
    ::_exit(0);
}

TEST(MappedSourceGuard, ABusErrorElsewhereGoesToTheHandlerBeforeOrEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BusErrorOutsideAnySource([](int) { ::_exit(42); }), ::testing::ExitedWithCode(42),
                "");
    // No handler before: it ends as a bus error does (in a sanitizer's build
    // its own handler is the one before, which reports the fault and exits).
    EXPECT_DEATH(BusErrorOutsideAnySource(nullptr), "");
}

}  // namespace
}  // namespace tolvaner::platform
