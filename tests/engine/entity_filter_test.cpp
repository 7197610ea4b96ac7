#include "engine/entity_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_splitter.h"
#include "tests/engine/dxf_lines.h"
#include "tests/support/scripted_dialogs.h"

namespace tolvaner::engine {
namespace {

using testing::FixtureLines;
using testing::LinesOf;
using testing::LoadBytes;
using testing::SameLines;

constexpr std::string_view kSectionHead = "  0\nSECTION\n  2\nENTITIES\n";
constexpr std::string_view kSectionTail = "  0\nENDSEC\n  0\nEOF\n";

// An ENTITIES section holding records, and the end of the file after it.
std::string Section(std::string_view records) {
    return std::string(kSectionHead) + std::string(records) + std::string(kSectionTail);
}

// One entity: its "  0", type line, layer, and the group lines after them.
std::string Entity(std::string_view type, std::string_view layer,
                   std::string_view more = " 10\n0.0\n") {
    return "  0\n" + std::string(type) + "\n  8\n" + std::string(layer) + "\n" + std::string(more);
}

DeleteSelection Select(std::vector<std::string> types, std::vector<std::string> layers,
                       bool blackMode = false) {
    return DeleteSelection{std::move(types), std::move(layers), blackMode, false};
}

// Two bytes of Shift-JIS: 壁 (wall).
const std::string kWall = "\x95\xC7";

struct FilterCase {
    std::string name;
    std::string source;
    DeleteSelection selection;
    std::string expected;
    int removed = 0;
    int recoloured = 0;
};

const std::string kLine10 = Entity("LINE", "1-0");
const std::string kLine20 = Entity("LINE", "2-0");
const std::string kCircle10 = Entity("CIRCLE", "1-0");

std::vector<FilterCase> FilterCases() {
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
        // The "  0" that a colour value line reads is replaced before the end
        // test, so the record runs on to the next "  0" and takes the CIRCLE in.
        {"ColourValueIsReplacedBeforeTheEndTest", Section("  0\nLINE\n  8\n2-0\n 62\n" + kCircle10),
         Select({"CIRCLE"}, {"1-0"}, true),
         Section("  0\nLINE\n  8\n2-0\n 62\n     7\nCIRCLE\n  8\n1-0\n 10\n0.0\n"), 0, 1},
        {"RecordWithoutOwnLayerIsKept",
         Section("  0\nLINE\n 10\n0.0\n" + kCircle10 + "  0\nLINE\n  6\nDASHED\n"),
         Select({"LINE", "CIRCLE"}, {"1-0"}),
         Section("  0\nLINE\n 10\n0.0\n  0\nLINE\n  6\nDASHED\n"), 1, 0},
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
        {"DroppedChainIsNotRecoloured",
         Section(Entity("POLYLINE", "1-0", " 62\n     1\n") +
                 Entity("VERTEX", "2-0", " 62\n     1\n") + "  0\nSEQEND\n" +
                 Entity("LINE", "2-0", " 62\n     1\n")),
         Select({"POLYLINE"}, {"1-0"}, true), Section(Entity("LINE", "2-0", " 62\n     7\n")), 3,
         1},
    };
}

// Test names show the case's name rather than its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterEntitiesCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterEntitiesCases, GivesTheExpectedLines) {
    const FilterCase& c = GetParam();
    DxfLineBuffer sourceLines;
    DxfLineBuffer resultLines;
    LoadBytes(sourceLines, c.source);
    tolvaner::support::ScriptedDialogs dialogs;

    const FilterResult result = FilterEntities(c.selection, sourceLines, resultLines, dialogs);

    ASSERT_TRUE(result.accepted);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(SameLines(FixtureLines(c.expected), resultLines));
    EXPECT_EQ(result.removedRecords, c.removed);
    EXPECT_EQ(result.recolouredRecords, c.recoloured);
}

INSTANTIATE_TEST_SUITE_P(EntityFilter, FilterEntitiesCases, ::testing::ValuesIn(FilterCases()),
                         [](const auto& p) { return p.param.name; });

struct RejectCase {
    std::string name;
    std::string source;
    DeleteSelection selection;
};

