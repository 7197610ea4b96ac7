/*
 * Runs FilterEntities over small DXF texts and checks which records stay, which are dropped, which
 * have their colour set to 7 and which files are refused. Section and Entity build the texts; the
 * case tables pair a source with a selection and, for files that are accepted, the expected lines
 * and counts. A source goes into a DxfLineBuffer, the filter fills a ResultRuns, and the result is
 * compared line by line. The parameterised tests run each table first with the default walk and
 * then with each RecordWalk named, so that all walks are held to one answer.
 */
#include "engine/entity_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dxf_syntax.h"
#include "engine/line_ends.h"
#include "tests/engine/dxf_lines.h"
#include "tests/support/line_walk.h"
#include "tests/support/scripted_dialogs.h"

namespace tolvaner::engine {
namespace {

using support::CountLines;

using testing::FixtureLines;
using testing::LoadBytes;
using testing::SameLines;
using testing::WithCrLf;

// Two whole pairs, the second naming the section. What is appended must start on a code line, or
// every pair after it is read one line off.
constexpr std::string_view kSectionHead = "  0\nSECTION\n  2\nENTITIES\n";
// Starts with the ENDSEC record, whose code 0 also closes the last entity before it. Without that
// pair the last record would have no end and the file would be refused.
constexpr std::string_view kSectionTail = "  0\nENDSEC\n  0\nEOF\n";

// An ENTITIES section holding records, and the end of the file after it.
std::string Section(std::string_view records) {
    // The views are turned into strings first because a std::string and a std::string_view cannot
    // be joined with + directly.
    return std::string(kSectionHead) + std::string(records) + std::string(kSectionTail);
}

// One entity: its "  0", type line, layer, and the group lines after them.
std::string Entity(std::string_view type, std::string_view layer,
                   std::string_view more = " 10\n0.0\n") {
    // The layer pair comes straight after the type, and more has to be whole pairs, each line with
    // its line feed. Entity("LINE", "1-0") gives "  0", "LINE", "  8", "1-0", " 10", "0.0": six
    // lines, three pairs.
    return "  0\n" + std::string(type) + "\n  8\n" + std::string(layer) + "\n" + std::string(more);
}

// The last member stays false here; the test that needs jwcadForm sets it on the returned
// selection.
DeleteSelection Select(std::vector<std::string> types, std::vector<std::string> layers,
                       bool blackMode = false) {
    return DeleteSelection{std::move(types), std::move(layers), blackMode, false};
}

// Two bytes of Shift-JIS: 壁 (wall).
const std::string kWall = "\x95\xC7";

// One row of a case table: the source goes in with the selection, and expected, removed and
// recoloured are what must come out.
struct FilterCase {
    // Becomes part of the GoogleTest name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    std::string name;
    std::string source;
    DeleteSelection selection;
    // Written with plain line feeds even where the source has CR LF, because the result is
    // compared by lines.
    std::string expected;
    // Counts records, not selected entities: a dropped POLYLINE with two VERTEX records and a
    // SEQEND counts as 4.
    int removed = 0;
    // Counts kept records only. In ColourOptionMakesKeptColoursSeven three records have a colour,
    // one of them is dropped, and the count is 2.
    int recoloured = 0;
};

// These three differ in one respect at a time: kLine10 and kLine20 in the layer, kLine10 and
// kCircle10 in the type. A case that keeps one and drops the other shows which of the two decided.
const std::string kLine10 = Entity("LINE", "1-0");
const std::string kLine20 = Entity("LINE", "2-0");
const std::string kCircle10 = Entity("CIRCLE", "1-0");

// A dropped POLYLINE or INSERT takes the VERTEX or ATTRIB records right after it and the first
// SEQEND, whatever their own layers. In POLYLINE, VERTEX, VERTEX, SEQEND, VERTEX, LINE the first
// four go; the last VERTEX is judged by itself and stays. A record of another type ends the chain
// and is not taken with it.
std::vector<FilterCase> FilterCases() {
    // A record is dropped when its type is in the first list and its layer in the second, in any
    // combination. With CIRCLE and LINE on 3-0 and 1-0, the LINE on 1-0 and both CIRCLEs go, which
    // makes 3, while the ARC on 3-0 and the LINE on 2-0 stay.
    return {
        {"FirstEntityDropped", Section(kLine10 + kCircle10 + kLine20), Select({"LINE"}, {"1-0"}),
         Section(kCircle10 + kLine20), 1, 0},
        {"LastEntityDropped", Section(kCircle10 + kLine20 + kLine10), Select({"LINE"}, {"1-0"}),
         Section(kCircle10 + kLine20), 1, 0},
        {"AllEntitiesDropped",
         Section(kLine10 + Entity("LINE", "1-0", " 62\n     3\n") + kCircle10),
         Select({"LINE", "CIRCLE"}, {"1-0"}, true), Section(""), 3, 0},
        {"EveryListedTypeAndLayerCounts",
         Section(kLine10 + Entity("ARC", "3-0") + kCircle10 + Entity("CIRCLE", "3-0") + kLine20),
         Select({"CIRCLE", "LINE"}, {"3-0", "1-0"}), Section(Entity("ARC", "3-0") + kLine20), 3, 0},
        {"ChosenTypeOnUnlistedLayerStays", Section(kLine20 + kLine10), Select({"LINE"}, {"1-0"}),
         Section(kLine20), 1, 0},
        {"ListedLayerOfUnchosenTypeStays", Section(kCircle10 + kLine10),
         Select({"ARC", "LINE"}, {"1-0"}), Section(kCircle10), 1, 0},
        {"LayerNamesCompareExactly",
         Section(kLine10 + Entity("LINE", "1-A") + Entity("LINE", "1-0 ")),
         Select({"LINE"}, {"1-00", "1-0 x", "1-a", " 1-0"}),
         Section(kLine10 + Entity("LINE", "1-A") + Entity("LINE", "1-0 ")), 0, 0},
        {"TypeLinesCompareExactly",
         Section(Entity("line", "1-0") + Entity("LINE ", "1-0") + Entity(" LINE", "1-0")),
         Select({"LINE"}, {"1-0"}),
         Section(Entity("line", "1-0") + Entity("LINE ", "1-0") + Entity(" LINE", "1-0")), 0, 0},
        {"CodePageLayerNamesCompareAsText",
         Section(Entity("LINE", kWall) + Entity("LINE", kWall + " ") + kLine10),
         Select({"LINE"}, {"壁"}), Section(Entity("LINE", kWall + " ") + kLine10), 1, 0},
        {"ColourOptionMakesKeptColoursSeven",
         Section(Entity("LINE", "2-0", " 62\n     1\n 10\n0.0\n") +
                 Entity("CIRCLE", "2-0", " 62\n256\n") + Entity("ARC", "2-0") +
                 Entity("LINE", "1-0", " 62\n     5\n")),
         Select({"LINE"}, {"1-0"}, true),
         Section(Entity("LINE", "2-0", " 62\n     7\n 10\n0.0\n") +
                 Entity("CIRCLE", "2-0", " 62\n     7\n") + Entity("ARC", "2-0")),
         1, 2},
        {"ColourOptionOffKeepsColours",
         Section(Entity("LINE", "2-0", " 62\n     1\n") + Entity("LINE", "1-0", " 62\n     5\n")),
         Select({"LINE"}, {"1-0"}), Section(Entity("LINE", "2-0", " 62\n     1\n")), 1, 0},
        {"ColourOptionLeavesHeadAndBlocksAlone",
         "  0\nSECTION\n  2\nTABLES\n  0\nLAYER\n  2\n1-0\n 62\n     1\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n1-0\n  0\nLINE\n  8\n1-0\n 62\n     2\n"
         "  0\nENDBLK\n  0\nENDSEC\n" +
             Section(Entity("CIRCLE", "2-0", " 62\n     3\n")),
         Select({"LINE"}, {"1-0"}, true),
         "  0\nSECTION\n  2\nTABLES\n  0\nLAYER\n  2\n1-0\n 62\n     1\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n1-0\n  0\nLINE\n  8\n1-0\n 62\n     2\n"
         "  0\nENDBLK\n  0\nENDSEC\n" +
             Section(Entity("CIRCLE", "2-0", " 62\n     7\n")),
         0, 1},
        // A colour value that reads "  0" is a value: the LINE ends at the
        // next code-0 pair, and the CIRCLE after it is judged by itself.
        {"ColourValueReadingZeroIsAValue",
         Section("  0\nLINE\n  8\n2-0\n 62\n  0\n 10\n0.0\n" + kCircle10),
         Select({"CIRCLE"}, {"1-0"}, true), Section("  0\nLINE\n  8\n2-0\n 62\n     7\n 10\n0.0\n"),
         1, 1},
        {"RecordWithoutOwnLayerIsKept",
         Section("  0\nLINE\n 10\n0.0\n" + kCircle10 + "  0\nLINE\n  6\nDASHED\n"),
         Select({"LINE", "CIRCLE"}, {"1-0"}),
         Section("  0\nLINE\n 10\n0.0\n  0\nLINE\n  6\nDASHED\n"), 1, 0},
        // The ENDSEC record starts the tail: the OBJECTS section after it
        // is neither filtered nor recoloured.
        {"EmptySectionEndsTheRecords",
         "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" + kLine10 +
             "  0\nLINE\n  8\n1-0\n 62\n     1\n" + std::string(kSectionTail),
         Select({"LINE", "ENDSEC", "SECTION"}, {"1-0"}, true),
         "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" + kLine10 +
             "  0\nLINE\n  8\n1-0\n 62\n     1\n" + std::string(kSectionTail),
         0, 0},
        {"EmptySectionAtTheEndOfTheFile", Section(""), Select({"LINE"}, {"1-0"}), Section(""), 0,
         0},
        {"DroppedPolylineTakesItsVerticesAndSeqend",
         Section(Entity("POLYLINE", "1-0", " 66\n     1\n") + Entity("VERTEX", "2-0") +
                 Entity("VERTEX", "2-0") + "  0\nSEQEND\n" + Entity("VERTEX", "2-0") + kLine20),
         Select({"POLYLINE"}, {"1-0"}), Section(Entity("VERTEX", "2-0") + kLine20), 4, 0},
        {"DroppedInsertTakesItsAttributesAndSeqend",
         Section(Entity("INSERT", "1-0", " 66\n     1\n") + Entity("ATTRIB", "5-5") +
                 Entity("ATTRIB", "5-5") + Entity("SEQEND", "5-5") + kCircle10),
         Select({"INSERT"}, {"1-0"}), Section(kCircle10), 4, 0},
        {"DroppedPolylineWithoutVertices",
         Section(Entity("POLYLINE", "1-0") + Entity("SEQEND", "1-0") + Entity("SEQEND", "1-0")),
         Select({"POLYLINE"}, {"1-0"}), Section(Entity("SEQEND", "1-0")), 2, 0},
        {"ChainEndsAtAnotherType",
         Section(Entity("POLYLINE", "1-0") + kLine20 + Entity("VERTEX", "2-0") +
                 Entity("SEQEND", "2-0")),
         Select({"POLYLINE"}, {"1-0"}),
         Section(kLine20 + Entity("VERTEX", "2-0") + Entity("SEQEND", "2-0")), 1, 0},
        {"InsertChainTakesNoVertices",
         Section(Entity("INSERT", "1-0") + Entity("VERTEX", "2-0") + kLine20),
         Select({"INSERT"}, {"1-0"}), Section(Entity("VERTEX", "2-0") + kLine20), 1, 0},
        {"KeptPolylineKeepsItsChain",
         Section(Entity("POLYLINE", "2-0") + Entity("VERTEX", "1-0") + Entity("VERTEX", "2-0") +
                 Entity("SEQEND", "1-0")),
         Select({"POLYLINE", "VERTEX"}, {"1-0"}),
         Section(Entity("POLYLINE", "2-0") + Entity("VERTEX", "2-0") + Entity("SEQEND", "1-0")), 1,
         0},
        // Named with its POLYLINE or INSERT, a SEQEND still goes only with
        // a dropped one: a kept chain keeps its end.
        {"KeptChainsKeepTheirSeqend",
         Section(Entity("POLYLINE", "2-0") + Entity("VERTEX", "2-0") + Entity("SEQEND", "1-0") +
                 Entity("INSERT", "2-0") + Entity("ATTRIB", "2-0") + Entity("SEQEND", "1-0")),
         Select({"POLYLINE", "INSERT", "SEQEND"}, {"1-0"}),
         Section(Entity("POLYLINE", "2-0") + Entity("VERTEX", "2-0") + Entity("SEQEND", "1-0") +
                 Entity("INSERT", "2-0") + Entity("ATTRIB", "2-0") + Entity("SEQEND", "1-0")),
         0, 0},
        {"DroppedChainIsNotRecoloured",
         Section(Entity("POLYLINE", "1-0", " 62\n     1\n") +
                 Entity("VERTEX", "2-0", " 62\n     1\n") + "  0\nSEQEND\n" +
                 Entity("LINE", "2-0", " 62\n     1\n")),
         Select({"POLYLINE"}, {"1-0"}, true), Section(Entity("LINE", "2-0", " 62\n     7\n")), 3,
         1},
    };
}

// Group code lines as writers other than the usual ones write them, and
// value lines that read like codes, where the file's own codes say what
// they are.
std::vector<FilterCase> PairCases() {
    // The values "  0", "  8" and " 62" stand under codes 2, 3 and 72. A search for lines that
    // look like codes would stop at them; reading in pairs passes over them.
    const std::string ltype =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n  0\nLTYPE\n  2\n  0\n  3\n  8\n"
        " 72\n 62\n  0\nENDTAB\n  0\nENDSEC\n";
    // Here each misleading value stands in a header variable: "  8" under code 8, " 62" under code
    // 62 and "  0" under code 1. The last is followed by a real "  0", so taking the value for the
    // code would shift all later pairs by one line.
    const std::string header =
        "  0\nSECTION\n  2\nHEADER\n  9\n$CLAYER\n  8\n  8\n  9\n$CECOLOR\n"
        " 62\n 62\n  9\n$MENU\n  1\n  0\n  0\nENDSEC\n";
    // The section is found by the pair 2/ENTITIES directly after 0/SECTION. In this text the name
    // follows a layer pair of a BLOCK, so the search has to go on past it.
    const std::string blocks =  // a BLOCK named ENTITIES, a text "ENTITIES"
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nENTITIES\n  1\nENTITIES\n"
        "  0\nENDBLK\n  0\nENDSEC\n";
    // The same pairs with unpadded code lines. A kept colour code stays as bare "62", while its
    // new value is still written as "     7", six characters wide.
    const std::string bare =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n1-0\n10\n0.0\n0\nCIRCLE\n8\n1-0\n"
        "62\n1\n0\nENDSEC\n0\nEOF\n";
    // Codes are compared as numbers, so "000" ends a record just as "  0" does, and a kept code
    // line keeps its own spelling. In TextValuesReadingCodes the first TEXT goes by its real layer
    // 1-0; the second has no layer, stays and gets colour 7; the third is on layer "  8", which is
    // not listed, and stays. That gives 1 removed and 1 recoloured.
    return {
        {"BareCodes", bare, Select({"LINE"}, {"1-0"}, true),
         "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n1-0\n62\n     7\n0\nENDSEC\n0\nEOF\n", 1, 1},
        {"RaggedCodes",
         " 0\nSECTION\n2 \nENTITIES\n   0\nLINE\n\t8\n1-0\n0\nCIRCLE\n 8\n2-0\n 62 \n3\n"
         "000\nENDSEC\n  0\nEOF\n",
         Select({"LINE"}, {"1-0"}, true),
         " 0\nSECTION\n2 \nENTITIES\n0\nCIRCLE\n 8\n2-0\n 62 \n     7\n000\nENDSEC\n  0\nEOF\n", 1,
         1},
        {"PaddedCodes",
         "   0\nSECTION\n   2\nENTITIES\n   0\nLINE\n   8\n1-0\n   0\nARC\n   8\n1-0\n"
         "   0\nENDSEC\n   0\nEOF\n",
         Select({"LINE"}, {"1-0"}),
         "   0\nSECTION\n   2\nENTITIES\n   0\nARC\n   8\n1-0\n"
         "   0\nENDSEC\n   0\nEOF\n",
         1, 0},
        // A text "  8" before the layer is no layer code; a text " 62" is no
        // colour code, and the code line after it stays; a text "  0" ends
        // nothing.
        {"TextValuesReadingCodes",
         Section("  0\nTEXT\n  1\n  8\n  8\n1-0\n  0\nTEXT\n  1\n 62\n 62\n     2\n 40\n1.0\n"
                 "  0\nTEXT\n  1\n  0\n  8\n  8\n  1\nx\n"),
         Select({"TEXT"}, {"1-0", "  0", "ENDSEC"}, true),
         Section("  0\nTEXT\n  1\n 62\n 62\n     7\n 40\n1.0\n  0\nTEXT\n  1\n  0\n  8\n  8\n"
                 "  1\nx\n"),
         1, 1},
        {"TextValueReadingZeroInADroppedRecord",
         Section("  0\nTEXT\n  8\n1-0\n  1\n  0\n  1\nENDSEC\n" + kLine20),
         Select({"TEXT"}, {"1-0"}), Section(kLine20), 1, 0},
        {"LayerValueReadingZero", Section(Entity("LINE", "  0") + kLine20),
         Select({"LINE"}, {"  0"}), Section(kLine20), 1, 0},
        {"CodeLikeValuesInTheHead", header + ltype + blocks + Section(kLine10 + kLine20),
         Select({"LINE"}, {"1-0", "  8"}, true), header + ltype + blocks + Section(kLine20), 1, 0},
        {"EntitiesAsAValueIsNoSection", blocks + "  0\nSECTION\n  1\nENTITIES\n" + Section(kLine10),
         Select({"LINE"}, {"1-0"}), blocks + "  0\nSECTION\n  1\nENTITIES\n" + Section(""), 1, 0},
        // Pairs between the ENTITIES pair and the first record go out as they stand.
        {"PairsBeforeTheFirstRecord",
         "  0\nSECTION\n  2\nENTITIES\n  5\n1A\n 62\n     1\n" + kLine10 +
             std::string(kSectionTail),
         Select({"LINE"}, {"1-0"}, true),
         "  0\nSECTION\n  2\nENTITIES\n  5\n1A\n 62\n     1\n" + std::string(kSectionTail), 1, 0},
        // The tail is not read: lines after EOF, an odd number of them, and
        // lines that are no code go out as they stand.
        {"TextAfterEof", Section(kLine10) + "garbage\n  0\n\x1A", Select({"LINE"}, {"1-0"}),
         Section("") + "garbage\n  0\n\x1A", 1, 0},
        {"TailNeedsNoPairs", std::string(kSectionHead) + kLine10 + "  0\nENDSEC\n  0\nEOF",
         Select({"LINE"}, {"1-0"}), std::string(kSectionHead) + "  0\nENDSEC\n  0\nEOF", 1, 0},
        {"CrLfAndLfLines",
         "  0\r\nSECTION\n  2\r\nENTITIES\r\n  0\nLINE\r\n  8\n1-0\r\n  0\nENDSEC\r\n  0\nEOF",
         Select({"LINE"}, {"1-0"}), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF", 1, 0},
    };
}

// Test names show the case's name rather than its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; it only ties the rows of both tables to the two tests below, so a new
// row is run by both.
class FilterEntitiesCases : public ::testing::TestWithParam<FilterCase> {};

// Leaves the tally and the walk at their defaults, the shortest form of the call.
TEST_P(FilterEntitiesCases, GivesTheExpectedLines) {
    const FilterCase& c = GetParam();
    DxfLineBuffer sourceLines;
    ResultRuns resultRuns;
    LoadBytes(sourceLines, c.source);
    tolvaner::support::ScriptedDialogs dialogs;

    const FilterResult result = FilterEntities(c.selection, sourceLines, resultRuns, dialogs);

    // Stops here on a refusal, since the lines and counts of a refused file would only add
    // misleading failures.
    ASSERT_TRUE(result.accepted);
    EXPECT_TRUE(dialogs.Messages().empty());
    // Compares lines rather than bytes, so a source with mixed line ends can be checked against an
    // expected text with line feeds only.
    EXPECT_TRUE(SameLines(FixtureLines(c.expected), resultRuns));
    EXPECT_EQ(result.removedRecords, c.removed);
    EXPECT_EQ(result.recolouredRecords, c.recoloured);
}

// Every case read by each walk, as it stands and CR LF throughout (the form
// the block walk reads), and again with lines after EOF that take the
// records out of the last 64 bytes, where the blocks leave them to the pairs.
TEST_P(FilterEntitiesCases, EveryWalkGivesTheExpectedLines) {
    const FilterCase& c = GetParam();
    std::string trailer;
    // Each turn adds one whole pair of 36 bytes, so twelve turns put 432 bytes after the records,
    // well beyond the 64 the blocks leave over.
    for (int i = 0; i < 12; ++i) trailer += "999\nlines after the end of the file\n";
    // Without a final line feed the trailer would run into the last line and turn "EOF" into
    // "EOF999". The test for empty comes first because back() must not be called on an empty
    // string.
    const bool endsInLineFeed = !c.source.empty() && c.source.back() == '\n';
    // Up to twelve runs a case: two forms of line end, with and without the trailer, by three
    // walks.
    for (const bool crLf : {false, true}) {
        for (const bool trailed : {false, true}) {
            if (trailed && !endsInLineFeed) continue;
            std::string source = c.source + (trailed ? trailer : "");
            // Expected gets the same trailer because what follows the section's end has to come
            // out unchanged.
            std::string expected = c.expected + (trailed ? trailer : "");
            // A source that has carriage returns of its own is about mixed line ends, so it is run
            // only as it stands.
            if (crLf && source.find('\r') != std::string::npos) continue;
            if (crLf) source = WithCrLf(FixtureLines(source));
            for (const RecordWalk walk :
                 {RecordWalk::Blocks, RecordWalk::BaselineBlocks, RecordWalk::Pairs}) {
                SCOPED_TRACE(::testing::Message() << (crLf ? "CR LF" : "as it stands")
                                                  << (trailed ? ", lines after EOF" : "")
                                                  << ", walk " << static_cast<int>(walk));
                // New buffers for each walk, so that a walk that writes nothing cannot pass on the
                // result of the one before.
                DxfLineBuffer sourceLines;
                ResultRuns resultRuns;
                LoadBytes(sourceLines, source);
                tolvaner::support::ScriptedDialogs dialogs;

                // The null pointer stands in the tally's place: these runs count no layers, and
                // the argument is given only to reach the walk after it.
                const FilterResult result =
                    FilterEntities(c.selection, sourceLines, resultRuns, dialogs, nullptr, walk);

                ASSERT_TRUE(result.accepted);
                EXPECT_TRUE(dialogs.Messages().empty());
                EXPECT_TRUE(SameLines(FixtureLines(expected), resultRuns));
                EXPECT_EQ(result.removedRecords, c.removed);
                EXPECT_EQ(result.recolouredRecords, c.recoloured);
                // The pair walk must report no records by blocks, and neither may a block walk on
                // a file that is not CR LF throughout. For the block walks on CR LF nothing is
                // asked, since a short file may be left wholly to the pairs.
                if (walk == RecordWalk::Pairs || !crLf) {
                    EXPECT_EQ(result.recordsByBlocks, 0);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EntityFilter, FilterEntitiesCases, ::testing::ValuesIn(FilterCases()),
                         [](const auto& p) { return p.param.name; });
// The second prefix keeps the two tables apart in the test names and lets either be run alone with
// a filter on the name.
INSTANTIATE_TEST_SUITE_P(Pairs, FilterEntitiesCases, ::testing::ValuesIn(PairCases()),
                         [](const auto& p) { return p.param.name; });

// Needs no expected text: every row must end in the same message and an empty result.
struct RejectCase {
    std::string name;
    std::string source;
    DeleteSelection selection;
};

// Each row breaks one thing: the section is missing or misnamed, a code line is no number, a
// record has no code 0 after it, a last value is missing, or the file starts with the binary
// sentinel. Dropped records are held to the same rules as kept ones, so a fault in a record that
// would not be written still refuses the file.
std::vector<RejectCase> RejectCases() {
    const std::string head(kSectionHead);
    const DeleteSelection line10 = Select({"LINE"}, {"1-0"});
    // OldMarkerInAValuePlace shows how a shift is noticed: the pairs are 0/LINE, 8/1-0 and 0/"
    // 0", which leaves ENDSEC standing where a code is due, and that is no number.
    return {
        {"EmptyFile", "", line10},
        {"NoEntitiesSection", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", line10},
        {"EntitiesNameNotAfterSection", "  0\nBLOCK\n  2\nENTITIES\n" + kLine10 + "  0\nENDSEC\n",
         line10},
        {"EntitiesOnTheLastLine", head, line10},
        {"EntitiesLineWithoutItsCode", "ENTITIES\n  0\nLINE\n  8\n1-0\n  0\nENDSEC\n", line10},
        {"NothingAfterTheFirstZero", head + "  0\n", line10},
        {"CodeLineNotANumberInTheHead",
         "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\nAC1009\n" + head + kLine20 +
             std::string(kSectionTail),
         line10},
        {"CodeLineNotANumberInARecord", head + kLine20 + "LINE\n  8\n" + std::string(kSectionTail),
         line10},
        {"CodeLineNotANumberInADroppedRecord",
         head + kLine10 + " 1O\nx\n" + std::string(kSectionTail), line10},
        {"OldMarkerInAValuePlace", head + "  0\nLINE\n  8\n1-0\n  0\n  0\nENDSEC\n", line10},
        {"KeptRecordWithoutEnd", head + kCircle10, line10},
        {"ChosenRecordWithoutEnd", head + kLine10, line10},
        {"MissingLastValue", head + "  0\nLINE\n  8\n", line10},
        {"MissingLastValueOfAKeptRecord", head + kLine20 + "  0\n", line10},
        {"MissingLastValueOfADroppedRecord", head + kLine10 + "  0\n", line10},
        {"ColourCodeOnTheLastLine", head + "  0\nLINE\n  8\n2-0\n 62\n",
         Select({"CIRCLE"}, {"1-0"}, true)},
        {"ChainWithoutEnd", head + Entity("POLYLINE", "1-0") + "  0\nVERTEX\n  8\n1-0\n",
         Select({"POLYLINE"}, {"1-0"})},
        {"BinarySentinel", std::string(kBinaryDxfSentinel) + Section(kLine10), line10},
        {"BinarySentinelAlone", std::string(kBinaryDxfSentinel), line10},
    };
}

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class FilterEntitiesRejects : public ::testing::TestWithParam<RejectCase> {};

// The source's bytes are followed in memory by a longer file whose lines
// would complete any record, so that a search running past the last line
// would be caught accepting the file.
TEST_P(FilterEntitiesRejects, ReportsTheFileAndStopsAtItsEnd) {
    const RejectCase& c = GetParam();
    // The string's terminating NUL lands on the first of these line feeds.
    std::string stale = "\n\n";
    // Each turn is 27 bytes, so some 2,700 bytes of believable lines lie behind the source, enough
    // for a search that overruns to find a layer and an ENDSEC.
    for (int i = 0; i < 100; ++i) stale += "  0\n 62\n  8\n1-0\n  0\nENDSEC\n";
    std::string bytes = c.source + stale;
    // Shortening the string moves only its end; the stale text stays in the same allocation behind
    // it.
    bytes.resize(c.source.size());
    DxfLineBuffer sourceLines;
    ResultRuns resultRuns;
    resultRuns.Start("a\r\nb\r\nc\r\n", true);  // a result left from a file before
    // Swapped rather than assigned: a copy would take only the bytes up to the new end and leave
    // the stale ones behind. The joined text is too long for a string's inner buffer, so the swap
    // hands over the allocation itself.
    sourceLines.SpareBytes().swap(bytes);
    ASSERT_TRUE(AdoptSpareBytesAsLines(sourceLines));
    // Two past the end skips the two line feeds and lands on the first space of "  0".
    ASSERT_EQ(sourceLines.Text().data()[c.source.size() + 2], ' ') << "stale bytes not in place";
    tolvaner::support::ScriptedDialogs dialogs;

    const FilterResult result = FilterEntities(c.selection, sourceLines, resultRuns, dialogs);

    EXPECT_FALSE(result.accepted);
    // Comparing the whole list also checks that the message is shown once and that no other goes
    // with it.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kNotDxfMessage)});
    // Nothing of the broken file, nor of the one before, is there to be written.
    EXPECT_EQ(resultRuns.Text(), "");
}

// The failures shown, each with its reason; nothing is asked.
class FailureDialogs : public tolvaner::support::ScriptedDialogs {
public:
    void ShowFailure(std::string_view message, std::string_view reason) override {
        // Builds both strings in place from the views, so the texts are still there after the call
        // that passed them has returned.
        failures.emplace_back(message, reason);
    }
    std::vector<std::pair<std::string, std::string>> failures;
};

// A broken file is broken whichever walk reads it, CR LF throughout too, and
// the reason names the same line.
TEST_P(FilterEntitiesRejects, EveryWalkReportsTheSameReason) {
    const RejectCase& c = GetParam();
    for (const bool crLf : {false, true}) {
        // Putting a carriage return before each line feed would double the one already there, so
        // such a source is run only as it stands.
        if (crLf && c.source.find('\r') != std::string::npos) continue;
        std::string source;
        // Works byte by byte instead of by lines, so the way a broken file ends, which is often
        // the point of the row, is kept.
        for (const char ch : c.source) source += crLf && ch == '\n' ? "\r\n" : std::string(1, ch);
        std::vector<std::string> reasons;
        // Pairs comes first, so reasons[0] is the measure for the two block walks.
        for (const RecordWalk walk :
             {RecordWalk::Pairs, RecordWalk::Blocks, RecordWalk::BaselineBlocks}) {
            SCOPED_TRACE(::testing::Message() << (crLf ? "CR LF" : "as it stands") << ", walk "
                                              << static_cast<int>(walk));
            DxfLineBuffer sourceLines;
            ResultRuns resultRuns;
            LoadBytes(sourceLines, source);
            FailureDialogs dialogs;

            const FilterResult result =
                FilterEntities(c.selection, sourceLines, resultRuns, dialogs, nullptr, walk);

            EXPECT_FALSE(result.accepted);
            // Must come before front(), and must be an ASSERT: it leaves the test, so reasons is
            // not indexed below with fewer than three entries.
            ASSERT_EQ(dialogs.failures.size(), 1U);
            EXPECT_EQ(dialogs.failures.front().first, kNotDxfMessage);
            reasons.push_back(dialogs.failures.front().second);
        }
        // Reasons are compared within one form of line end only, as the list is started anew for
        // each.
        EXPECT_EQ(reasons[1], reasons[0]);
        EXPECT_EQ(reasons[2], reasons[0]);
    }
}

// The prefix can be the same as above because the suite's name differs. Each row runs in both
// reject tests.
INSTANTIATE_TEST_SUITE_P(EntityFilter, FilterEntitiesRejects, ::testing::ValuesIn(RejectCases()),
                         [](const auto& p) { return p.param.name; });

// The replaced values stand in the result only: the source keeps its bytes.
TEST(EntityFilter, ColourOptionLeavesTheSourceAsItWas) {
    // Both colour values are six characters wide, as is "     7". Overwriting them in the source
    // would therefore fit exactly and shift nothing, so only comparing the source's text can show
    // it.
    const std::string source =
        Section(Entity("LINE", "2-0", " 62\n     1\n") + Entity("LINE", "2-1", " 62\n   256\n"));
    const std::string replaced =
        Section(Entity("LINE", "2-0", " 62\n     7\n") + Entity("LINE", "2-1", " 62\n     7\n"));
    DxfLineBuffer sourceLines;
    ResultRuns resultRuns;
    LoadBytes(sourceLines, source);
    tolvaner::support::ScriptedDialogs dialogs;

    // No record is on layer 1-0, so both are kept and both colours are replaced.
    ASSERT_TRUE(
        FilterEntities(Select({"LINE"}, {"1-0"}, true), sourceLines, resultRuns, dialogs).accepted);

    // Read after the filter has run and compared byte for byte, unlike the result below.
    EXPECT_EQ(sourceLines.Text(), source);
    EXPECT_TRUE(SameLines(FixtureLines(replaced), resultRuns));
}

// With the form on, 3-A also matches a layer that has it between two underscores, in either case
// and with any text after the second: _3-a_壁 and _3-A_ go along with 3-A. The layer _3-a lacks the
// second underscore, and 3-a without underscores is still compared exactly, so both stay. With the
// form off only 3-A goes.
TEST(EntityFilter, JwcadFormMatchesJwcadLayerNames) {
    const std::string source =
        Section(Entity("LINE", "_3-a_" + kWall) + Entity("LINE", "_3-A_") + Entity("LINE", "3-A") +
                Entity("LINE", "_3-b_" + kWall) + Entity("LINE", "_3-a") + Entity("LINE", "3-a"));
    const std::string unmatched =
        Section(Entity("LINE", "_3-b_" + kWall) + Entity("LINE", "_3-a") + Entity("LINE", "3-a"));
    // Both rows filter the same source for the same layer, so a difference in the result can come
    // only from the flag.
    struct {
        const char* name;
        bool jwcadForm;
        std::string expected;
    } cases[] = {{"on", true, unmatched},
                 {"off", false,
                  Section(Entity("LINE", "_3-a_" + kWall) + Entity("LINE", "_3-A_") +
                          Entity("LINE", "_3-b_" + kWall) + Entity("LINE", "_3-a") +
                          Entity("LINE", "3-a"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DxfLineBuffer sourceLines;
        ResultRuns resultRuns;
        LoadBytes(sourceLines, source);
        tolvaner::support::ScriptedDialogs dialogs;
        DeleteSelection selection = Select({"LINE"}, {"3-A"});
        // Set for both rows, on the selection itself, because Select has no parameter for it.
        selection.jwcadForm = c.jwcadForm;

        ASSERT_TRUE(FilterEntities(selection, sourceLines, resultRuns, dialogs).accepted);
        EXPECT_TRUE(SameLines(FixtureLines(c.expected), resultRuns));
    }
}

// The buffers serve every file of a run: a shorter second file must not
// carry lines of the first into its result.
TEST(EntityFilter, LongerEarlierFileLeavesNothingInTheResult) {
    std::string longRecords;
    // Six lines a record, so 150 turns make 900 lines. The selection names only LINE, so all of
    // them stay in the first result.
    for (int i = 0; i < 150; ++i) longRecords += Entity("CIRCLE", "9-9", " 62\n     1\n");
    const std::string shortFile = Section(kLine10 + kLine20);
    // Declared once and passed to both runs; the test does not clear them in between, which leaves
    // that to LoadBytes and FilterEntities.
    DxfLineBuffer sourceLines;
    ResultRuns resultRuns;
    tolvaner::support::ScriptedDialogs dialogs;

    LoadBytes(sourceLines, Section(longRecords));
    ASSERT_TRUE(
        FilterEntities(Select({"LINE"}, {"1-0"}, true), sourceLines, resultRuns, dialogs).accepted);
    // Makes sure the first result really was long: 900 lines of records and 8 of head and tail
    // give 908. Were it short, the check at the end would prove little.
    ASSERT_GT(CountLines(resultRuns.Text()), 900);
    LoadBytes(sourceLines, shortFile);
    ASSERT_TRUE(
        FilterEntities(Select({"LINE"}, {"1-0"}, true), sourceLines, resultRuns, dialogs).accepted);

    // The second result has 14 lines: 4 of head, 6 of the kept LINE and 4 of tail. One line left
    // over from the first 908 would make the comparison fail.
    EXPECT_TRUE(SameLines(FixtureLines(Section(kLine20)), resultRuns));
}

}  // namespace
}  // namespace tolvaner::engine
