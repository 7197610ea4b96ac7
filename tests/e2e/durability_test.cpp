// "Written" means on the device: when tolvaner-batch reports a new result as
// written, its data and its folder entry have reached the device, not only
// the system's memory, so that a power cut right after the run loses
// nothing. Seen on an ext4 loop device whose journal commits only every
// minute: what the program did not flush has not reached it when it ends.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/loop_mount.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

class Durability : public E2eTest {};

TEST_F(Durability, NewResultsAreOnTheDeviceWhenTheRunReportsThem) {
    LoopMount device(At("mnt"), At("disk.img"), std::uintmax_t{32} << 20);
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; the test needs a loop device";
    const std::string big = Dxf(PaddedDrawing(64000, kDrawingLines));  // about 500 KB
    Write("src/a.dxf", big);
    Write("src/b.dxf", big);
    fs::create_directories(At("mnt/out"));
    // What mounting and making the folder wrote is on the device first.
    const int folder = ::open(At("mnt").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::syncfs(folder), 0);
    ::close(folder);
    const std::uint64_t before = device.SectorsWritten();

    std::vector<std::string> arguments = kDrawingSelection;
    arguments.insert(arguments.end(), {"-m", "2", "-d", "mnt/out", "src/a.dxf", "src/b.dxf"});
    const ProgramResult result = Run(arguments);
    const std::uint64_t after = device.SectorsWritten();

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Contains(result.out, "2 written")) << result.out;
    const std::uintmax_t results =
        fs::file_size(At("mnt/out/$a.dxf")) + fs::file_size(At("mnt/out/$b.dxf"));
    EXPECT_GE((after - before) * 512, results)
        << "the results are still in memory only: " << (after - before) << " sectors written";
}

}  // namespace
}  // namespace tolvaner::e2e
