// The block walk of the ENTITIES section (entity_blocks.h) against the pair
// walk, its reference: every drawing here is filtered by each walk, and all
// must give the same bytes, counts and reasons. Which records the blocks
// read is checked too, so that a walk that always gave up would not pass.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/entity_filter.h"
#include "engine/record_tally.h"
#include "tests/engine/dxf_lines.h"
#include "tests/support/scripted_dialogs.h"

namespace tolvaner::engine {
namespace {

using testing::LoadBytes;

constexpr std::string_view kHead =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
constexpr std::string_view kTail = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Lines joined with CR LF after each.
std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) (bytes += line) += "\r\n";
    return bytes;
}

// The usual records, as the CAD programs write them: LINE, CIRCLE and a
// POLYLINE with two vertices, on three layers in turn. `pad` lengthens the
// first record's last value, so that the rest falls at another place of the
// blocks.
std::vector<std::string> UsualRecords(int count, std::size_t pad = 0) {
    static const std::string_view kLayers[] = {"1-0", "2-0", "1-A"};
    std::vector<std::string> records;
    for (int i = 0; records.size() < static_cast<std::size_t>(count); ++i) {
        const std::string_view layer = kLayers[i % 3];
        const std::string value = i == 0 ? "1.5" + std::string(pad, '0') : "12.25";
        switch (i % 3) {
            case 0:
                records.push_back(
                    CrLf({"  0", "LINE", "  8", layer, " 62", "     1", " 10", value, " 11", "3"}));
                break;
            case 1:
                records.push_back(
                    CrLf({"  0", "CIRCLE", "  8", layer, " 40", value, " 62", "   256"}));
                break;
            default:
                records.push_back(CrLf({"  0", "POLYLINE", "  8", layer, " 66", "     1"}));
                records.push_back(CrLf({"  0", "VERTEX", "  8", layer, " 10", value}));
                records.push_back(CrLf({"  0", "VERTEX", "  8", layer, " 10", value}));
                records.push_back(CrLf({"  0", "SEQEND", "  8", layer}));
        }
    }
    records.resize(static_cast<std::size_t>(count));
    return records;
}

std::string Drawing(const std::vector<std::string>& records) {
    std::string bytes(kHead);
    for (const std::string& record : records) bytes += record;
    return bytes += kTail;
}

DeleteSelection LinesCirclesPolylinesOn(std::vector<std::string> layers, bool blackMode = false) {
    return DeleteSelection{{"LINE", "CIRCLE", "POLYLINE"}, std::move(layers), blackMode, false};
}

// The failure shown, with its reason.
class FailureDialogs : public support::ScriptedDialogs {
public:
    void ShowFailure(std::string_view message, std::string_view reason) override {
        failure = std::string(message) + ": " + std::string(reason);
    }
    std::string failure;
};

struct Outcome {
    bool accepted = false;
    std::string bytes;  // what would be written
    int removed = 0;
    int recoloured = 0;
    std::string failure;
    int byBlocks = 0;
    std::vector<LayerCount> layers;  // counted: the preview's tally
};

// The filter by walk; counted, as the preview runs it, with a tally.
Outcome Filter(std::string_view file, const DeleteSelection& selection, RecordWalk walk,
               bool counted = false) {
    DxfLineBuffer source;
    LoadBytes(source, file);
    ResultRuns result;
    FailureDialogs dialogs;
    RecordTally tally;
    const FilterResult filtered =
        FilterEntities(selection, source, result, dialogs, counted ? &tally : nullptr, walk);
    return {filtered.accepted,          result.Text(),   filtered.removedRecords,
            filtered.recolouredRecords, dialogs.failure, filtered.recordsByBlocks,
            tally.TakeLayers()};
}

