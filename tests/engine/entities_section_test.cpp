#include "engine/entities_section.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvaner::engine {
namespace {

// The index of marker lines is made 64 bytes at a time, 16 with each load:
// a marker line at every place of the first words, with each line end, is
// found where it starts and no sooner, and lines that only begin like one
// are passed over.
TEST(EntitiesSection, FindsMarkerLinesAtEveryPlace) {
    const std::string ends[] = {"\r\n", "\n"};
    const std::string nearMisses[] = {"  0 ", "  00", " 0", "   0", "  0\rx", "  8", " 62", "  9"};
    for (const std::string& end : ends) {
        for (std::size_t at = 1; at < 150; ++at) {
            // A filler line and then near misses, so that the marker starts at `at` or after.
            std::string text = std::string(at - 1, 'x') + "\n";
            for (const std::string& miss : nearMisses) text += miss + end;
            const std::size_t zero = text.size();
            text += "  0" + end + "TAIL" + end;
            SCOPED_TRACE(::testing::PrintToString(text.substr(0, 24)) + " at " +
                         std::to_string(at));
            const EntitiesText entities(text);

            const MarkerLine found = entities.FindRecordEnd(0);
            ASSERT_TRUE(found.found);
            EXPECT_EQ(found.line.start, zero);
            EXPECT_EQ(found.line.In(text), "  0");
            EXPECT_EQ(found.line.next, zero + 3 + end.size());

            const MarkerLine layer = entities.FindMarkerLine(0, kZeroOrLayer);
            ASSERT_TRUE(layer.found);
            EXPECT_EQ(layer.marker, kGroupCodeLayer);
            const MarkerLine colour = entities.FindMarkerLine(0, kZeroOrColour);
            ASSERT_TRUE(colour.found);
            EXPECT_EQ(colour.marker, kGroupCodeColour);
            EXPECT_FALSE(entities.FindRecordEnd(found.line.next).found);
        }
    }
}

TEST(EntitiesSection, MarkerLinesAtTheEdgesOfTheBytes) {
    const struct {
        std::string text;
        bool found;
    } cases[] = {
        {"  0", true},       {"  0\r", false},      {"x\n  0", true},
        {"x\n  0\r", false}, {"x\r  0\r\n", false}, {"x\r\n  0\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(EntitiesText(c.text).FindRecordEnd(0).found, c.found);
    }
}

}  // namespace
}  // namespace tolvaner::engine
