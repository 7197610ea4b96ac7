// What the system's code page 932 does that the conversion must still report:
// the best fit of WideCharToMultiByte gives a neighbour without using the
// default character, and MultiByteToWideChar gives no U+FFFD of its own.

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"

#ifdef _WIN32

namespace tolvaner::platform {
namespace {

struct ToCase {
    const char* name;
    std::string utf8;
    std::string bytes;
    bool exact;
};

TEST(CodePage932, ToCodePageReportsBestFitAndDefault) {
    const ToCase cases[] = {
        {"Hiragana", "\xE3\x81\x82", "\x82\xA0", true},
        {"HalfWidthKatakana", "\xEF\xBD\xB1", "\xB1", true},
        {"BestFitLatin", "\xC3\xA9", "e", false},        // U+00E9 becomes "e", no default used
        {"BeyondTheBmp", "a\U0001F600b", "a?b", false},  // a surrogate pair, one "?"
        {"InvalidUtf8", "a\xFF", "a?", false},
    };
    for (const ToCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertedText converted = ToCodePage(c.utf8);
        EXPECT_EQ(converted.text, c.bytes);
        EXPECT_EQ(converted.exact, c.exact);
    }
}

struct FromCase {
    const char* name;
    std::string bytes;
    std::string utf8;
    bool exact;
};

TEST(CodePage932, FromCodePageMarksWhatIsNoCp932) {
    const FromCase cases[] = {
        {"Kanji", "\x90\x7D\x96\xCA", "\xE5\x9B\xB3\xE9\x9D\xA2", true},  // 図面
        {"NecSelectedDuplicate", "\xED\x40", "\xE7\xBA\x8A", true},       // U+7E8A, as FA 5C is
        {"BadTrailByte",
         "\x81\x20"
         "A",
         "\xEF\xBF\xBD A", false},  // the blank survives
        {"LeadByteAtEnd", "A\x81", "A\xEF\xBF\xBD", false},
        {"UnassignedPair",
         "\x85\x40"
         "A",
         "\xEF\xBF\xBD"
         "A",
         false},  // one character
    };
    for (const FromCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertedText converted = FromCodePage(c.bytes);
        EXPECT_EQ(converted.text, c.utf8);
        EXPECT_EQ(converted.exact, c.exact);
    }
}

}  // namespace
}  // namespace tolvaner::platform

#else

TEST(CodePage932, NeedsWindows) {
    GTEST_SKIP() << "best fit and the byte pairs of code page 932 are Windows' own; POSIX "
                    "converts through iconv";
}

#endif