std::vector<RejectCase> RejectCases() {
    const std::string head(kSectionHead);
    return {
        {"EmptyFile", "", Select({"LINE"}, {"1-0"})},
        {"NoEntitiesLine", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n",
         Select({"LINE"}, {"1-0"})},
        {"EntitiesOnTheLastLine", head, Select({"LINE"}, {"1-0"})},
        {"BareGroupCodes", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n1-0\n0\nENDSEC\n0\nEOF\n",
         Select({"LINE"}, {"1-0"})},
        {"NothingAfterTheFirstZero", head + "  0\n", Select({"LINE"}, {"1-0"})},
        {"KeptRecordWithoutEnd", head + kCircle10, Select({"LINE"}, {"1-0"})},
        {"ChosenRecordWithoutEnd", head + kLine10, Select({"LINE"}, {"1-0"})},
        {"LayerCodeOnTheLastLine", head + "  0\nLINE\n  8\n", Select({"LINE"}, {"1-0"})},
        {"KeptRecordEndsTheFile", head + kLine20 + "  0\n", Select({"LINE"}, {"1-0"})},
        {"DroppedRecordEndsTheFile", head + kLine10 + "  0\n", Select({"LINE"}, {"1-0"})},
        {"ColourCodeOnTheLastLine", head + "  0\nLINE\n  8\n2-0\n 62\n",
         Select({"CIRCLE"}, {"1-0"}, true)},
        {"ChainWithoutEnd", head + Entity("POLYLINE", "1-0") + "  0\nVERTEX\n  8\n1-0\n",
         Select({"POLYLINE"}, {"1-0"})},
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
    for (int i = 0; i < 100; ++i) stale += "  0\n 62\n  8\n1-0\n  0\nENDSEC\n";
    std::string bytes = c.source + stale;
    bytes.resize(c.source.size());
    DxfLineBuffer sourceLines;
    DxfLineBuffer resultLines;
    LoadBytes(resultLines, "a\nb\nc\n");
    sourceLines.SpareBytes().swap(bytes);
    ASSERT_TRUE(AdoptSpareBytesAsLines(sourceLines));
    ASSERT_EQ(sourceLines.Text().data()[c.source.size() + 2], ' ') << "stale bytes not in place";
    tolvaner::support::ScriptedDialogs dialogs;

    const FilterResult result = FilterEntities(c.selection, sourceLines, resultLines, dialogs);

    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kNotDxfMessage)});
    EXPECT_TRUE(SameLines({"a", "b", "c"}, resultLines));
}

INSTANTIATE_TEST_SUITE_P(EntityFilter, FilterEntitiesRejects, ::testing::ValuesIn(RejectCases()),
                         [](const auto& p) { return p.param.name; });

// Whether or not the source's lines were asked for by number before (which
// makes its table of lines), the replaced values land on their own lines.
TEST(EntityFilter, ColourOptionReplacesTheSourceLines) {
    const std::string source =
        Section(Entity("LINE", "2-0", " 62\n     1\n") + Entity("LINE", "2-1", " 62\n   256\n"));
    const std::string replaced =
        Section(Entity("LINE", "2-0", " 62\n     7\n") + Entity("LINE", "2-1", " 62\n     7\n"));
    for (const bool tableFirst : {false, true}) {
        SCOPED_TRACE(tableFirst);
        DxfLineBuffer sourceLines;
        DxfLineBuffer resultLines;
        LoadBytes(sourceLines, source);
        if (tableFirst) {
            ASSERT_TRUE(SameLines(FixtureLines(source), sourceLines));
        }
        tolvaner::support::ScriptedDialogs dialogs;

        ASSERT_TRUE(
            FilterEntities(Select({"LINE"}, {"1-0"}, true), sourceLines, resultLines, dialogs)
                .accepted);

        EXPECT_TRUE(SameLines(FixtureLines(replaced), LinesOf(sourceLines)));
        EXPECT_TRUE(SameLines(FixtureLines(replaced), resultLines));
    }
}

TEST(EntityFilter, JwcadFormMatchesJwcadLayerNames) {
    const std::string source =
        Section(Entity("LINE", "_3-a_" + kWall) + Entity("LINE", "_3-A_") + Entity("LINE", "3-A") +
                Entity("LINE", "_3-b_" + kWall) + Entity("LINE", "_3-a") + Entity("LINE", "3-a"));
    const std::string unmatched =
        Section(Entity("LINE", "_3-b_" + kWall) + Entity("LINE", "_3-a") + Entity("LINE", "3-a"));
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
        DxfLineBuffer resultLines;
        LoadBytes(sourceLines, source);
        tolvaner::support::ScriptedDialogs dialogs;
        DeleteSelection selection = Select({"LINE"}, {"3-A"});
        selection.jwcadForm = c.jwcadForm;

        ASSERT_TRUE(FilterEntities(selection, sourceLines, resultLines, dialogs).accepted);
        EXPECT_TRUE(SameLines(FixtureLines(c.expected), resultLines));
    }
}

// The buffers serve every file of a run: a shorter second file must not
// carry lines of the first into its result.
TEST(EntityFilter, LongerEarlierFileLeavesNothingInTheResult) {
    std::string longRecords;
    for (int i = 0; i < 150; ++i) longRecords += Entity("CIRCLE", "9-9", " 62\n     1\n");
    const std::string shortFile = Section(kLine10 + kLine20);
    DxfLineBuffer sourceLines;
    DxfLineBuffer resultLines;
    tolvaner::support::ScriptedDialogs dialogs;

    LoadBytes(sourceLines, Section(longRecords));
    ASSERT_TRUE(FilterEntities(Select({"LINE"}, {"1-0"}, true), sourceLines, resultLines, dialogs)
                    .accepted);
    ASSERT_GT(resultLines.Count(), 900);
    LoadBytes(sourceLines, shortFile);
    ASSERT_TRUE(FilterEntities(Select({"LINE"}, {"1-0"}, true), sourceLines, resultLines, dialogs)
                    .accepted);

    EXPECT_TRUE(SameLines(FixtureLines(Section(kLine20)), resultLines));
}

}  // namespace
}  // namespace tolvaner::engine
