#include "engine/line_cursor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/line_walk.h"

namespace tolvaner::engine {
namespace {

// The line feeds are found 64 bytes at a time: lines of every length,
// with each line end, at every place of the first blocks.
TEST(LineCursor, FindsEveryLine) {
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
            while (!lines.AtEnd()) found.emplace_back(support::NextLine(lines).In(text));
            EXPECT_EQ(found, expected);

            // Starting anywhere at a line start.
            const std::size_t from = expected[0].size() + end.size();
            LineCursor later(text, from);
            EXPECT_EQ(support::NextLine(later).In(text), expected[1]);
        }
    }
}

}  // namespace
}  // namespace tolvaner::engine
