// Listed names with "*" and "?", and the Jw_cad form "g-l <name>", on the
// command line and from a settings file the window wrote; --exact-layers
// turns both off, and --list-layers says which layer each listed name takes.
#include <ostream>
#include <string>
#include <vector>

#include "settings/settings_record.h"
#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {
namespace {

// One LINE on each layer, in this order; stored in CP932.
const std::vector<std::string> kLayers = {"A-1",     "A-壁",       "a-2",       "B-1",
                                          "_3-a_壁", "0-A 通り芯", "0-A通り芯", "通り芯"};

std::string LineOn(const std::string& layer) { return "  0\nLINE\n  8\n" + layer + "\n"; }

// Makes both the input and the expected results, so a comparison covers the whole file byte for
// byte. The layers must come in the order of kLayers, and an empty list gives an ENTITIES section
// without entities.
std::string DrawingOf(const std::vector<std::string>& layers) {
    std::string entities;
    for (const std::string& layer : layers) entities += LineOn(layer);
    return CodePageLines("  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n");
}

// The two lists name the layers still in the result, not those taken.
struct PatternCase {
    const char* name;
    const char* layers;  // the -l argument
    std::vector<std::string> keptWithForms;
    std::vector<std::string> keptExact;  // with --exact-layers
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class LayerPatterns : public CliTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(LayerPatterns, TakeTheLayersTheyDescribe) {
    const PatternCase& c = GetParam();
    Write("a.dxf", DrawingOf(kLayers));
    // The source is written once, since -o sends the result to another file. The second pass meets
    // the out.dxf of the first.
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "--exact-layers" : "wildcards and the Jw_cad form");
        std::vector<std::string> arguments = {"-t", "LINE", "-l", c.layers, "-o", "out.dxf", "-y"};
        if (exact) arguments.push_back("--exact-layers");
        arguments.push_back("a.dxf");
        const ProgramResult run = Run(arguments);
        // Stops the test here, because after a failed second run out.dxf would still hold the
        // first run's result and be compared by mistake.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Read("out.dxf"), DrawingOf(exact ? c.keptExact : c.keptWithForms));
    }
}

// Wildcards heed case in plain names: "A-*" takes "A-1" and "A-壁" and leaves "a-2". A "?" stands
// for one character, not one byte, so "A-?" takes "A-壁" although 壁 has two bytes in CP932. Jw_cad
// numbers are met in either case: "3-A" takes "_3-a_壁". With --exact-layers a listed text must
// equal the whole layer name, so of these cases only "0-A 通り芯" still removes a LINE.
INSTANTIATE_TEST_SUITE_P(
    Cli, LayerPatterns,
    ::testing::Values(
        PatternCase{"AnyRun",
                    "A-*",
                    {"a-2", "B-1", "_3-a_壁", "0-A 通り芯", "0-A通り芯", "通り芯"},
                    kLayers},
        PatternCase{"OneCharacter",
                    "?-1",
                    {"A-壁", "a-2", "_3-a_壁", "0-A 通り芯", "0-A通り芯", "通り芯"},
                    kLayers},
        PatternCase{"OneNonAsciiCharacter",
                    "A-?",
                    {"a-2", "B-1", "_3-a_壁", "0-A 通り芯", "0-A通り芯", "通り芯"},
                    kLayers},
        PatternCase{"Everything", "*", {}, kLayers},
        PatternCase{"ANameWithABlank",
                    "0-A 通り芯",
                    {"A-1", "A-壁", "a-2", "B-1", "_3-a_壁", "0-A通り芯", "通り芯"},
                    {"A-1", "A-壁", "a-2", "B-1", "_3-a_壁", "0-A通り芯", "通り芯"}},
        PatternCase{"AWildcardWithABlank",
                    "* 通り芯",
                    {"A-1", "A-壁", "a-2", "B-1", "_3-a_壁", "0-A通り芯", "通り芯"},
                    kLayers},
        // "0-A" takes "0-A 通り芯" by its Jw_cad number, "0-A通り芯" not.
        PatternCase{"JwcadFormWithABlank",
                    "0-A,3-A",
                    {"A-1", "A-壁", "a-2", "B-1", "0-A通り芯", "通り芯"},
                    kLayers},
        // A wildcard takes Jw_cad numbers too: "?-a" takes 3-a and 0-a.
        PatternCase{"AWildcardAndTheJwcadForm",
                    "?-a",
                    {"A-1", "A-壁", "a-2", "B-1", "0-A通り芯", "通り芯"},
                    kLayers},
        PatternCase{"NonAsciiWildcard", "*芯", {"A-1", "A-壁", "a-2", "B-1", "_3-a_壁"}, kLayers}),
    [](const auto& named) { return std::string(named.param.name); });

