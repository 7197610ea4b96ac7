// "Written" means on the device: when tolvaner-batch reports a new result as
// written, its data and its folder entry have reached the device, not only
// the system's memory, so that a power cut right after the run loses
// nothing. Seen on an ext4 loop device whose journal commits only every
// minute: what the program did not flush has not reached it when it ends.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/loop_mount.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

class Durability : public E2eTest {
protected:
    // Two drawings of about 500 KB in src/, and mnt/out/ on the loop device,
    // with what mounting and making the folder wrote on the device already.
    void WriteSourcesAndSync() {
        const std::string big = Dxf(PaddedDrawing(64000, kDrawingLines));
        Write("src/a.dxf", big);
        Write("src/b.dxf", big);
        fs::create_directories(At("mnt/out"));
        const int folder = ::open(At("mnt").c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::syncfs(folder), 0);
        ::close(folder);
    }

    // Runs mode 2 over both drawings into `dest`: once the run reports them
    // written, the results `onTheDevice` have reached the loop device.
    void ExpectOnTheDeviceAfterTheRun(const LoopMount& device, const std::string& dest,
                                      const std::vector<std::string>& onTheDevice) {
        const std::optional<std::uint64_t> before = device.SectorsWritten();
        if (!before) GTEST_SKIP() << device.StatError() << "; the test needs the device's counts";

        std::vector<std::string> arguments = kDrawingSelection;
        arguments.insert(arguments.end(), {"-m", "2", "-d", dest, "src/a.dxf", "src/b.dxf"});
        const ProgramResult result = Run(arguments);
        const std::optional<std::uint64_t> after = device.SectorsWritten();

        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(Contains(result.out, "2 written")) << result.out;
        std::uintmax_t results = 0;
        for (const std::string& path : onTheDevice) results += fs::file_size(At(path));
        ASSERT_TRUE(after.has_value()) << device.StatError();
        EXPECT_GE((*after - *before) * 512, results)
            << "the results are still in memory only: " << (*after - *before) << " sectors written";
    }
};

TEST_F(Durability, NewResultsAreOnTheDeviceWhenTheRunReportsThem) {
    LoopMount device(At("mnt"), At("disk.img"), std::uintmax_t{32} << 20);
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; the test needs a loop device";
    ASSERT_NO_FATAL_FAILURE(WriteSourcesAndSync());

    ExpectOnTheDeviceAfterTheRun(device, "mnt/out", {"mnt/out/$a.dxf", "mnt/out/$b.dxf"});
}

// The run keeps one written file open per file system for the flush: a
// result that lands on a second one (here through a link in the destination
// folder) is flushed as well, though a file of the first is held already.
TEST_F(Durability, AResultOnASecondFileSystemIsOnItsDeviceToo) {
    LoopMount device(At("mnt"), At("disk.img"), std::uintmax_t{32} << 20);
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; the test needs a loop device";
    ASSERT_NO_FATAL_FAILURE(WriteSourcesAndSync());
    fs::create_directories(At("out"));
    fs::create_symlink(At("mnt/out/b.dxf"), At("out/$b.dxf"));  // the file is not there yet

    ExpectOnTheDeviceAfterTheRun(device, "out", {"mnt/out/b.dxf"});
    if (IsSkipped()) return;  // no counts of the device: nothing was run
    EXPECT_TRUE(fs::exists(At("out/$a.dxf")));
}

TEST(DurabilityWithoutSys, SkipsWithTheReasonRatherThanBlamingTheProgram) {
    // The tests above, run in a mount namespace whose /sys is an empty tmpfs,
    // as in a root without /sys: each must skip and say why.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const ProgramResult trial = support::RunProgram(
        "/usr/bin/unshare", {"--mount", "/bin/sh", "-c", "mount -t tmpfs none /sys"});
    if (trial.status != 0) GTEST_SKIP() << "no mount namespace to hide /sys in: " << trial.err;

    const ProgramResult inner =
        support::RunProgram("/usr/bin/unshare", {"--mount", "/bin/sh", "-c",
                                                 "mount -t tmpfs none /sys && exec \"$0\" \"$@\"",
                                                 self, "--gtest_filter=Durability.*"});
    if (Contains(inner.out, "the test needs a loop device")) {
        GTEST_SKIP() << "no loop device here: " << inner.out;
    }
    EXPECT_EQ(inner.status, 0) << inner.out << inner.err;
    EXPECT_TRUE(Contains(inner.out, "[  SKIPPED ] 2 tests")) << inner.out;
    EXPECT_TRUE(Contains(inner.out, "/stat; the test needs the device's counts")) << inner.out;
}

}  // namespace
}  // namespace tolvaner::e2e
