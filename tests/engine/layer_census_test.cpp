#include "engine/layer_census.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/entity_filter.h"
#include "tests/engine/dxf_lines.h"
#include "tests/support/scripted_dialogs.h"

namespace tolvaner::engine {

// Found by GoogleTest next to the type, for readable failures.
void PrintTo(const LayerCount& l, std::ostream* os) {
    *os << (l.hasOwnLayer ? l.layer : std::string("(no layer)")) << ":";
    for (const auto& t : l.types) *os << " " << t.type << "=" << t.count;
}

namespace {

using testing::LoadBytes;

// A BLOCKS section, then records on two layers, a chain, a record without a
// layer and one with an empty layer value.
std::string FirstSeenOrderDrawing() {
    return "  0\nSECTION\n  2\nBLOCKS\n  0\nLINE\n  8\nBLOCKLAYER\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  8\n2-0\n"
           "  0\nCIRCLE\n  8\n1-0\n"
           "  0\nLINE\n  8\n1-0\n"
           "  0\nPOLYLINE\n  8\n2-0\n"
           "  0\nVERTEX\n  8\n1-0\n"
           "  0\nSEQEND\n"
           "  0\nPOINT\n  8\n\n"
           "  0\nLINE\n  8\n2-0\n 62\n     1\n"
           "  0\nENDSEC\n  0\nEOF\n";
}

// Forty layers, so that the table of layers grows past its first size, and
// layer values longer than a word that differ only at their end; a dropped
// POLYLINE with its chain on layer 7.
std::string FortyLayersDrawing() {
    std::string bytes = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 40; ++i) {
        const std::string layer = "long layer name " + std::to_string(i);
        bytes += "  0\nLINE\n  8\n" + layer + "\n  0\nCIRCLE\n  8\n" + layer + "\n";
    }
    return bytes +=
           "  0\nPOLYLINE\n  8\nlong layer name 7\n  0\nVERTEX\n  8\n0\n  0\nSEQEND\n"
           "  0\nLINE\n  8\nlong layer name 7\n  0\nENDSEC\n  0\nEOF\n";
}

DeleteSelection LinesAndPolylinesOnLayerSeven() {
    DeleteSelection selection;
    selection.types = {"LINE", "POLYLINE"};
    selection.layers = {"long layer name 7"};
    return selection;
}

TEST(LayerCensus, CountsTypesPerLayerInFirstSeenOrder) {
    DxfLineBuffer lines;
    LoadBytes(lines, FirstSeenOrderDrawing());

    const LayerCensusResult census = LayerCensus(lines);

    ASSERT_TRUE(census.accepted);
    const std::vector<LayerCount> expected = {
        {"2-0", true, {{"LINE", 2}, {"POLYLINE", 1}}},
        {"1-0", true, {{"CIRCLE", 1}, {"LINE", 1}, {"VERTEX", 1}}},
        {"", false, {{"SEQEND", 1}}},
        {"", true, {{"POINT", 1}}},  // an empty layer name is still the record's own
    };
    EXPECT_EQ(census.layers, expected);
}

// The filter's own count: the same frame, and the dropped records as
// removed, a POLYLINE's VERTEX and SEQEND under their own layers.
TEST(LayerCensus, TheFilterCountsWhatItDrops) {
    std::vector<LayerCount> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string layer = "long layer name " + std::to_string(i);
        expected.push_back({layer, true, {{"LINE", 1, i == 7 ? 1 : 0}, {"CIRCLE", 1, 0}}});
    }
    expected[7].types[0] = {"LINE", 2, 2};
    expected[7].types.push_back({"POLYLINE", 1, 1});
    expected.push_back({"0", true, {{"VERTEX", 1, 1}}});
    expected.push_back({"", false, {{"SEQEND", 1, 1}}});
    DxfLineBuffer lines;
    LoadBytes(lines, FortyLayersDrawing());
    const DeleteSelection selection = LinesAndPolylinesOnLayerSeven();
    ResultRuns result;
    support::ScriptedDialogs dialogs;
    RecordTally tally;

    const FilterResult filtered = FilterEntities(selection, lines, result, dialogs, &tally);

    ASSERT_TRUE(filtered.accepted);
    EXPECT_EQ(filtered.removedRecords, 5);
    EXPECT_EQ(tally.Layers(), expected);
    std::vector<LayerCount> census = LayerCensus(lines).layers;
    for (LayerCount& layer : expected) {
        for (TypeCount& type : layer.types) type.removed = 0;
    }
    EXPECT_EQ(census, expected);
}

