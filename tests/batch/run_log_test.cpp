// The run log on a real file: blocks appended in order, the oldest dropped
// whole when the log would pass its bound, and a file that holds no log left
// alone.

#include "batch/run_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::batch {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A block like RunLogBlock's, `lines` lines of filler after its first line.
std::string Block(int number, int lines) {
    std::string block = std::string(kRunLogBlockStart) + "run " + std::to_string(number) + "\n";
    for (int i = 0; i < lines; ++i) block += "  written: C:\\a\\" + std::to_string(i) + ".dxf\n";
    return block + "\n";
}

class RunLogFileTest : public ::testing::Test {
protected:
    std::string Log() const { return support::TempDrives::ReadBytes(drives.root('C') / "t.log"); }

    support::TempDrives drives;
    platform::FileSystem fs{drives.table()};
    const std::string path = "C:\\t.log";
};

TEST_F(RunLogFileTest, KeepsTheNewestRunsWithinItsBound) {
    constexpr std::size_t kBound = 2000;
    std::vector<std::string> blocks;
    for (int run = 1; run <= 30; ++run) {
        blocks.push_back(Block(run, run % 4 + 1));
        ASSERT_TRUE(AppendRunLog(fs, path, blocks.back(), kBound).ok()) << run;
        const std::string log = Log();
        SCOPED_TRACE(run);
        ASSERT_LE(log.size(), kBound);
        // The byte-order mark, then the newest blocks whole, oldest first,
        // as many as fit and not one more.
        std::string expected;
        std::size_t first = blocks.size();
        while (first > 0 &&
               kByteOrderMark.size() + expected.size() + blocks[first - 1].size() <= kBound) {
            expected.insert(0, blocks[--first]);
        }
        EXPECT_EQ(log, std::string(kByteOrderMark) + expected);
        EXPECT_TRUE(first == 0 ||
                    log.size() + blocks[first - 1].size() > kBound);  // one more would not fit
    }
    EXPECT_EQ(Log().find("run 1\n"), std::string::npos);  // the oldest are gone
}

TEST_F(RunLogFileTest, ABlockLongerThanTheBoundIsKeptAlone) {
    ASSERT_TRUE(AppendRunLog(fs, path, Block(1, 2), 500).ok());
    const std::string longBlock = Block(2, 100);
    ASSERT_GT(longBlock.size(), 500U);
    ASSERT_TRUE(AppendRunLog(fs, path, longBlock, 500).ok());
    EXPECT_EQ(Log(), std::string(kByteOrderMark) + longBlock);
    ASSERT_TRUE(AppendRunLog(fs, path, Block(3, 1), 500).ok());
    EXPECT_EQ(Log(), std::string(kByteOrderMark) + Block(3, 1));
}

TEST_F(RunLogFileTest, AFileThatHoldsNoLogIsLeftAsItWas) {
    for (const std::string& other :
         {std::string("a drawing\n"), std::string(kByteOrderMark) + "notes\n==== not first\n"}) {
        support::TempDrives::WriteBytes(drives.root('C') / "t.log", other);
        EXPECT_EQ(AppendRunLog(fs, path, Block(1, 1)).error, platform::FsError::AlreadyExists);
        EXPECT_EQ(Log(), other);
    }
}

// A name or a message with a line break cannot start a block of its own.
TEST(RunLogBlockTest, LineBreaksInTextsStayOnTheirLine) {
    RunLogEntry run;
    run.program = "tolvaner";
    run.startedAt = "2026-12-21 11:40:12 +0900";
    run.layers = {"a\n==== b"};
    run.files.push_back({"C:\\x\n==== y.dxf", "", FileOutcome::ReadFailed, 0, 0, {"m\r\n==== n"}});
    const std::string block = RunLogBlock(run);
    EXPECT_EQ(block.find("\n" + std::string(kRunLogBlockStart)), std::string::npos) << block;
    EXPECT_TRUE(block.starts_with(std::string(kRunLogBlockStart) + run.startedAt + ", tolvaner\n"));
}

}  // namespace
}  // namespace tolvaner::batch