// Filters file by each walk, with and without the tally; they must agree
// with the pair walk, and the tally must read what the run reads. Gives
// what the run's own walk made of it.
Outcome EveryWalk(std::string_view file, const DeleteSelection& selection) {
    const Outcome byPairs = Filter(file, selection, RecordWalk::Pairs, true);
    EXPECT_EQ(byPairs.byBlocks, 0);
    Outcome run;
    for (const RecordWalk walk : {RecordWalk::Blocks, RecordWalk::BaselineBlocks}) {
        for (const bool counted : {false, true}) {
            SCOPED_TRACE(std::string(walk == RecordWalk::Blocks ? "blocks" : "baseline blocks") +
                         (counted ? ", counted" : ""));
            const Outcome byBlocks = Filter(file, selection, walk, counted);
            EXPECT_EQ(byBlocks.accepted, byPairs.accepted);
            EXPECT_EQ(byBlocks.bytes, byPairs.bytes);
            EXPECT_EQ(byBlocks.removed, byPairs.removed);
            EXPECT_EQ(byBlocks.recoloured, byPairs.recoloured);
            EXPECT_EQ(byBlocks.failure, byPairs.failure);
            if (counted) {
                // A refused file's counts are shown nowhere.
                if (byPairs.accepted) {
                    EXPECT_EQ(byBlocks.layers, byPairs.layers);
                }
                if (walk == RecordWalk::Blocks) {
                    EXPECT_EQ(byBlocks.byBlocks, run.byBlocks);
                }
            }
            if (walk == RecordWalk::Blocks && !counted) run = byBlocks;
        }
    }
    return run;
}

TEST(BlockWalk, ReadsTheUsualFormByBlocksAlone) {
    const std::vector<std::string> records = UsualRecords(200);
    for (const bool blackMode : {false, true}) {
        SCOPED_TRACE(blackMode ? "colour option" : "no colour option");
        const Outcome outcome =
            EveryWalk(Drawing(records), LinesCirclesPolylinesOn({"1-0", "1-A"}, blackMode));
        ASSERT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.byBlocks, 200);
        EXPECT_GT(outcome.removed, 100);
        // The kept CIRCLEs on 2-0.
        EXPECT_EQ(outcome.recoloured, blackMode ? 200 / 6 + 1 : 0);
    }
}

