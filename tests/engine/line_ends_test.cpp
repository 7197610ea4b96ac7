#include "engine/line_ends.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/dxf_lines.h"
#include "tests/support/line_walk.h"

namespace tolvaner::engine {
namespace {

using support::CountLines;

using testing::LineList;
using testing::LoadBytes;
using testing::PlainLines;
using testing::SameLines;

// Short contents live inside the string object itself; the lines must still
// point at the adopted bytes whichever way the two buffers swap.
TEST(LineSplitter, ShortAndLongContentsInTurn) {
    const std::string longBytes = std::string(200, 'x') + "\r\n" + std::string(300, 'y') + "\n";
    DxfLineBuffer buffer;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        LoadBytes(buffer, "a\r\nb");
        EXPECT_TRUE(SameLines({"a", "b"}, buffer));
        LoadBytes(buffer, longBytes);
        EXPECT_TRUE(SameLines({std::string(200, 'x'), std::string(300, 'y')}, buffer));
        LoadBytes(buffer, "c\n");
        EXPECT_TRUE(SameLines({"c"}, buffer));
    }
}

TEST(LineSplitter, RefusedBytesLeaveTheLinesAsTheyWere) {
    DxfLineBuffer buffer;
    LoadBytes(buffer, "kept\r\nlines\r\n");
    buffer.SpareBytes().assign(static_cast<std::size_t>(MaxLines) + 1, '\n');

    EXPECT_FALSE(AdoptSpareBytesAsLines(buffer));

    EXPECT_TRUE(SameLines({"kept", "lines"}, buffer));
}

// Line feeds are looked for a block of bytes at a time, and the CR of a CR LF
// may lie in the block before its LF: every line end at every place of the
// first blocks, next to other line ends and lone CRs.
TEST(LineSplitter, LineEndsAtEveryPlaceOfABlock) {
    const std::string ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\n", "\r\n\r\n"};
    // 0x8A and 0x8D are LF and CR with the high bit set: CP932 lead bytes.
    const char fillers[] = {'x', '\x8a', '\x8d'};
    DxfLineBuffer buffer;
    for (const std::string& end : ends) {
        for (std::size_t at = 0; at < 40; ++at) {
            const char fill = fillers[at % 3];
            // Long enough that the ends fall in whole blocks, not in the rest.
            const std::string bytes = std::string(at, fill) + end + "y" + end +
                                      std::string(at % 5, 'z') + end + std::string(40, fill) + end;
            SCOPED_TRACE(::testing::PrintToString(bytes));
            LoadBytes(buffer, bytes);
            EXPECT_TRUE(SameLines(PlainLines(bytes), buffer));
            EXPECT_EQ(CountLines(bytes), static_cast<int>(PlainLines(bytes).size()));
            bool crLf = true;
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) crLf = false;
            }
            EXPECT_EQ(ScanLineEnds(bytes).crLfThroughout, crLf);
        }
    }
}

TEST(LineSplitter, CountsLinesAsTheReaderSplitsThem) {
    const struct {
        std::string bytes;
        int lines;
    } cases[] = {{"", 0},         {"\n", 1},
                 {"a", 1},        {"a\r", 1},
                 {"a\r\n", 1},    {"a\rb", 1},
                 {"a\nb", 2},     {"a\n\n", 2},
                 {"\r\n\r\n", 2}, {std::string(MaxLines + 5, '\n'), MaxLines + 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 8));
        EXPECT_EQ(CountLines(c.bytes), c.lines);
    }
}

// The buffer holds the bytes as they came; bytes adopted without a count
// are counted when it is first asked for.
TEST(LineSplitter, BufferKeepsTheBytesAsTheyCame) {
    DxfLineBuffer buffer;
    LoadBytes(buffer, "a\nb\r\nc");
    EXPECT_EQ(buffer.Text(), "a\nb\r\nc");
    EXPECT_EQ(buffer.Count(), 3);
    EXPECT_FALSE(buffer.CrLfThroughout());

    buffer.SpareBytes() = "x\r\n\r\ny\r\n";
    buffer.AdoptSpareBytes(/*crLfThroughout=*/true);
    EXPECT_EQ(buffer.Count(), 3);
    EXPECT_TRUE(SameLines({"x", "", "y"}, buffer));
}

TEST(LineSplitter, LineLimitRefusesLongerBytesOnly) {
    const struct {
        int lines;
        int maxLines;
        bool adopted;
    } cases[] = {{5, 5, true},
                 {6, 5, false},
                 {MaxLines + 1, MaxLines, false},
                 {MaxLines + 1, kNoLineLimit, true},
                 {0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines, limit " << c.maxLines);
        DxfLineBuffer buffer;
        buffer.SpareBytes().assign(static_cast<std::size_t>(c.lines), '\n');
        EXPECT_EQ(AdoptSpareBytesAsLines(buffer, c.maxLines), c.adopted);
        EXPECT_EQ(buffer.Count(), c.adopted ? c.lines : 0);
    }
}

}  // namespace
}  // namespace tolvaner::engine
