#include "engine/line_ends.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/simd.h"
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

// The rule of line_ends.h read byte by byte.
LineEnds ByteByByte(std::string_view bytes) {
    LineEnds ends;
    for (std::size_t p = 0; p < bytes.size(); ++p) {
        if (bytes[p] != '\n') continue;
        ++ends.lines;
        if (p == 0 || bytes[p - 1] != '\r') ends.crLfThroughout = false;
    }
    if (!bytes.empty() && bytes.back() != '\n') ++ends.lines;
    return ends;
}

// Every form of the scan that this build and processor run, against the
// byte by byte reading: the forms take 8 or 64 bytes a step (the SIMD ones
// from the second byte on, the byte before each read from one byte back),
// so line ends go at every place of the first blocks and across their
// edges, files of every size up to three blocks and more end in each way,
// and bytes that are LF or CR with the high bit set (CP932 lead bytes)
// stand between them.
TEST(LineEndScan, EveryFormReadsTheRuleAsTheBytesDo) {
    std::vector<std::string> cases;
    const std::string ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r", "\r\n\r\n"};
    for (const std::string& end : ends) {
        for (std::size_t at = 0; at < 140; ++at) {
            // A second end 63 bytes on, in the next 64-byte block.
            std::string bytes(210, at % 2 == 0 ? 'x' : '\x8a');
            bytes.replace(at, end.size(), end);
            bytes.replace(at + 63, end.size(), end);
            cases.push_back(bytes);
            cases.push_back(bytes.substr(0, at + end.size()));  // ends with the line end
        }
    }
    // Every size, of bytes drawn from a few that matter, all CR LF, and all
    // one byte.
    const char drawn[] = {'x', '\r', '\n', '\x8d', '\r', '\n', '\n'};
    std::uint32_t seed = 1;
    for (std::size_t size = 0; size <= 200; ++size) {
        std::string mixed;
        for (std::size_t k = 0; k < size; ++k) {
            seed = seed * 1103515245u + 12345u;
            mixed += drawn[(seed >> 16) % sizeof drawn];
        }
        cases.push_back(mixed);
        std::string crLf;
        while (crLf.size() < size) crLf += crLf.size() % 7 == 3 ? "\r\n" : "y";
        cases.push_back(crLf.substr(0, size));
        for (const char only : {'\n', '\r', 'x'}) cases.push_back(std::string(size, only));
    }
    // The SIMD forms add the line feeds of each column up in a byte, emptied
    // every 127 or 255 blocks: files of line feeds alone across those counts.
    for (const std::size_t blocks : {127, 128, 255, 256, 600}) {
        cases.push_back(std::string(blocks * 64 + 1, '\n'));
        cases.push_back(std::string(blocks * 64 + 70, '\n'));
    }

    int forms = 0;
    for (const LineEndScan form : {LineEndScan::Portable, LineEndScan::Sse2, LineEndScan::Avx2}) {
        if (!CanScanBy(form)) continue;
        ++forms;
        SCOPED_TRACE(::testing::Message() << "form " << static_cast<int>(form));
        for (const std::string& bytes : cases) {
            const LineEnds expected = ByteByByte(bytes);
            const LineEnds scanned = ScanLineEnds(bytes, form);
            ASSERT_EQ(scanned.lines, expected.lines) << ::testing::PrintToString(bytes);
            ASSERT_EQ(scanned.crLfThroughout, expected.crLfThroughout)
                << ::testing::PrintToString(bytes);
        }
    }
#ifdef TOLVANER_SSE2
    EXPECT_GE(forms, 2);
#else
    EXPECT_GE(forms, 1);
#endif
    // And the form that the reader takes.
    for (const std::string& bytes : cases) {
        EXPECT_EQ(ScanLineEnds(bytes).lines, ByteByByte(bytes).lines);
        EXPECT_EQ(ScanLineEnds(bytes).crLfThroughout, ByteByByte(bytes).crLfThroughout);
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
