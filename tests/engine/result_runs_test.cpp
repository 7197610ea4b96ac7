#include "engine/result_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::engine {
namespace {

struct Written {
    std::string bytes;
    std::vector<std::size_t> pieces;
};

Written WriteAll(const ResultRuns& result) {
    Written out;
    EXPECT_TRUE(result
                    .WriteTo([&out](std::string_view piece) {
                        out.bytes += piece;
                        out.pieces.push_back(piece.size());
                        return platform::FsStatus::Ok();
                    })
                    .ok());
    return out;
}

// Lines "n\n" for n from 0: several times the writer's piece in all.
std::string ManyLines(int count, std::string_view end) {
    std::string text;
    for (int i = 0; i < count; ++i) (text += std::to_string(i)) += end;
    return text;
}

// Large results go out in pieces of at most kPieceBytes, but for a long
// unchanged CR LF run, which goes out as it stands; the bytes are the
// source's with the changes, whatever the source's line ends.
TEST(ResultRuns, WritesLargeResultsInBoundedPieces) {
    constexpr int kLines = 400000;  // about 2.6 MB with CR LF
    for (const std::string_view end : {std::string_view("\r\n"), std::string_view("\n")}) {
        SCOPED_TRACE(end.size());
        const std::string source = ManyLines(kLines, end);
        const std::size_t dropFrom = source.find(end == "\n" ? "\n1000\n" : "\n1000\r") + 1;
        const std::size_t dropTo = source.find(end == "\n" ? "\n2000\n" : "\n2000\r") + 1;
        const std::size_t colourFrom = source.find(end == "\n" ? "\n300000\n" : "\n300000\r") + 1;
        const std::size_t colourTo = source.find('\n', colourFrom) + 1;
        ResultRuns result;
        result.Start(source, end == "\r\n");
        result.Drop(dropFrom, dropTo);
        result.ReplaceWithColourSeven(colourFrom, colourTo);

        std::string expected;
        for (int i = 0; i < kLines; ++i) {
            if (i >= 1000 && i < 2000) continue;
            expected += i == 300000 ? std::string("     7") : std::to_string(i);
            expected += "\r\n";
        }
        const Written written = WriteAll(result);
        EXPECT_EQ(written.bytes, expected);
        ASSERT_GT(written.pieces.size(), 2u);
        if (end == "\n") {
            for (const std::size_t piece : written.pieces)
                EXPECT_LE(piece, ResultRuns::kPieceBytes);
        }
        EXPECT_EQ(result.Text(), expected);
    }
}

TEST(ResultRuns, FirstFailedPieceEndsTheWrite) {
    const std::string source = ManyLines(400000, "\n");
    ResultRuns result;
    result.Start(source, false);
    int calls = 0;
    const platform::FsStatus status = result.WriteTo([&calls](std::string_view) {
        ++calls;
        return platform::FsStatus{platform::FsError::NoSpace};
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status.error, platform::FsError::NoSpace);
}

}  // namespace
}  // namespace tolvaner::engine
