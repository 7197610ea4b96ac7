// Failures of the machine under a run of tolvaner-batch: a destination on a
// full device or a read-only one, a read-only destination file, a
// destination folder removed while the program waits at a question, and
// source files removed or made unreadable after they were chosen. Each time
// the user is told, no drawing is lost or left half-written, no temporary
// file stays behind, and the run goes on with the next file.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "platform/fs_status.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/tmpfs_mount.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSmallDevice = 64 * 1024;
// About 40 KB: it fits on kSmallDevice once, but not a second time beside itself.
constexpr std::size_t kLargeDrawingLines = 5400;
// About 140 KB: more than kSmallDevice holds.
constexpr std::size_t kHugeDrawingLines = 20000;

// The message of a failed write with the reason the program gives for it.
std::string WriteError(std::string_view file, platform::FsStatus why) {
    return std::string(file) + ": " + std::string(engine::kWriteErrorMessage) + ": " +
           platform::Explain(why) + "\n";
}

// The message of a failed read with the reason the program gives for it.
std::string ReadError(std::string_view file, platform::FsStatus why) {
    return std::string(file) + ": " + std::string(engine::kReadErrorMessage) + ": " +
           platform::ExplainRead(why) + "\n";
}

class DeviceFaults : public E2eTest {
protected:
    const std::string filtered = WithCrLf(kDrawingFilteredLines);
    const std::string large = Dxf(PaddedDrawing(kLargeDrawingLines, kDrawingLines));
    const std::string huge = Dxf(PaddedDrawing(kHugeDrawingLines, kDrawingLines));
};

