// Which folder names have a text form: UTF-8 that a QString gives back to
// the byte. The answer must be the round trip's own, case by case.

#include <gtest/gtest.h>

#include <string_view>

#include "ui/toolkit/text.h"

namespace tolvaner::ui::toolkit {
namespace {

using namespace std::string_view_literals;

TEST(TextTest, IsUtf8TextIsWhatComesBackFromAQString) {
    const struct {
        std::string_view bytes;
        bool text;
        const char* what;
    } cases[] = {
        {""sv, true, "empty"},
        {"C:\\work\\図面"sv, true, "Japanese"},
        {"caf\xC3\xA9"sv, true, "Latin"},
        {"\xF0\x9F\x98\x80"sv, true, "beyond the BMP"},
        {"\xEF\xBF\xBD"sv, true, "U+FFFD itself"},
        {"a\xEF\xBB\xBF"
         "b"sv,
         true, "a byte-order mark inside"},
        {"\xEF\xBB\xBF"
         "abc"sv,
         false, "a byte-order mark first"},
        {"\x90\x7D\x96\xCA"sv, false, "CP932"},
        {"caf\xE9"sv, false, "Latin-1"},
        {"\xED\xA0\x80"sv, false, "a surrogate"},
        {"\xC0\xAF"sv, false, "overlong"},
        {"ab\xE3\x81"sv, false, "cut short"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8Text(c.bytes), c.text) << c.what;
        EXPECT_EQ(ToUtf8(ToQString(c.bytes)) == c.bytes, c.text) << c.what;
    }
}

}  // namespace
}  // namespace tolvaner::ui::toolkit
