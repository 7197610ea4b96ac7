// Files that no drawing program should write, each run through tolvaner-batch
// ahead of a good drawing: the user is told what became of the bad file, no
// source changes by a byte, no destination is left half-written and no
// temporary file stays behind, and the good file after it is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "tests/e2e/e2e_fixture.h"

namespace tolvaner::e2e {
namespace {

constexpr int kMaxLines = 64000;

// The LINE and the TEXT go; bytes that are no Shift-JIS, NUL bytes and a
// lone CR stay byte for byte where they stand, in the head and in the CIRCLE
// and in a TEXT whose layer is 壁 followed by a byte that is no character.
const LineList kOddBytesLines = {
    "  0",  "SECTION",
    "  2",  "HEADER",
    "999",  std::string("NUL\0in the head", 15),
    "  0",  "ENDSEC",
    "  0",  "SECTION",
    "  2",  "ENTITIES",
    "  0",  "LINE",
    "  8",  "1-0",
    "  1",  std::string("\x00\xff\x81", 3),
    "  0",  "CIRCLE",
    "  8",  "2-0",
    "  1",
    "\x81",  // a lead byte with no trail byte before the line end
    "  3",  "\xfd\xfe\xff\x80\xa0",
    "  4",  "lone\rCR",
    "  0",  "TEXT",
    "  8",  "\x95\xc7\xff",
    "  1",  "\x95",
    "  0",  "ENDSEC",
    "  0",  "EOF",
};

LineList WithoutLineRecord(LineList lines) {
    // The LINE record: its type line through the line before the next "  0".
    const auto type = std::find(lines.begin(), lines.end(), "LINE");
    const auto closing = std::find(type, lines.end(), "  0");
    lines.erase(type, closing + 1);
    return lines;
}

std::string FiftyMegabytes() { return std::string(std::size_t{50} << 20, 'x'); }

// A binary DXF as AutoCAD writes one: the sentinel, then group codes and
// NUL-terminated values, so that no line reads "ENTITIES".
std::string BinaryDxf() {
    std::string bytes("AutoCAD Binary DXF\r\n\x1a\x00", 22);
    for (const char* value : {"SECTION", "ENTITIES", "LINE", "1-0", "ENDSEC", "EOF"}) {
        bytes += '\0';
        bytes += value;
        bytes += '\0';
    }
    return bytes;
}

// kDrawingLines without its last lines: cut short as a copy under way leaves it.
std::string CutBefore(std::string_view cutAt) {
    LineList lines = kDrawingLines;
    lines.erase(std::find(lines.begin(), lines.end(), cutAt), lines.end());
    return Dxf(lines);
}

struct BadInput {
    const char* name;
    std::function<std::string()> bytes;
    std::string_view message;  // empty: the file is accepted and written
    std::string reason;        // after the message: why the file was refused
    std::function<LineList()> written;
};

const std::string kLimitAdvice =
    " (--max-lines N sets the limit, --max-lines 0 reads files of any length)";

// After the reason of a file that ends inside a line.
const std::string kEndedInALine =
    "; no line end and no (0, EOF) pair end the drawing, which may have been cut short";

const BadInput kBadInputs[] = {
    {"OneLineTooMany",
     [] { return Dxf(PaddedDrawing(kMaxLines + 1, kDrawingLines)); },
     engine::kReadErrorMessage,
     "it has 64001 lines, more than the limit of 64000" + kLimitAdvice,
     {}},
    {"ExactlyTheMostLines",
     [] { return Dxf(PaddedDrawing(kMaxLines, kDrawingLines)); },
     {},
     {},
     [] {
         return PaddedDrawing(kMaxLines - kDrawingLines.size() + kDrawingFilteredLines.size(),
                              kDrawingFilteredLines);
     }},
    {"FiftyMegabytesInOneLine",
     FiftyMegabytes,
     engine::kNotDxfMessage,
     "reading stopped at line 1, the end of the file: the group code line is not a number" +
         kEndedInALine,
     {}},
    {"FiftyMegabyteLineInAKeptEntity",
     [] {
         // Put in as bytes: converting 50 MB of ASCII line by line would only slow the test.
         std::string bytes = Dxf(kDrawingLines);
         bytes.insert(bytes.find("CIRCLE\r\n") + 8, "  1\r\n" + FiftyMegabytes() + "\r\n");
         return bytes;
     },
     {},
     {},
     [] {
         LineList lines = kDrawingFilteredLines;
         lines.insert(std::find(lines.begin(), lines.end(), "CIRCLE") + 1,
                      {"  1", FiftyMegabytes()});
         return lines;
     }},
    {"NulAndInvalidShiftJisBytes",
     [] { return WithCrLf(kOddBytesLines); },
     {},
     {},
     [] { return WithoutLineRecord(kOddBytesLines); }},
    {"BinaryDxf",
     BinaryDxf,
     engine::kNotDxfMessage,
     "it is a binary DXF file: only DXF text files are read",
     {}},
    {"Empty", [] { return std::string(); }, engine::kNotDxfMessage, "the file is empty", {}},
    {"OnlyLineEnds",
     [] { return std::string("\r\n\r\n\n"); },
     engine::kNotDxfMessage,
     "reading stopped at line 1: the group code line \"\" is not a number",
     {}},
    // Old Macintosh line ends: the whole file is one line.
    {"CarriageReturnsOnly",
     [] {
         std::string bytes = Dxf(kDrawingLines);
         bytes.erase(std::remove(bytes.begin(), bytes.end(), '\n'), bytes.end());
         return bytes;
     },
     engine::kNotDxfMessage,
     "reading stopped at line 1, the end of the file: the group code line is not a number" +
         kEndedInALine,
     {}},
    {"CutShortInsideARecord",
     [] {
         return Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", "  8", "1-0"});
     },
     engine::kNotDxfMessage,
     "reading stopped at line 8, the end of the file: the ENTITIES section has no ENDSEC",
     {}},
    {"EntitiesNeverEnded",
     [] {
         return Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "CIRCLE", "  8", "0", "  0"});
     },
     engine::kNotDxfMessage,
     "reading stopped at line 9, the end of the file: the group code line \"  0\" has no value "
     "line after it",
     {}},
    {"ACodeLineOfTheEntitiesThatIsNoNumber",
     [] {
         LineList lines = kDrawingLines;
         *std::find(lines.begin(), lines.end(), " 62") = "6 2";
         return Dxf(lines);
     },
     engine::kNotDxfMessage,
     "reading stopped at line 9: the group code line \"6 2\" is not a number",
     {}},
    // Cut after the ENTITIES section, as a drawing still being copied is:
    // written back, it would lose the rest of the drawing.
    {"CutShortAfterTheEntities",
     [] { return CutBefore("EOF"); },
     engine::kNotDxfMessage,
     "reading stopped at line 25, the end of the file: the group code line \"  0\" has no "
     "value line after it",
     {}},
    {"CutShortRightAfterTheEntities",
     [] {
         LineList lines = kDrawingLines;
         lines.resize(lines.size() - 2);
         return Dxf(lines);
     },
     engine::kNotDxfMessage,
     "reading stopped at line 24, the end of the file: no (0, EOF) pair ends the drawing, "
     "which may have been cut short",
     {}},
    {"NoEndOfFileAfterTheLastSection",
     [] {
         LineList lines = kDrawingLines;
         lines.resize(lines.size() - 2);
         lines.insert(lines.end(), {"  0", "SECTION", "  2", "OBJECTS", "  0", "ENDSEC"});
         return Dxf(lines);
     },
     engine::kNotDxfMessage,
     "reading stopped at line 30, the end of the file: no (0, EOF) pair ends the drawing, "
     "which may have been cut short",
     {}},
    {"ACodeLineOfTheTailThatIsNoNumber",
     [] {
         LineList lines = kDrawingLines;
         lines.insert(lines.end() - 2, {"  0", "SECTION", "  2", "OBJECTS", "x0", "ENDSEC"});
         return Dxf(lines);
     },
     engine::kNotDxfMessage,
     "reading stopped at line 29: the group code line \"x0\" is not a number",
     {}},
    // What follows the (0, EOF) pair is no part of the drawing, and goes out as it stands.
    {"LinesAfterTheEndOfFile",
     [] { return Dxf(kDrawingLines) + "trash\r\nbeyond\r\nEOF"; },
     {},
     {},
     [] {
         LineList lines = kDrawingFilteredLines;
         lines.insert(lines.end(), {"trash", "beyond", "EOF"});
         return lines;
     }},
};

