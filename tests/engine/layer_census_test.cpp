#include "engine/layer_census.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/dxf_lines.h"

namespace tolvaner::engine {

// Found by GoogleTest next to the type, for readable failures.
void PrintTo(const LayerCount& l, std::ostream* os) {
    *os << (l.hasOwnLayer ? l.layer : std::string("(no layer)")) << ":";
    for (const auto& t : l.types) *os << " " << t.type << "=" << t.count;
}

namespace {

using testing::LoadBytes;

TEST(LayerCensus, CountsTypesPerLayerInFirstSeenOrder) {
    DxfLineBuffer lines;
    LoadBytes(lines,
              "  0\nSECTION\n  2\nBLOCKS\n  0\nLINE\n  8\nBLOCKLAYER\n  0\nENDSEC\n"
              "  0\nSECTION\n  2\nENTITIES\n"
              "  0\nLINE\n  8\n2-0\n"
              "  0\nCIRCLE\n  8\n1-0\n"
              "  0\nLINE\n  8\n1-0\n"
              "  0\nPOLYLINE\n  8\n2-0\n"
              "  0\nVERTEX\n  8\n1-0\n"
              "  0\nSEQEND\n"
              "  0\nPOINT\n  8\n\n"
              "  0\nLINE\n  8\n2-0\n 62\n     1\n"
              "  0\nENDSEC\n  0\nEOF\n");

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