// A code line in another form, in a record of the usual ones, at each of 64
// places of a block: the blocks stop at that record, the pairs read it, and
// the blocks read on after it. A broken code line is broken for all walks.
TEST(BlockWalk, StopsAtAnyOtherFormAndReadsOnAfterIt) {
    enum Kind {
        kOther,         // another form: read by pairs
        kThreeColumns,  // three columns still, and read by blocks
        kBroken,
    };
    struct Form {
        const char* name;
        std::string record;
        Kind kind;
    };
    const Form forms[] = {
        {"record start bare", CrLf({"0", "LINE", "  8", "1-0", " 10", "1"}), kOther},
        {"record start padded", CrLf({"   0", "LINE", "  8", "1-0"}), kOther},
        {"record start signed", CrLf({"+0", "LINE", "  8", "1-0"}), kOther},
        {"record start with a blank after", CrLf({"  0 ", "LINE", "  8", "1-0"}), kOther},
        {"record start with a tab", CrLf({"\t0", "LINE", "  8", "1-0"}), kOther},
        {"record start zero-padded", CrLf({" 00", "LINE", "  8", "1-0"}), kThreeColumns},
        {"record start of three zeros", CrLf({"000", "LINE", "  8", "1-0"}), kThreeColumns},
        {"layer code bare", CrLf({"  0", "LINE", "8", "1-0"}), kOther},
        {"layer code zero-padded", CrLf({"  0", "LINE", " 08", "1-0"}), kThreeColumns},
        {"layer code of three digits", CrLf({"  0", "LINE", "008", "1-0"}), kThreeColumns},
        {"layer code padded", CrLf({"  0", "LINE", "   8", "1-0"}), kOther},
        {"code of four digits", CrLf({"  0", "LINE", "  8", "1-0", "1001", "APP"}), kOther},
        {"negative code", CrLf({"  0", "LINE", "  8", "1-0", " -5", "x"}), kOther},
        {"value reading as a code", CrLf({"  0", "LINE", "  8", "  0", "  1", "  0"}),
         kThreeColumns},
        {"colour code bare", CrLf({"  0", "LINE", "  8", "2-0", "62", "     3"}), kOther},
        {"colour code padded", CrLf({"  0", "LINE", "  8", "2-0", "  62", "     3"}), kOther},
        {"colour code zero-padded", CrLf({"  0", "LINE", "  8", "2-0", "062", "     3"}),
         kThreeColumns},
        {"colour values of every kind",
         CrLf({"  0", "LINE", "  8", "2-0", " 62", "     7", " 62", "", " 62", "  0", " 62",
               "a colour value longer than sixteen bytes", " 62", " 62"}),
         kThreeColumns},
        {"colour value reading as the type", CrLf({"  0", "LINE", " 62", "LINE", "  8", "2-0"}),
         kThreeColumns},
        {"blank in the digits", CrLf({"  0", "LINE", "  8", "1-0", "1 0", "1"}), kBroken},
        {"letter for a digit", CrLf({"  0", "LINE", "  8", "1-0", " 1O", "1"}), kBroken},
        {"empty code line", CrLf({"  0", "LINE", "  8", "1-0", "", "1"}), kBroken},
        {"blanks alone", CrLf({"  0", "LINE", "  8", "1-0", "   ", "1"}), kBroken},
        {"CR inside the code", CrLf({"  0", "LINE", "  8", "1-0", " 1\r0", "1"}), kBroken},
    };
    for (const Form& form : forms) {
        for (std::size_t pad = 0; pad < 64; ++pad) {
            const bool blackMode = pad % 2 == 1;
            SCOPED_TRACE(::testing::Message() << form.name << ", moved by " << pad
                                              << (blackMode ? ", colour option" : ""));
            std::vector<std::string> records = UsualRecords(120, pad);
            records[60] = form.record;
            const Outcome outcome =
                EveryWalk(Drawing(records), LinesCirclesPolylinesOn({"1-0", "  0"}, blackMode));
            ASSERT_EQ(outcome.accepted, form.kind != kBroken);
            if (form.kind == kThreeColumns) {
                EXPECT_EQ(outcome.byBlocks, 120);
            } else if (form.kind == kOther) {
                // All but the record in the other form, the one before it
                // and the few after it that the pairs read before the
                // blocks try again.
                EXPECT_GE(outcome.byBlocks, 120 - 4);
                EXPECT_LT(outcome.byBlocks, 120);
            }
        }
    }
}

// One LF without its CR anywhere: the blocks, which take the CR for given,
// leave the whole file to the pairs.
TEST(BlockWalk, LeavesAFileNotCrLfThroughoutToThePairs) {
    std::vector<std::string> records = UsualRecords(50);
    for (const std::size_t at : {std::size_t{0}, std::size_t{25}, std::size_t{49}}) {
        SCOPED_TRACE(at);
        std::vector<std::string> changed = records;
        changed[at].erase(changed[at].find("\r\n"), 1);
        const Outcome outcome = EveryWalk(Drawing(changed), LinesCirclesPolylinesOn({"1-0"}));
        ASSERT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.byBlocks, 0);
    }
}

// Cut short at any byte near its end, or in the middle: what the pairs
// make of it (broken, as a rule), with the same reason.
TEST(BlockWalk, FileCutShortAnywhere) {
    const std::string whole = Drawing(UsualRecords(40));
    std::vector<std::size_t> cuts;
    for (std::size_t cut = whole.size() - 300; cut < whole.size(); ++cut) cuts.push_back(cut);
    for (std::size_t cut = kHead.size(); cut < whole.size() - 300; cut += 37) cuts.push_back(cut);
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        for (const bool blackMode : {false, true}) {
            EveryWalk(std::string_view(whole).substr(0, cut),
                      LinesCirclesPolylinesOn({"1-0"}, blackMode));
        }
    }
}

