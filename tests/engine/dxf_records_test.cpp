#include "engine/dxf_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvaner::engine {
namespace {

TEST(DxfRecords, GroupCodeLinesAreIntegersWithBlanksAround) {
    const struct {
        std::string line;
        int code;
    } cases[] = {
        {"0", 0},
        {"  0", 0},
        {"   0", 0},
        {"0 ", 0},
        {"\t0\t", 0},
        {"000", 0},
        {"  8", 8},
        {"8 ", 8},
        {" 62", 62},
        {"62", 62},
        {"100", 100},
        {"1071", 1071},
        {" 999 ", 999},
        {"-5", -5},
        {"+8", 8},
        {"99999999999999", kLargeGroupCode},
        {"", kNotAGroupCode},
        {"   ", kNotAGroupCode},
        {"SECTION", kNotAGroupCode},
        {"0x", kNotAGroupCode},
        {"1 0", kNotAGroupCode},
        {"8.0", kNotAGroupCode},
        {"- 8", kNotAGroupCode},
        {"-", kNotAGroupCode},
        {"  0\r", kNotAGroupCode},         // a CR not before LF stays in its line
        {"\xEF\xBC\x90", kNotAGroupCode},  // a full-width zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        EXPECT_EQ(GroupCodeOf(c.line), c.code);
    }
}

// The line feeds are found 64 bytes at a time: lines of every length,
// with each line end, at every place of the first blocks.
TEST(DxfRecords, LineCursorFindsEveryLine) {
    for (const std::string end : {"\r\n", "\n"}) {
        for (std::size_t length = 0; length < 70; ++length) {
            std::string text;
            std::vector<std::string> expected;
            for (std::size_t i = 0; text.size() < 300; ++i) {
                expected.push_back(std::string((length + i) % 70, 'x'));
                text += expected.back() + end;
            }
            text += "last";
            expected.emplace_back("last");
            SCOPED_TRACE(::testing::Message() << "line length from " << length);
            LineCursor lines(text, 0);
            std::vector<std::string> found;
            while (!lines.AtEnd()) found.emplace_back(lines.Next().In(text));
            EXPECT_EQ(found, expected);

            // Starting anywhere at a line start.
            const std::size_t from = expected[0].size() + end.size();
            LineCursor later(text, from);
            EXPECT_EQ(later.Next().In(text), expected[1]);
        }
    }
}

TEST(DxfRecords, PairsAreReadFromTheFirstLine) {
    const std::string text = "  0\n  8\n8\n 62\r\n 62\n";
    LineCursor lines(text, 0);
    DxfPair pair;
    ASSERT_EQ(ReadPair(text, lines, pair), PairRead::Pair);
    EXPECT_EQ(pair.code, 0);
    EXPECT_EQ(pair.Value(lines).In(text), "  8");
    ASSERT_EQ(ReadPair(text, lines, pair), PairRead::Pair);
    EXPECT_EQ(pair.code, 8);
    EXPECT_EQ(pair.Value(lines).In(text), " 62");
    EXPECT_EQ(ReadPair(text, lines, pair), PairRead::Broken) << "a code without its value";
    LineCursor done(text, text.size());
    EXPECT_EQ(ReadPair(text, done, pair), PairRead::End);
}

}  // namespace
}  // namespace tolvaner::engine