TEST_F(DeviceFaults, FullDestinationDeviceKeepsTheOldFileAndFreesTheSpaceForTheNext) {
    TmpfsMount device(At("out"), kSmallDevice);
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; a full device needs a small tmpfs";
    ASSERT_GT(huge.size(), kSmallDevice);
    Write("out/huge.dxf", "the drawing of last week\r\n");
    Write("src/huge.dxf", huge);
    Write("src/small.dxf", Dxf(kDrawingLines));
    const Snapshot sources = SnapshotOf(At("src"));

    const ProgramResult result =
        Run(Arguments({"-m", "3", "-d", "out", "-y", "src/huge.dxf", "src/small.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, WriteError("src/huge.dxf", {platform::FsError::NoSpace, ENOSPC}));
    // The small file fits only because the huge one's temporary file is gone.
    EXPECT_TRUE(
        SameSnapshot({{"huge.dxf", "the drawing of last week\r\n"}, {"small.dxf", filtered}},
                     SnapshotOf(At("out"))));
    EXPECT_TRUE(SameSnapshot(sources, SnapshotOf(At("src"))));
}

TEST_F(DeviceFaults, FullDeviceUnderTheSourceInModeOneKeepsTheSource) {
    TmpfsMount device(At("src"), kSmallDevice);
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; a full device needs a small tmpfs";
    ASSERT_LT(large.size(), kSmallDevice);
    ASSERT_GT(2 * large.size(), kSmallDevice);
    Write("src/large.dxf", large);
    Write("src/small.dxf", Dxf(kDrawingLines));

    const ProgramResult result =
        Run(Arguments({"-m", "1", "-y", "src/large.dxf", "src/small.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, WriteError("src/large.dxf", {platform::FsError::NoSpace, ENOSPC}));
    EXPECT_TRUE(
        SameSnapshot({{"large.dxf", large}, {"small.dxf", filtered}}, SnapshotOf(At("src"))));
}

TEST_F(DeviceFaults, ReadOnlyDestinationDeviceIsAWriteErrorForEveryFile) {
    TmpfsMount device(At("out"), kSmallDevice);
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; a read-only device needs a tmpfs";
    Write("out/a.dxf", "the drawing of last week\r\n");
    if (!device.RemountReadOnly()) GTEST_SKIP() << device.Error();
    Write("src/a.dxf", Dxf(kDrawingLines));
    Write("src/b.dxf", Dxf(kDrawingLines));
    const Snapshot sources = SnapshotOf(At("src"));
    const Snapshot destinations = SnapshotOf(At("out"));

    const ProgramResult result =
        Run(Arguments({"-m", "3", "-d", "out", "-y", "src/a.dxf", "src/b.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, WriteError("src/a.dxf", {platform::FsError::AccessDenied, EROFS}) +
                              WriteError("src/b.dxf", {platform::FsError::AccessDenied, EROFS}));
    EXPECT_EQ(result.out.substr(0, 30), "0 written, 0 skipped, 2 failed");
    EXPECT_TRUE(SameSnapshot(destinations, SnapshotOf(At("out"))));
    EXPECT_TRUE(SameSnapshot(sources, SnapshotOf(At("src"))));
}

TEST_F(DeviceFaults, ReadOnlyDestinationFileIsKeptAsItWas) {
    Write("out/a.dxf", "the drawing of last week\r\n");
    fs::permissions(At("out/a.dxf"), fs::perms::owner_read | fs::perms::group_read);
    Write("src/a.dxf", Dxf(kDrawingLines));
    Write("src/b.dxf", Dxf(kDrawingLines));
    const Snapshot sources = SnapshotOf(At("src"));

    const ProgramResult result =
        Run(Arguments({"-m", "3", "-d", "out", "-y", "src/a.dxf", "src/b.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, WriteError("src/a.dxf", {platform::FsError::ReadOnly}));
    EXPECT_TRUE(SameSnapshot({{"a.dxf", "the drawing of last week\r\n"}, {"b.dxf", filtered}},
                             SnapshotOf(At("out"))));
    EXPECT_EQ(fs::status(At("out/a.dxf")).permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(SameSnapshot(sources, SnapshotOf(At("src"))));
}

TEST_F(DeviceFaults, DestinationFolderRemovedWhileTheProgramAsksIsAWriteErrorPerFile) {
    if (!support::TerminalAvailable()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    Write("out/a.dxf", "the drawing of last week\r\n");
    Write("src/a.dxf", Dxf(kDrawingLines));
    Write("src/b.dxf", Dxf(kDrawingLines));
    const Snapshot sources = SnapshotOf(At("src"));

    const ProgramResult result =
        RunAnswering(Arguments({"-m", "3", "-d", "out", "src/a.dxf", "src/b.dxf"}),
                     {{[&] { fs::remove_all(At("out")); }, "y\n"}});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(
        Contains(result.err, WriteError("src/a.dxf", {platform::FsError::NotFound, ENOENT}) +
                                 WriteError("src/b.dxf", {platform::FsError::NotFound, ENOENT})))
        << result.err;
    EXPECT_FALSE(fs::exists(At("out"))) << "the run made the removed folder again";
    EXPECT_TRUE(SameSnapshot(sources, SnapshotOf(At("src"))));
}

// What becomes of a chosen source file while the program asks about the
// file before it.
struct Vanishing {
    const char* name;
    void (*change)(const fs::path& file);
    bool rootReadsIt;  // root reads the file all the same: the case cannot be made as root
    int why;           // the system's error, whose text the reason gives
};

const Vanishing kVanishings[] = {
    {"Removed", [](const fs::path& file) { fs::remove(file); }, false, ENOENT},
    {"ReplacedByAFolder",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
     },
     false, EISDIR},
    {"ReplacedByALinkToItself",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_symlink(file.filename(), file);
     },
     false, ELOOP},
    {"PermissionsCleared", [](const fs::path& file) { fs::permissions(file, fs::perms::none); },
     true, EACCES},
};

void PrintTo(const Vanishing& vanishing, std::ostream* out) { *out << vanishing.name; }

class SourceVanishes : public E2eTest, public ::testing::WithParamInterface<Vanishing> {};

TEST_P(SourceVanishes, AfterItWasChosenIsAReadErrorAndTheRunGoesOn) {
    const Vanishing& c = GetParam();
    if (c.rootReadsIt && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file whatever its permission bits say";
    }
    if (!support::TerminalAvailable()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    Write("out/a.dxf", "the drawing of last week\r\n");
    Write("src/a.dxf", Dxf(kDrawingLines));
    Write("src/vanishing.dxf", Dxf(kDrawingLines));
    Write("src/c.dxf", Dxf(kDrawingLines));

    const ProgramResult result = RunAnswering(
        Arguments({"-m", "3", "-d", "out", "src/a.dxf", "src/vanishing.dxf", "src/c.dxf"}),
        {{[&] { c.change(At("src/vanishing.dxf")); }, "y\n"}});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(
        Contains(result.err, "src/vanishing.dxf: " + std::string(engine::kReadErrorMessage) + ": " +
                                 std::strerror(c.why) + " ("))
        << result.err;
    EXPECT_FALSE(Contains(result.err, "src/c.dxf")) << result.err;
    EXPECT_TRUE(Contains(result.out, "2 written, 0 skipped, 1 failed")) << result.out;
    const std::string filtered = WithCrLf(kDrawingFilteredLines);
    EXPECT_TRUE(SameSnapshot({{"a.dxf", filtered}, {"c.dxf", filtered}}, SnapshotOf(At("out"))));
    EXPECT_EQ(Read("src/a.dxf"), Dxf(kDrawingLines));
    EXPECT_EQ(Read("src/c.dxf"), Dxf(kDrawingLines));
}

// A named pipe has no writer here: opening it as a file would wait for one
// for ever. It is no drawing, as a source or as a destination.
TEST_F(DeviceFaults, NamedPipesAreNoFilesAndHoldNothingUp) {
    fs::create_directories(At("src"));
    fs::create_directories(At("out"));
    ASSERT_EQ(::mkfifo(At("src/pipe.dxf").c_str(), 0644), 0) << std::strerror(errno);
    ASSERT_EQ(::mkfifo(At("out/b.dxf").c_str(), 0644), 0) << std::strerror(errno);
    Write("src/b.dxf", Dxf(kDrawingLines));
    Write("src/c.dxf", Dxf(kDrawingLines));

    const ProgramResult result =
        Run(Arguments({"-m", "3", "-d", "out", "-y", "src/pipe.dxf", "src/b.dxf", "src/c.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, ReadError("src/pipe.dxf", {platform::FsError::NotAFile}) +
                              WriteError("src/b.dxf", {platform::FsError::NotAFile}));
    EXPECT_TRUE(
        SameSnapshot({{"b.dxf", "<special file>"}, {"c.dxf", filtered}}, SnapshotOf(At("out"))));
    EXPECT_TRUE(fs::is_fifo(At("out/b.dxf")));
}

// Renaming over a device would put a plain file in its place, /dev/null's
// for one.
TEST_F(DeviceFaults, DeviceAsDestinationIsLeftInPlace) {
    fs::create_directories(At("out"));
    if (::mknod(At("out/a.dxf").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    }
    Write("src/a.dxf", Dxf(kDrawingLines));

    const ProgramResult result = Run(Arguments({"-y", "-o", "out/a.dxf", "src/a.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, WriteError("src/a.dxf", {platform::FsError::NotAFile}));
    EXPECT_TRUE(fs::is_character_file(At("out/a.dxf")));
    EXPECT_TRUE(SameSnapshot({{"a.dxf", "<special file>"}}, SnapshotOf(At("out"))));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, SourceVanishes, ::testing::ValuesIn(kVanishings),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolvaner::e2e