// Three of the four names take one layer each: "A-*" by wildcard, "3-A" by the Jw_cad number in
// "_3-a_壁", "*芯" by the name's end. "B-1" is taken by none and gets no note, and "X-?", which
// takes nothing, is told in a line of its own.
TEST_F(CliTest, ListLayersShowsWhatEachListedNameTakes) {
    Write("a.dxf", DrawingOf({"A-1", "_3-a_壁", "0-A 通り芯", "B-1"}));
    const ProgramResult listing = Run({"--list-layers", "-l", "A-*,3-A,*芯,X-?", "a.dxf"});
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.out,
              "a.dxf\n"
              "  \"A-1\": LINE 1; taken by \"A-*\"\n"
              "  \"_3-a_壁\": LINE 1; taken by \"3-A\"\n"
              "  \"0-A 通り芯\": LINE 1; taken by \"*芯\"\n"
              "  \"B-1\": LINE 1\n"
              "  no layer here is taken by \"X-?\"\n");

    // The same drawing with the forms off: "A-*" and "3-A" are now plain texts equal to no layer
    // name, so they share the last line in the order given, and only "A-1" takes a layer.
    const ProgramResult exact =
        Run({"--list-layers", "--exact-layers", "-l", "A-*,3-A,A-1", "a.dxf"});
    EXPECT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(exact.out,
              "a.dxf\n"
              "  \"A-1\": LINE 1; taken by \"A-1\"\n"
              "  \"_3-a_壁\": LINE 1\n"
              "  \"0-A 通り芯\": LINE 1\n"
              "  \"B-1\": LINE 1\n"
              "  no layer here is taken by \"A-*\", \"3-A\"\n");
}

// The window keeps a typed wildcard in the settings file as typed; the run
// and the listing take it from there.
TEST_F(CliTest, WildcardsFromASettingsFile) {
    // The empty source stands for the test's folder itself.
    settings::SettingsRecord record = ModeThreeSettings("", "out");
    record.IniCheck[0] = 1;  // LINE
    // Slot 0 holds the number of names as text and the names follow from slot 1, so the count must
    // be changed along with them.
    record.IniLayer[0] = "2";
    record.IniLayer[1] = "A-*";
    record.IniLayer[2] = "?-a";
    // The helper's own ASSERT would leave only the helper; this ends the test, which has no use
    // without the file.
    ASSERT_NO_FATAL_FAILURE(WriteSettingsFile(record));
    Write("a.dxf", DrawingOf(kLayers));
    std::filesystem::create_directories(At("out"));

    const ProgramResult run = Run({"-s", "tolvaner.ini", "a.dxf"});
    ASSERT_EQ(run.status, 0) << run.err;
    // "A-*" takes "A-1" and "A-壁"; "?-a" takes "_3-a_壁" and "0-A 通り芯" by their Jw_cad numbers. The
    // other four of the eight layers stay.
    EXPECT_EQ(Read("out/a.dxf"), DrawingOf({"a-2", "B-1", "0-A通り芯", "通り芯"}));

    const ProgramResult listing = Run({"--list-layers", "-s", "tolvaner.ini", "a.dxf"});
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_NE(listing.out.find("  \"A-壁\": LINE 1; taken by \"A-*\"\n"), std::string::npos)
        << listing.out;
    EXPECT_NE(listing.out.find("  \"0-A 通り芯\": LINE 1; taken by \"?-a\"\n"), std::string::npos)
        << listing.out;
}

}  // namespace
}  // namespace tolvaner::cli::test
