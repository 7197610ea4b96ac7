/*
 * Tests how a DxfLineBuffer splits adopted bytes into lines and how CountLines counts them without
 * a buffer. Bytes go into SpareBytes first and become the lines only when adopted.
 */
#include "engine/line_splitter.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/dxf_lines.h"

namespace tolvaner::engine {
namespace {

using testing::LoadBytes;
using testing::SameLines;

// Short contents live inside the string object itself; the lines must still
// point at the adopted bytes whichever way the two buffers swap.
TEST(LineSplitter, ShortAndLongContentsInTurn) {
    const std::string longBytes = std::string(200, 'x') + "\r\n" + std::string(300, 'y') + "\n";
    DxfLineBuffer buffer;
    // Three loads a round is an odd number, so with a swap at each load the next round puts each
    // content in the other buffer.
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

// A lone CR ends no line, and a rest without a line feed counts as one: "a\rb" gives 1, "a\nb"
// gives 2. Counting stops one past the limit, so MaxLines + 5 line feeds give MaxLines + 1.
TEST(LineSplitter, CountsLinesAsTheReaderSplitsThem) {
    const struct {
        std::string bytes;
        int lines;
    } cases[] = {{"", 0},         {"\n", 1},
                 {"a", 1},        {"a\r", 1},
                 {"a\r\n", 1},    {"a\rb", 1},
                 {"a\nb", 2},     {"a\n\n", 2},
                 {"\r\n\r\n", 2}, {std::string(MaxLines + 5, '\n'), MaxLines + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 8));
        EXPECT_EQ(CountLines(c.bytes), c.lines);
    }
}

}  // namespace
}  // namespace tolvaner::engine
