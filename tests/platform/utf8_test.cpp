// Which byte sequences are UTF-8 characters: each boundary of RFC 3629's
// table, on both sides.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "platform/utf8.h"

namespace tolvaner::platform {
namespace {

using namespace std::string_view_literals;

// Table-driven checks of two functions that must agree on what a character is. Utf8CharacterLength
// looks only at the start of the bytes and gives 0 when no whole character begins there, while
// IsWellFormedUtf8 judges the entire text. The first test runs the shared table through the length
// function and, where a row settles it, through the whole-text check too. The second has its own
// table, which puts the bad bytes at the start, inside or at the end of longer text.
struct Utf8Case {
    std::string_view bytes;
    std::size_t length;  // of the first character; 0: none starts there
    const char* what;
};

// The sv suffix takes the size from the literal, so the "\0" row is one byte long; built from a
// plain char pointer it would be empty. A hex escape runs on through every hex digit, so a row
// with "A" after \x82 must be split into two literals.
constexpr Utf8Case kCases[] = {
    {""sv, 0, "nothing"},
    {"\0"sv, 1, "NUL"},
    {"A"sv, 1, "ASCII"},
    {"\x7F"sv, 1, "last one-byte"},
    {"\x80"sv, 0, "stray continuation byte"},
    {"\xBF"sv, 0, "last continuation byte alone"},
    {"\xC0\xAF"sv, 0, "overlong two-byte C0"},
    {"\xC1\xBF"sv, 0, "overlong two-byte C1"},
    {"\xC2\x80"sv, 2, "U+0080"},
    {"\xC2"sv, 0, "two-byte cut short"},
    {"\xC2\x41"sv, 0, "two-byte with ASCII second"},
    {"\xC2\xC0"sv, 0, "two-byte with a lead second"},
    {"\xDF\xBF"sv, 2, "U+07FF"},
    {"\xE0\x9F\xBF"sv, 0, "overlong three-byte"},
    {"\xE0\xA0\x80"sv, 3, "U+0800"},
    {"\xE3\x81\x82"sv, 3, "HIRAGANA A"},
    {"\xE3\x81"sv, 0, "three-byte cut short"},
    {"\xE3\x81\x41"sv, 0, "three-byte with ASCII third"},
    {"\xED\x9F\xBF"sv, 3, "U+D7FF"},
    {"\xED\xA0\x80"sv, 0, "high surrogate U+D800"},
    {"\xED\xBF\xBF"sv, 0, "low surrogate U+DFFF"},
    {"\xEE\x80\x80"sv, 3, "U+E000"},
    {"\xEF\xBF\xBD"sv, 3, "U+FFFD"},
    {"\xEF\xBF\xBF"sv, 3, "U+FFFF"},
    {"\xF0\x8F\xBF\xBF"sv, 0, "overlong four-byte"},
    {"\xF0\x90\x80\x80"sv, 4, "U+10000"},
    {"\xF0\x9F\x98\x80"sv, 4, "emoji"},
    {"\xF0\x9F\x98"sv, 0, "four-byte cut short"},
    {"\xF0\x9F\x41\x80"sv, 0, "four-byte with ASCII third"},
    {"\xF0\x9F\x98\x41"sv, 0, "four-byte with ASCII fourth"},
    {"\xF4\x8F\xBF\xBF"sv, 4, "U+10FFFF"},
    {"\xF4\x90\x80\x80"sv, 0, "past U+10FFFF"},
    {"\xF5\x80\x80\x80"sv, 0, "lead F5"},
    {"\xFF"sv, 0, "byte FF"},
    {"A\x80"sv, 1, "ASCII before a stray byte"},
    {"\xE3\x81\x82"
     "A"sv,
     3, "only the first character counts"},
};

TEST(Utf8Test, CharacterLengthAtEachBoundary) {
    for (const Utf8Case& c : kCases) {
        EXPECT_EQ(Utf8CharacterLength(c.bytes), c.length) << c.what;
        // A single character is well formed exactly when it is whole.
        if (c.bytes.size() <= 4 && c.length == c.bytes.size()) {
            EXPECT_TRUE(IsWellFormedUtf8(c.bytes)) << c.what;
        }
        // Empty input has length 0 yet is well formed, and the branch above has already checked it
        // as such. Rows with bytes after their first character, such as "A\x80" (length 1, size
        // 2), enter neither branch.
        if (c.length == 0 && !c.bytes.empty()) {
            EXPECT_FALSE(IsWellFormedUtf8(c.bytes)) << c.what;
        }
    }
}

TEST(Utf8Test, WellFormedThroughout) {
    // Here too "\x80" and "abc" are separate literals, because a, b and c are hex digits. The
    // CP932 row fails at once: its first byte, 82, is a continuation byte in UTF-8.
    const struct {
        std::string_view bytes;
        bool wellFormed;
        const char* what;
    } cases[] = {
        {""sv, true, "empty"},
        {"LAYER-1"sv, true, "ASCII"},
        {"\xE5\xA3\x81 \xF0\x9F\x98\x80 \xC3\xA9"sv, true, "mixed lengths"},
        {"abc\x80"sv, false, "stray byte at the end"},
        {"\x80"
         "abc"sv,
         false, "stray byte at the start"},
        {"ab\xE3\x81"sv, false, "cut short at the end"},
        {"ab\xED\xA0\x80"
         "cd"sv,
         false, "surrogate inside"},
        {"\x82\xA0"sv, false, "CP932 HIRAGANA A"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.wellFormed) << c.what;
}

}  // namespace
}  // namespace tolvaner::platform
