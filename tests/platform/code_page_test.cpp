// UTF-8 <-> the code pages: the program's own texts go through CP932
// unchanged, every code page a drawing can name converts its own letters,
// and a text that the code page cannot hold is reported, never changed
// silently.

#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tolvaner::platform {
namespace {

struct RoundTripCase {
    const char* name;
    const char* utf8;
    const char* bytes;
    int codePage = kCodePage932;
};

// The case's name in gtest's messages, not its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class CodePageRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CodePageRoundTrip, BothWaysExact) {
    const RoundTripCase& c = GetParam();
    EXPECT_TRUE(IsKnownCodePage(c.codePage));
    const ConvertedText bytes = ToCodePage(c.utf8, c.codePage);
    EXPECT_TRUE(bytes.exact);
    EXPECT_EQ(bytes.text, c.bytes);
    const ConvertedText text = FromCodePage(c.bytes, c.codePage);
    EXPECT_TRUE(text.exact);
    EXPECT_EQ(text.text, c.utf8);
}

const RoundTripCase kRoundTrips[] = {
    {"Empty", "", ""},
    {"Ascii", "  0\r\nLINE", "  0\r\nLINE"},
    // CP932 keeps 0x5C and 0x7E as backslash and tilde, unlike Shift-JIS.
    {"BackslashAndTilde", "C:\\a~b", "C:\\a~b"},
    {"HalfWidthKatakana", "ﾌｧｲﾙ", "\xCC\xA7\xB2\xD9"},
    {"IdeographicSpace", "\u3000", "\x81\x40"},
    {"FullWidthTilde", "\uFF5E", "\x81\x60"},
    {"LayerCaption", "JWCのﾚｲﾔｰ", "JWC\x82\xCC\xDA\xB2\xD4\xB0"},
    {"Message", "同名のﾌｫﾙﾀﾞｰが存在するか、ﾌｫﾙﾀﾞｰ名が不正です",
     "\x93\xAF\x96\xBC\x82\xCC\xCC\xAB\xD9\xC0\xDE\xB0\x82\xAA\x91\xB6\x8D\xDD\x82\xB7"
     "\x82\xE9\x82\xA9\x81\x41\xCC\xAB\xD9\xC0\xDE\xB0\x96\xBC\x82\xAA\x95\x73\x90\xB3"
     "\x82\xC5\x82\xB7"},
    {"NecSpecial", "①", "\x87\x40"},
    {"FullWidthBackslash", "\uFF3C", "\x81\x5F"},
};

