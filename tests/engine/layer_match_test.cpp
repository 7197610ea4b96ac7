/*
 * Checks which layers a listed name takes. One test runs LayerMatches over pairs of names with its
 * last argument true and then false; the other asks IsListedLayer about a selection of several
 * names, where one match is enough.
 */
#include "engine/layer_match.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvaner::engine {
namespace {

TEST(LayerMatch, GroupNumbersMatchTheirJwPrefix) {
    const struct {
        const char* listed;
        std::string layer;
        // Results expected with the last argument true, then false; only the identical name holds
        // in both.
        bool withGroupNumbers;
        bool exactOnly;
    } cases[] = {
        {"3-A", "3-A", true, true},        {"3-A", "_3-a_\x95\xC7", true, false},
        {"3-A", "_3-a_", true, false},     {"3-a", "_3-A_x", true, false},
        {"f-f", "_F-F_", true, false},     {"0-0", "_0-0_0", true, false},
        {"3-A", "3-a", false, false},   // the plain name keeps its case
        {"3-A", "_3-a", false, false},  // no "_" after the digits
        {"3-A", "_3-ax", false, false},    {"3-A", "_3-b_x", false, false},
        {"3-A", "_4-a_x", false, false},   {"3-A", "x_3-a_", false, false},
        {"3-A", "_3_a_x", false, false},   {"3-A", "", false, false},
        {"g-1", "_g-1_x", false, false},    // g is no hex digit
        {"13-A", "_13-a_x", false, false},  // more than one digit: no group number
        {"3-A ", "_3-a_x", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " / " + c.layer);
        EXPECT_EQ(LayerMatches(c.listed, c.layer, true), c.withGroupNumbers);
        EXPECT_EQ(LayerMatches(c.listed, c.layer, false), c.exactOnly);
    }
}

TEST(LayerMatch, AnyListedNameDecides) {
    DeleteSelection selection{{"LINE"}, {"1-0", "_2-0_x", "2-0"}, false, true};
    EXPECT_TRUE(IsListedLayer(selection, "1-0"));
    // Taken through "2-0", the last name: "_2-0_x" differs in its final letter, so the search has
    // to go on past names that fail.
    EXPECT_TRUE(IsListedLayer(selection, "_2-0_y"));
    EXPECT_TRUE(IsListedLayer(selection, "_2-0_x"));
    EXPECT_FALSE(IsListedLayer(selection, "_1-1_y"));
    // An empty list takes no layer, rather than every layer.
    selection.layers.clear();
    EXPECT_FALSE(IsListedLayer(selection, "1-0"));
}

}  // namespace
}  // namespace tolvaner::engine
