// Wildcards over layer names, one character being one code point, and the
// Jw_cad numbers that a drawing's layer names carry.

#include "engine/layer_pattern.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace tolvaner::engine {
namespace {

TEST(LayerPattern, MatchesWholeNamesByCodePoint) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"A-*", "A-壁", true},
        {"A-*", "A-", true},
        {"A-*", "a-壁", false},  // case counts
        {"A-*", "XA-1", false},  // the whole name
        {"?-0", "3-0", true},
        {"?-0", "壁-0", true},  // three bytes, one character
        {"?-0", "33-0", false},
        {"?-0", "-0", false},
        {"*", "", true},
        {"*", "通り芯 1", true},
        {"?", "", false},
        {"?", "😀", true},  // four bytes, one character
        {"??", "😀", false},
        {"通?芯", "通り芯", true},
        {"通?芯", "通芯", false},
        {"* 通り芯", "0-A 通り芯", true},
        {"* 通り芯", "0-A　通り芯", false},  // an ideographic space is another character
        {"*a*b", "xaybzb", true},
        {"*a*b", "xaybzbc", false},
        {"a*b*c", "abbbc", true},
        {"**?", "x", true},
        {"*?*?*", "x", false},
        // Bytes that are no UTF-8 are one character each.
        {"?", "\xFF", true},
        {"??", "\xE5\xA3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(MatchesLayerPattern(c.pattern, c.name), c.matches);
    }
}

// Every pattern and name of up to five characters from {a, b, *, ?} (names
// from {a, b}) against the same wildcard as a regular expression.
TEST(LayerPattern, AgreesWithARegularExpressionOnEveryShortCase) {
    const auto all = [](const std::string& alphabet, std::size_t longest) {
        std::vector<std::string> texts{""};
        for (std::size_t begin = 0, length = 0; length < longest; ++length) {
            const std::size_t end = texts.size();
            for (std::size_t i = begin; i < end; ++i) {
                for (const char c : alphabet) texts.push_back(texts[i] + c);
            }
            begin = end;
        }
        return texts;
    };
    const std::vector<std::string> names = all("ab", 5);
    for (const std::string& pattern : all("ab*?", 5)) {
        std::string expression;
        for (const char c : pattern)
            expression += c == '*' ? ".*" : c == '?' ? "." : std::string(1, c);
        const std::regex regex(expression);
        for (const std::string& name : names) {
            ASSERT_EQ(MatchesLayerPattern(pattern, name), std::regex_match(name, regex))
                << pattern << " / " << name;
        }
    }
}

TEST(LayerPattern, JwcadNumbersOfLayerNames) {
    const struct {
        const char* name;
        const char* number;  // nullptr: none
    } cases[] = {
        {"_3-A_壁", "3-a"},     {"_3-a_", "3-a"},         {"0-A 通り芯", "0-a"}, {"0-A ", "0-a"},
        {"F-f　壁", "f-f"},  // the ideographic space
        {"0-A", nullptr},    // the plain name is no number of this form
        {"0-A通り芯", nullptr}, {"0-A\t通り芯", nullptr}, {"_3-A", nullptr},     {"_3-ax", nullptr},
        {"G-1 壁", nullptr},    {"13-A 壁", nullptr},     {" 3-A 壁", nullptr},  {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> number = JwcadNumberOf(c.name);
        if (c.number == nullptr) {
            EXPECT_FALSE(number.has_value()) << *number;
        } else {
            EXPECT_EQ(number.value_or("(none)"), c.number);
        }
    }
}

}  // namespace
}  // namespace tolvaner::engine