// The densest code lines a block can hold: records of a code-0 line and an
// empty type, seven bytes each, eight or nine to a block, many times the
// positions the blocks gather before the records are visited; under the
// colour option with an empty code-62 pair between them, both visited.
TEST(BlockWalk, TheDensestCodeLines) {
    for (const bool blackMode : {false, true}) {
        SCOPED_TRACE(blackMode ? "colour option" : "no colour option");
        const std::string dense = blackMode ? CrLf({"  0", "", " 62", ""}) : CrLf({"  0", ""});
        std::vector<std::string> records = UsualRecords(20);
        records.insert(records.begin() + 10, 3000, dense);
        const Outcome outcome =
            EveryWalk(Drawing(records), LinesCirclesPolylinesOn({"1-0"}, blackMode));
        ASSERT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.byBlocks, 3020);
        EXPECT_EQ(outcome.recoloured > 3000, blackMode);
    }
}

// Types and layers of every length up to past the sixteen bytes the blocks
// look ahead, and past the eight of a HeadWord.
TEST(BlockWalk, TypesAndLayersOfEveryLength) {
    for (std::size_t length = 0; length <= 24; ++length) {
        SCOPED_TRACE(length);
        const std::string name(length, 'T');
        std::vector<std::string> records = UsualRecords(60);
        for (std::size_t i = 10; i < 50; i += 7) {
            records[i] = CrLf({"  0", name, "  8", name, " 10", "1"});
            records[i + 1] = CrLf({"  0", "LINE", "  8", name, " 10", "1"});
            records[i + 2] = CrLf({"  0", name, "  8", "1-0", " 10", "1"});
        }
        const DeleteSelection selection{{name, "LINE"}, {name}, false, false};
        const Outcome outcome = EveryWalk(Drawing(records), selection);
        ASSERT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.removed, 12);
        EXPECT_EQ(outcome.byBlocks, 60);
    }
}

// The layer is the first code-8 pair's value, wherever it is; a record
// without one is kept.
TEST(BlockWalk, LayerWhereverTheRecordNamesIt) {
    const std::string records[] = {
        CrLf({"  0", "LINE", "  5", "1F", "  8", "1-0", " 10", "1"}),
        CrLf({"  0", "LINE", "100", "AcDbEntity", "  8", "1-0"}),
        CrLf({"  0", "LINE", "  8", "2-0", "  8", "1-0"}),
        CrLf({"  0", "LINE", " 10", "1", " 20", "2"}),
        CrLf({"  0", "LINE"}),
        CrLf({"  0", "LINE", "  8", ""}),
        CrLf({"  0", "LINE", "  8", "1-0"}),
        CrLf({"  0", "LINE", "  8", "a layer name longer than sixteen bytes"}),
    };
    std::vector<std::string> drawing = UsualRecords(30);
    for (const std::string& record : records) {
        drawing.insert(drawing.begin() + 10, record);
        drawing.push_back(record);
    }
    const DeleteSelection selection{
        {"LINE"}, {"1-0", "", "a layer name longer than sixteen bytes"}, false, false};
    const Outcome outcome = EveryWalk(Drawing(drawing), selection);
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.byBlocks, 46);
    // The usual LINEs on 1-0, and the inserted records with a listed first layer.
    EXPECT_EQ(outcome.removed, 5 + 2 * 5);
}

// The preview's tally reads by blocks what the run reads by blocks.
TEST(BlockWalk, TallyWalksByBlocks) {
    const std::string file = Drawing(UsualRecords(60));
    DxfLineBuffer source;
    LoadBytes(source, file);
    ResultRuns result;
    support::ScriptedDialogs dialogs;
    RecordTally tally;
    EXPECT_EQ(FilterEntities(LinesCirclesPolylinesOn({"1-0"}), source, result, dialogs, &tally)
                  .recordsByBlocks,
              60);
    EXPECT_EQ(tally.Layers().size(), 3u);
}

}  // namespace
}  // namespace tolvaner::engine