// The preview's count by blocks, where the file is CR LF throughout, is the
// count by pairs.
TEST(LayerCensus, TheBlocksCountWhatThePairsCount) {
    for (const std::string& drawing : {FirstSeenOrderDrawing(), FortyLayersDrawing()}) {
        for (const bool crLf : {false, true}) {
            std::string bytes;
            for (const char c : drawing) {
                if (crLf && c == '\n') bytes += '\r';
                bytes += c;
            }
            SCOPED_TRACE(bytes.substr(0, 60) + (crLf ? ", CR LF" : ""));
            DxfLineBuffer lines;
            LoadBytes(lines, bytes);
            std::vector<LayerCount> counted[2];
            int byBlocks = 0;
            for (const RecordWalk walk : {RecordWalk::Pairs, RecordWalk::Blocks}) {
                ResultRuns result;
                support::ScriptedDialogs dialogs;
                RecordTally tally;
                const FilterResult filtered = FilterEntities(LinesAndPolylinesOnLayerSeven(), lines,
                                                             result, dialogs, &tally, walk);
                ASSERT_TRUE(filtered.accepted);
                counted[walk == RecordWalk::Blocks ? 1 : 0] = tally.TakeLayers();
                byBlocks += filtered.recordsByBlocks;
            }
            EXPECT_EQ(counted[1], counted[0]);
            EXPECT_EQ(byBlocks > 0, crLf);
        }
    }
}

// More (layer, type) pairs than the tally's first table of pairs holds
// half full, interleaved: names of a word that differ only in their last
// byte, names one byte longer that differ only past the word, short names
// (and one whose head is another's, a NUL byte longer), an empty layer and
// records without one; counted apart by pairs as the file is, and by blocks
// as CR LF.
TEST(LayerCensus, ManyPairsOfShortAndLongNamesAreCountedApart) {
    std::vector<std::string> layers = {""};
    for (char k = 'a'; k < 'k'; ++k) {
        layers.push_back(std::string("ABCDEFG") + k);
        layers.push_back(std::string("ABCDEFGH") + k);
        layers.push_back(std::string(1, k));
    }
    layers.push_back(std::string("a\0", 2));  // the head of "a", one byte longer
    const std::vector<std::string> types = {"LINE",  "CIRCLE",   "ARC",      "TEXT",
                                            "POINT", "ABCDEFGH", "ABCDEFGHI"};
    std::vector<LayerCount> expected;
    std::string bytes = "  0\nSECTION\n  2\nENTITIES\n";
    for (int round = 0; round < 3; ++round) {
        for (std::size_t l = 0; l <= layers.size(); ++l) {  // the last: no layer
            const bool hasLayer = l < layers.size();
            const std::string layer = hasLayer ? layers[l] : "";
            for (std::size_t t = 0; t < types.size(); ++t) {
                if ((l + t + static_cast<std::size_t>(round)) % 3 == 0) continue;
                bytes += "  0\n" + types[t] + "\n" + (hasLayer ? "  8\n" + layer + "\n" : "");
                auto place = std::find_if(expected.begin(), expected.end(), [&](const auto& c) {
                    return c.hasOwnLayer == hasLayer && c.layer == layer;
                });
                if (place == expected.end()) {
                    place = expected.insert(expected.end(), LayerCount{layer, hasLayer, {}});
                }
                auto type = std::find_if(place->types.begin(), place->types.end(),
                                         [&](const TypeCount& c) { return c.type == types[t]; });
                if (type == place->types.end()) {
                    type = place->types.insert(place->types.end(), TypeCount{types[t], 0, 0});
                }
                ++type->count;
            }
        }
    }
    bytes += "  0\nENDSEC\n  0\nEOF\n";
    DxfLineBuffer lines;
    LoadBytes(lines, bytes);
    EXPECT_EQ(LayerCensus(lines).layers, expected);

    std::string crLf;
    for (const char c : bytes) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    LoadBytes(lines, crLf);
    DeleteSelection nothing;
    nothing.types = {"LINE"};
    nothing.layers = {"no such layer"};
    ResultRuns result;
    support::ScriptedDialogs dialogs;
    RecordTally tally;
    const FilterResult filtered =
        FilterEntities(nothing, lines, result, dialogs, &tally, RecordWalk::Blocks);
    ASSERT_TRUE(filtered.accepted);
    EXPECT_GT(filtered.recordsByBlocks, 0);
    EXPECT_EQ(tally.Layers(), expected);
}

TEST(LayerCensus, RefusesWhatTheFilterRefuses) {
    for (const char* bytes : {"", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n",
                              "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n1-0\n",
                              "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n1-0\n  0\n"}) {
        SCOPED_TRACE(bytes);
        DxfLineBuffer lines;
        LoadBytes(lines, bytes);
        const LayerCensusResult census = LayerCensus(lines);
        EXPECT_FALSE(census.accepted);
        EXPECT_TRUE(census.layers.empty());
    }
}

TEST(LayerCensus, EmptySectionHasNoLayers) {
    DxfLineBuffer lines;
    LoadBytes(lines, "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    const LayerCensusResult census = LayerCensus(lines);
    EXPECT_TRUE(census.accepted);
    EXPECT_TRUE(census.layers.empty());
}

}  // namespace
}  // namespace tolvaner::engine
