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

struct BadInput {
    const char* name;
    std::function<std::string()> bytes;
    std::string_view message;  // empty: the file is accepted and written
    std::function<LineList()> written;
};

const BadInput kBadInputs[] = {
    {"OneLineTooMany",
     [] { return Dxf(PaddedDrawing(kMaxLines + 1, kDrawingLines)); },
     engine::kReadErrorMessage,
     {}},
    {"ExactlyTheMostLines",
     [] { return Dxf(PaddedDrawing(kMaxLines, kDrawingLines)); },
     {},
     [] {
         return PaddedDrawing(kMaxLines - kDrawingLines.size() + kDrawingFilteredLines.size(),
                              kDrawingFilteredLines);
     }},
    {"FiftyMegabytesInOneLine", FiftyMegabytes, engine::kNotDxfMessage, {}},
    {"FiftyMegabyteLineInAKeptEntity",
     [] {
         // Put in as bytes: converting 50 MB of ASCII line by line would only slow the test.
         std::string bytes = Dxf(kDrawingLines);
         bytes.insert(bytes.find("CIRCLE\r\n") + 8, "  1\r\n" + FiftyMegabytes() + "\r\n");
         return bytes;
     },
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
     [] { return WithoutLineRecord(kOddBytesLines); }},
    {"BinaryDxf", BinaryDxf, engine::kNotDxfMessage, {}},
    {"Empty", [] { return std::string(); }, engine::kNotDxfMessage, {}},
    {"OnlyLineEnds", [] { return std::string("\r\n\r\n\n"); }, engine::kNotDxfMessage, {}},
    // Old Macintosh line ends: the whole file is one line.
    {"CarriageReturnsOnly",
     [] {
         std::string bytes = Dxf(kDrawingLines);
         bytes.erase(std::remove(bytes.begin(), bytes.end(), '\n'), bytes.end());
         return bytes;
     },
     engine::kNotDxfMessage,
     {}},
    {"CutShortInsideARecord",
     [] {
         return Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", "  8", "1-0"});
     },
     engine::kNotDxfMessage,
     {}},
    {"EntitiesNeverEnded",
     [] {
         return Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "CIRCLE", "  8", "0", "  0"});
     },
     engine::kNotDxfMessage,
     {}},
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
        EXPECT_EQ(result.err, "src/bad.dxf: " + std::string(c.message) + "\n");
        EXPECT_EQ(result.out.substr(0, 30), "1 written, 0 skipped, 1 failed");
    }
    EXPECT_TRUE(SameSnapshot(written, SnapshotOf(At("out"))));
    EXPECT_TRUE(SameSnapshot(sources, SnapshotOf(At("src"))));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolvaner::e2e