// So that a failing case shows its name, not its bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class BadInputs : public E2eTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, AreReportedAndTheRunGoesOnWithTheNextFile) {
    const BadInput& c = GetParam();
    Write("src/bad.dxf", c.bytes());
    Write("src/good.dxf", Dxf(kDrawingLines));
    std::filesystem::create_directories(At("out"));
    const Snapshot sources = SnapshotOf(At("src"));

    std::vector<std::string> arguments = kDrawingSelection;
    arguments.insert(arguments.end(), {"-m", "3", "-d", "out", "src/bad.dxf", "src/good.dxf"});
    const ProgramResult result = Run(arguments);

    Snapshot written = {{"good.dxf", WithCrLf(kDrawingFilteredLines)}};
    if (c.message.empty()) {
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.substr(0, 30), "2 written, 0 skipped, 0 failed");
        written["bad.dxf"] = WithCrLf(c.written());
    } else {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "src/bad.dxf: " + std::string(c.message) + ": " + c.reason + "\n");
        EXPECT_EQ(result.out.substr(0, 30), "1 written, 0 skipped, 1 failed");
    }
    EXPECT_TRUE(SameSnapshot(written, SnapshotOf(At("out"))));
    EXPECT_TRUE(SameSnapshot(sources, SnapshotOf(At("src"))));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolvaner::e2e