INSTANTIATE_TEST_SUITE_P(Texts, CodePageRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(CodePage, NulBytesPassThrough) {
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(ToCodePage(withNul).text, withNul);
    EXPECT_EQ(FromCodePage(withNul).text, withNul);
}

struct LossyCase {
    const char* name;
    const char* utf8;
    const char* cp932;  // what comes out all the same
    // What Windows' code page 932 gives instead, where it has no neighbour or
    // another one (wine: "?" for the first four), or nullptr.
    const char* cp932OnWindows = nullptr;
};

// glibc maps the first four to a CP932 neighbour without an error; only the
// check by converting back can tell.
TEST(CodePage, LossyConversionToCodePageIsReported) {
    const LossyCase cases[] = {
        {"WaveDash", "\u301C", "\x81\x60", "?"},
        {"MinusSign", "\u2212", "\x81\x7C", "?"},
        {"DoubleVerticalLine", "\u2016", "\x81\x61", "?"},
        {"YenSign", "\u00A5", "\\"},
        {"Overline", "\u203E", "~", "?"},
        {"NoCp932Form", "a\U0001F600b", "a?b"},
        {"Hangul", "\uD55C", "?"},
        {"InvalidUtf8",
         "a\xFF"
         "b",
         "a?b"},
        {"CutOffUtf8", "a\xE3\x81", "a?"},
        {"InsideAText", "ﾚｲﾔｰ\u301C1",
         "\xDA\xB2\xD4\xB0\x81\x60"
         "1",
         "\xDA\xB2\xD4\xB0?1"},
    };
    for (const LossyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertedText bytes = ToCodePage(c.utf8);
        EXPECT_FALSE(bytes.exact);
#ifdef _WIN32
        if (c.cp932OnWindows != nullptr && bytes.text == c.cp932OnWindows) continue;
#endif
        EXPECT_EQ(bytes.text, c.cp932);
    }
}

TEST(CodePage, InvalidBytesFromCodePageAreReported) {
    const LossyCase cases[] = {
        {"UnassignedPair",
         "\uFFFD"
         "A",
         "\x85\x40"
         "A"},
        {"LeadByteBeforeAscii",
         "\uFFFD"
         "\n",
         "\x81\n"},
        {"LeadByteAtEnd", "ab\uFFFD", "ab\x81"},
        {"ByteWithoutMeaning",
         "\uFFFD"
         "x",
         "\xA0x"},
    };
    for (const LossyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertedText text = FromCodePage(c.cp932);
        EXPECT_FALSE(text.exact);
        EXPECT_EQ(text.text, c.utf8);
    }
}

TEST(CodePage, LongTextsConvertWhole) {
    std::string utf8;
    std::string cp932;
    for (int i = 0; i < 20000; ++i) {
        utf8 += "ﾌｧｲﾙ図";
        cp932 += "\xCC\xA7\xB2\xD9\x90\x7D";
    }
    const ConvertedText bytes = ToCodePage(utf8);
    EXPECT_TRUE(bytes.exact);
    EXPECT_EQ(bytes.text, cp932);
    EXPECT_EQ(FromCodePage(cp932).text, utf8);
}

// What none of the code pages holds.
TEST(CodePage, EveryPageReportsACharacterItCannotHold) {
    for (const int codePage :
         {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(codePage);
        const ConvertedText snowman = ToCodePage("a\u2603", codePage);
        EXPECT_FALSE(snowman.exact);
        EXPECT_EQ(snowman.text, "a?");
    }
}

// Every code page a drawing can name, with letters of its own; the last of
// them (1258) also shows that a letter held back for an accent that might
// follow comes out at the end.
const RoundTripCase kOtherPages[] = {
    {"Thai874", "ก€", "\xA1\x80", 874},
    {"SimplifiedChinese936", "中文", "\xD6\xD0\xCE\xC4", 936},
    {"Korean949", "한국", "\xC7\xD1\xB1\xB9", 949},
    {"TraditionalChinese950", "中文", "\xA4\xA4\xA4\xE5", 950},
    {"CentralEurope1250", "Łódź", "\xA3\xF3\x64\x9F", 1250},
    {"Cyrillic1251", "Слой", "\xD1\xEB\xEE\xE9", 1251},
    {"WesternEurope1252", "tracé€", "trac\xE9\x80", 1252},
    {"Greek1253", "Ωμέγα", "\xD9\xEC\xDD\xE3\xE1", 1253},
    {"Turkish1254", "ğış", "\xF0\xFD\xFE", 1254},
    {"Hebrew1255", "שלום", "\xF9\xEC\xE5\xED", 1255},
    {"Arabic1256", "عربي", "\xDA\xD1\xC8\xED", 1256},
    {"Baltic1257", "ąčė", "\xE0\xE8\xEB", 1257},
    {"Vietnamese1258", "Đà", "\xD0\xE0", 1258},
};

INSTANTIATE_TEST_SUITE_P(Pages, CodePageRoundTrip, ::testing::ValuesIn(kOtherPages),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(CodePage, BytesThatAreNoCharacterOfTheirPageAreReported) {
    const struct {
        const char* name;
        const char* bytes;
        const char* utf8;
        int codePage;
    } cases[] = {
        {"CutOff936", "a\x81", "a\uFFFD", 936},
        {"CutOff949", "a\xC7", "a\uFFFD", 949},
        {"CutOff950", "a\xA4", "a\uFFFD", 950},
        {"Unknown437", "a", "\uFFFD", 437},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertedText text = FromCodePage(c.bytes, c.codePage);
        EXPECT_FALSE(text.exact);
        EXPECT_EQ(text.text, c.utf8);
    }
    EXPECT_FALSE(IsKnownCodePage(437));
    EXPECT_FALSE(IsKnownCodePage(65001));
    EXPECT_FALSE(ToCodePage("a", 437).exact);
    EXPECT_EQ(ToCodePage("", 437).text, "");
}

}  // namespace
}  // namespace tolvaner::platform
