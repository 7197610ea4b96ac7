// Which encoding a drawing's header names, and values decoded in it.

#include "engine/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvaner::engine {
namespace {

// The fields are the UTF-8 flag, then the code page. Rows with a UTF-8 version expect this one
// value whatever code page the header names, so AC1024 with ANSI_1252 still gives 932 here, not
// 1252.
constexpr DxfTextEncoding kUtf8{true, 932};

// The flag is false, so the code page alone decides how bytes are read.
DxfTextEncoding CodePage(int codePage) { return {false, codePage}; }

// The version is judged first: AC1021 and later mean UTF-8, while AC1020, one below the boundary,
// falls through to the code page. A version whose digits do not parse, such as AC10xx, falls
// through too. The code page counts only if the whole name is a known one, so ANSI_1252x and a
// bare ANSI_ end at 932. Letter case and surrounding blanks or tabs make no difference in either
// value.
TEST(EncodingOfDrawing, VersionThenCodePageThen932) {
    const struct {
        const char* acadVersion;
        const char* dwgCodePage;
        DxfTextEncoding expected;
    } cases[] = {
        {"AC1021", "", kUtf8},
        {"AC1024", "ANSI_1252", kUtf8},  // the version wins
        {"AC1032", "ANSI_932", kUtf8},
        {"ac1027", "", kUtf8},
        {"AC1018", "ANSI_1252", CodePage(1252)},
        {"AC1015", "ANSI_932", CodePage(932)},
        {"AC1012", "dos932", CodePage(932)},
        {"AC1009", "DOS932", CodePage(932)},
        {"", "ANSI_874", CodePage(874)},
        {"", "ANSI_936", CodePage(936)},
        {"", "ansi_949", CodePage(949)},
        {"", "ANSI_950", CodePage(950)},
        {"", "ANSI_1250", CodePage(1250)},
        {"", "ANSI_1251", CodePage(1251)},
        {"", "ANSI_1253", CodePage(1253)},
        {"", "ANSI_1254", CodePage(1254)},
        {"", "ANSI_1255", CodePage(1255)},
        {"", "ANSI_1256", CodePage(1256)},
        {"", "ANSI_1257", CodePage(1257)},
        {" AC1018 ", "\tANSI_1258 ", CodePage(1258)},
        {"", "", CodePage(932)},
        {"AC1020", "", CodePage(932)},
        {"AC10xx", "", CodePage(932)},
        {"", "MAC-ROMAN", CodePage(932)},  // another name: 932
        {"", "ASCII", CodePage(932)},
        {"", "ANSI_1200", CodePage(932)},
        {"", "DOS850", CodePage(932)},
        {"", "ANSI_", CodePage(932)},
        {"", "ANSI_1252x", CodePage(932)},
    };
    for (const auto& c : cases) {
        // The left operand has to be a std::string, since two C strings cannot be joined with +.
        // The trace names the failing row by its two inputs.
        SCOPED_TRACE(std::string(c.acadVersion) + " / " + c.dwgCodePage);
        EXPECT_EQ(EncodingOfDrawing(c.acadVersion, c.dwgCodePage), c.expected);
    }
}

// Each head is raw file text that is walked as a code line followed by a value line. In Both, code
// 9 names $ACADVER and its value AC1015 is no UTF-8 version, so the later $DWGCODEPAGE decides and
// gives 1252. A line that is no integer where a code is due ends the walk: in NotAnInteger the
// AC1024 behind it is not reached, while in FoundBeforeABrokenLine the value already read still
// counts. A code 3 with no value line after it gives nothing, hence 932.
TEST(EncodingOfHead, FindsTheVariablesByTheirPairs) {
    const struct {
        const char* name;
        std::string head;
        DxfTextEncoding expected;
    } cases[] = {
        {"Both",
         "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n"
         "  3\nANSI_1252\n  0\nENDSEC\n",
         CodePage(1252)},
        {"Utf8Version", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n  0\nENDSEC\n",
         kUtf8},
        {"RaggedCodesAndCrLf",
         "0\r\nSECTION\r\n2 \r\nHEADER\r\n\t9\r\n$DWGCODEPAGE\r\n   "
         "3\r\nANSI_949\r\n0\r\nENDSEC\r\n",
         CodePage(949)},
        {"CommentFirst",
         "999\nmade by hand\n  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n",
         CodePage(936)},
        {"NoHeaderVariables",
         "  0\nSECTION\n  2\nHEADER\n  9\n$INSBASE\n 10\n0.0\n 20\n0.0\n"
         "  0\nENDSEC\n",
         CodePage(932)},
        {"NoHeader", "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nENDTAB\n",
         CodePage(932)},
        {"Empty", "", CodePage(932)},
        // A value line never reads as a code: the value "  9" of $PROJECTNAME
        // names no variable, and "$ACADVER" as a value is no variable name.
        {"ValuesAreNoCodes",
         "  0\nSECTION\n  2\nHEADER\n  9\n$PROJECTNAME\n  1\n  9\n  1\n$ACADVER\n  1\nAC1024\n"
         "  9\n$DWGCODEPAGE\n  3\nANSI_1250\n  0\nENDSEC\n",
         CodePage(1250)},
        // Only the HEADER section holds them; the walk ends at its ENDSEC.
        {"AfterTheHeader",
         "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n"
         "  9\n$ACADVER\n  1\nAC1024\n",
         CodePage(932)},
        {"NotAnInteger", "  0\nSECTION\n  2\nHEADER\n  x\n$ACADVER\n  1\nAC1024\n", CodePage(932)},
        {"FoundBeforeABrokenLine",
         "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_874\n  x\n", CodePage(874)},
        {"CutOffValue", "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\n", CodePage(932)},
        // Codes as int() reads them, which the records are read by too.
        {"SignedCodes",
         "  0\nSECTION\n  2\nHEADER\n +9\n$DWGCODEPAGE\n +3\nANSI_1252\n  0\nENDSEC\n",
         CodePage(1252)},
        // Only the first section may be the HEADER.
        {"HeaderNotFirst",
         "  0\nSECTION\n  2\nCLASSES\n  0\nENDSEC\n  0\nSECTION\n  2\nHEADER\n"
         "  9\n$ACADVER\n  1\nAC1024\n  0\nENDSEC\n",
         CodePage(932)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodingOfHead(c.head), c.expected);
    }
}

// An escape is a backslash, a capital U, a plus sign and exactly four hex digits; in LoneSurrogate
// the b after D83D is a hex digit too, yet stays as text. Two escapes that form a surrogate pair
// become one character: D83D and DE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. With fewer
// digits or a small u the bytes stay as they are, and that still counts as exact.
TEST(DecodeDxfText, DecodesAndReplacesEscapes) {
    const struct {
        const char* name;
        // In Cp932BackslashInATrailByte the second byte, 5C, is the ASCII backslash but belongs to
        // a two-byte character, so escapes cannot be found by searching the raw bytes for a
        // backslash alone.
        std::string bytes;
        DxfTextEncoding encoding;
        std::string text;
        // False as soon as something had to be replaced by U+FFFD. Broken UTF-8 gives one
        // replacement for each byte in these rows, so the cut-off E5 A3 becomes two; the
        // unassigned CP932 pair 85 40 becomes one. With the unsupported code page 437 even a plain
        // a is replaced.
        bool exact;
    } cases[] = {
        {"Ascii", "1-0 ", CodePage(932), "1-0 ", true},
        {"Cp932", "\x91\x77\x32\x2D\x35", CodePage(932), "層2-5", true},
        {"Cp932BackslashInATrailByte", "\x95\x5C", CodePage(932), "表", true},
        {"Cp1252", "trac\xE9", CodePage(1252), "tracé", true},
        {"Cp1251", "\xD1\xEB\xEE\xE9", CodePage(1251), "Слой", true},
        {"Escape", "trac\\U+00E9", CodePage(1252), "tracé", true},
        {"EscapeBesideCp932", "\x95\xC7\\U+00E9", CodePage(932), "壁é", true},
        {"EscapedSurrogatePair", "\\U+D83D\\U+DE00", CodePage(1252), "\U0001F600", true},
        {"LoneSurrogate", "a\\U+D83Db", CodePage(1252), "a\uFFFDb", false},
        {"EscapeOfNul", "\\U+0000", CodePage(1252), "\uFFFD", false},
        {"TooFewDigits", "\\U+E9", CodePage(1252), "\\U+E9", true},
        {"LowerCaseU", "\\u+00E9", CodePage(1252), "\\u+00E9", true},
        {"Utf8", "\xE5\xA3\x81", kUtf8, "壁", true},
        {"Utf8KeepsEscapes", "\\U+00E9", kUtf8, "\\U+00E9", true},
        {"InvalidUtf8", "a\xFF", kUtf8, "a\uFFFD", false},
        {"OverlongUtf8", "\xC0\xAF", kUtf8, "\uFFFD\uFFFD", false},
        {"Utf8Surrogate", "\xED\xA0\x80", kUtf8, "\uFFFD\uFFFD\uFFFD", false},
        {"CutOffUtf8", "\xE5\xA3", kUtf8, "\uFFFD\uFFFD", false},
        {"NoCp932", "\x85\x40", CodePage(932), "\uFFFD", false},
        {"UnknownCodePage", "a", CodePage(437), "\uFFFD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ConvertedText decoded = DecodeDxfText(c.bytes, c.encoding);
        // Text and flag are checked apart, because a replacement character in the text does not by
        // itself show that the flag was cleared.
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.exact, c.exact);
    }
}

}  // namespace
}  // namespace tolvaner::engine
