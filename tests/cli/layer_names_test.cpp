// Layer names given on the command line are text, met by each file's layer
// values read in the encoding that the file names: UTF-8 from AC1021 on, the
// code page of $DWGCODEPAGE before, CP932 without either. --list-layers
// shows the names read the same way.
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {
namespace {

// A drawing with the given header variables (none: no HEADER section) and
// two LINEs, one on the layer value given as bytes and one on "other".
std::string Drawing(std::string_view header, std::string_view layerBytes) {
    std::string bytes;
    if (!header.empty()) {
        bytes += "  0\r\nSECTION\r\n  2\r\nHEADER\r\n" + std::string(header) + "  0\r\nENDSEC\r\n";
    }
    bytes += "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    bytes += "  0\r\nLINE\r\n  8\r\n" + std::string(layerBytes) + "\r\n 10\r\n0.0\r\n";
    bytes += "  0\r\nLINE\r\n  8\r\nother\r\n 10\r\n1.0\r\n";
    bytes += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return bytes;
}

constexpr std::string_view kAc1024 = "  9\r\n$ACADVER\r\n  1\r\nAC1024\r\n";
constexpr std::string_view kAc1015Ansi932 =
    "  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n";
constexpr std::string_view kAc1018Ansi1252 =
    "  9\r\n$ACADVER\r\n  1\r\nAC1018\r\n  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n";
constexpr std::string_view kNoVariables = "  9\r\n$INSBASE\r\n 10\r\n0.0\r\n";

struct NameCase {
    const char* name;
    std::string file;
    const char* layers;  // the -l argument
    int removed;
    const char* listed;  // the listing line of the first LINE's layer
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class LayerNames : public CliTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LayerNames, MeetTheValuesAsTheFileEncodesThem) {
    const NameCase& c = GetParam();
    Write("a.dxf", c.file);
    std::filesystem::create_directories(At("out"));

    const ProgramResult run = Run({"-t", "LINE", "-l", c.layers, "-m", "3", "-d", "out", "a.dxf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 written, 0 skipped, 0 failed; " + std::to_string(c.removed) +
                           (c.removed == 1 ? " entity" : " entities") + " removed, 0 recoloured\n");

    const ProgramResult listing = Run({"--list-layers", "a.dxf"});
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.out, "a.dxf\n  " + std::string(c.listed) + ": LINE 1\n  \"other\": LINE 1\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, LayerNames,
    ::testing::Values(
        NameCase{"Utf8InAc1024", Drawing(kAc1024, "\xE5\xA3\x81"), "壁", 1, "\"壁\""},
        NameCase{"Cp932InAc1015WithAnsi932", Drawing(kAc1015Ansi932, "\x95\xC7"), "壁", 1,
                 "\"壁\""},
        NameCase{"Cp1252", Drawing(kAc1018Ansi1252, "trac\xE9"), "tracé", 1, "\"tracé\""},
        NameCase{"Cp1252Escape", Drawing(kAc1018Ansi1252, "trac\\U+00E9"), "tracé", 1, "\"tracé\""},
        NameCase{"NoCaseFolding", Drawing(kAc1018Ansi1252, "trac\xE9"), "TRACÉ,trace", 0,
                 "\"tracé\""},
        NameCase{"NoHeaderVariablesIs932", Drawing(kNoVariables, "\x95\xC7"), "壁", 1, "\"壁\""},
        NameCase{"NoHeaderIs932", Drawing("", "\x95\xC7"), "壁", 1, "\"壁\""},
        // CP932 bytes in a UTF-8 drawing do not decode: they match nothing.
        NameCase{"ValueThatDoesNotDecode", Drawing(kAc1024, "\x95\xC7"), "壁,\xEF\xBF\xBD", 0,
                 "\"\xEF\xBF\xBD\xEF\xBF\xBD\" (does not read as text; matches no listed name)"},
        // A name that CP932 cannot hold is no "?" that matches a layer "雪?".
        NameCase{"NameOutsideCp932", Drawing("", "\x90\xE1?"), "雪☃", 0, "\"雪?\""},
        NameCase{"NameOutsideCp932InUtf8", Drawing(kAc1024, "雪☃"), "雪☃", 1, "\"雪☃\""}),
    [](const auto& named) { return std::string(named.param.name); });

// Values whose bytes differ but read as one name are one layer of the listing.
TEST_F(CliTest, ListLayersJoinsValuesThatReadAsOneName) {
    std::string file = Drawing(kAc1018Ansi1252, "trac\xE9");
    file.insert(file.find("  0\r\nENDSEC\r\n  0\r\nEOF"),
                "  0\r\nCIRCLE\r\n  8\r\ntrac\\U+00E9\r\n  0\r\nLINE\r\n  8\r\ntrac\\U+00E9\r\n");
    Write("a.dxf", file);
    const ProgramResult listing = Run({"--list-layers", "a.dxf"});
    EXPECT_EQ(listing.out, "a.dxf\n  \"tracé\": LINE 2, CIRCLE 1\n  \"other\": LINE 1\n");
}

// A real drawing of AutoCAD with French layer names in code page 1252.
TEST_F(CliTest, RealCp1252DrawingIsFilteredByItsLayerGivenAsText) {
    const auto corpus = CorpusFolder();
    if (!corpus) GTEST_SKIP() << "the corpus folder " << TOLVANER_CORPUS_DIR << " is absent";
    const std::string source = (*corpus / "sky_issue52.dxf").string();
    std::filesystem::create_directories(At("out"));

    const ProgramResult before = Run({"--list-layers", source});
    EXPECT_NE(before.out.find("  \"tracé\": LWPOLYLINE 38, INSERT 6, SEQEND 6\n"),
              std::string::npos)
        << before.out;

    // The INSERTs take their SEQENDs along.
    const ProgramResult run =
        Run({"-t", "LWPOLYLINE,INSERT", "-l", "tracé", "-m", "3", "-d", "out", source});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 written, 0 skipped, 0 failed; 50 entities removed, 0 recoloured\n");
    const ProgramResult after = Run({"--list-layers", "out/sky_issue52.dxf"});
    EXPECT_EQ(after.out.find("tracé"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("\"Cut Lazer out line\""), std::string::npos) << after.out;
}

}  // namespace
}  // namespace tolvaner::cli::test
