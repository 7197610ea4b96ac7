// A record's layer value against the listed names: decoded in the file's
// encoding, compared exactly as text, the Jw_cad form on request.

#include "engine/listed_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvaner::engine {
namespace {

constexpr DxfTextEncoding kCp932{false, 932};
constexpr DxfTextEncoding kCp1252{false, 1252};
constexpr DxfTextEncoding kUtf8{true, 932};

TEST(ListedLayers, JwcadFormMatchesJwcadLayers) {
    const struct {
        const char* listed;
        std::string layer;  // CP932 bytes
        bool withJwcadForm;
        bool exactOnly;
    } cases[] = {
        {"3-A", "3-A", true, true},
        {"3-A", "_3-a_\x95\xC7", true, false},
        {"3-A", "_3-a_", true, false},
        {"3-a", "_3-A_x", true, false},
        {"f-f", "_F-F_", true, false},
        {"0-0", "_0-0_0", true, false},
        {"3-A", "3-a", false, false},   // the plain name keeps its case
        {"3-A", "_3-a", false, false},  // no "_" after the digits
        {"3-A", "_3-ax", false, false},
        {"3-A", "_3-b_x", false, false},
        {"3-A", "_4-a_x", false, false},
        {"3-A", "x_3-a_", false, false},
        {"3-A", "_3_a_x", false, false},
        {"3-A", "", false, false},
        {"g-1", "_g-1_x", false, false},    // g is no hex digit
        {"13-A", "_13-a_x", false, false},  // more than one digit: not the Jw_cad form
        {"3-A ", "_3-a_x", false, false},
        // A name that does not decode is no Jw_cad layer either.
        {"3-A", "_3-a_\x85\x40", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " / " + c.layer);
        for (const bool jwcadForm : {true, false}) {
            ListedLayers listed({c.listed}, jwcadForm, jwcadForm);
            listed.StartFile(kCp932);
            EXPECT_EQ(listed.Contains(c.layer), jwcadForm ? c.withJwcadForm : c.exactOnly);
        }
    }
}

TEST(ListedLayers, ValuesAreDecodedInTheFilesEncoding) {
    const struct {
        const char* name;
        DxfTextEncoding encoding;
        std::string value;
        bool listed;
    } cases[] = {
        {"Cp932", kCp932, "\x95\xC7", true},                 // 壁
        {"Cp932Blank", kCp932, "\x95\xC7 ", false},          // blanks count
        {"Utf8", kUtf8, "\xE5\xA3\x81", true},               // 壁
        {"Cp932BytesInUtf8File", kUtf8, "\x95\xC7", false},  // no UTF-8: matches nothing
        {"Cp1252", kCp1252, "trac\xE9", true},
        {"Cp1252Escape", kCp1252, "trac\\U+00E9", true},
        {"Cp1252EscapeLowerDigits", kCp1252, "trac\\U+00e9", true},
        {"EscapeInUtf8File", kUtf8, "trac\\U+00E9", false},  // UTF-8 files have no escapes
        {"Cp932ReadAsCp1252", kCp1252, "\x95\xC7", false},
        {"Utf8TraceInCp1252File", kCp1252, "trac\xC3\xA9", false},  // reads "tracÃ©"
        {"UpperCase", kCp1252, "TRAC\xC9", false},                  // no case folding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListedLayers listed({"壁", "tracé"}, true, true);
        listed.StartFile(c.encoding);
        EXPECT_EQ(listed.Contains(c.value), c.listed);
        EXPECT_EQ(listed.Contains(c.value), c.listed);  // the second time from what was judged
    }
}

// What was judged in one file does not hold in the next, whose encoding
// may read the same bytes as another name.
TEST(ListedLayers, EachFileJudgesItsValuesAfresh) {
    ListedLayers listed({"tracé"}, false, false);
    listed.StartFile(kCp1252);
    EXPECT_TRUE(listed.Contains("trac\xE9"));
    listed.StartFile(kUtf8);
    EXPECT_FALSE(listed.Contains("trac\xE9"));
    EXPECT_TRUE(listed.Contains("trac\xC3\xA9"));
    listed.StartFile(kCp1252);
    EXPECT_FALSE(listed.Contains("trac\xC3\xA9"));
    EXPECT_TRUE(listed.Contains("trac\xE9"));
}

// Many distinct values in one file (the table grows), long ones (compared
// past their first eight bytes), and values that differ only at the end.
TEST(ListedLayers, ManyDistinctValuesAreEachJudgedRight) {
    ListedLayers listed({"layer-number-500", "7"}, false, false);
    listed.StartFile(kCp932);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2000; ++i) {
            const std::string value = "layer-number-" + std::to_string(i);
            SCOPED_TRACE(value);
            EXPECT_EQ(listed.Contains(value), i == 500);
            EXPECT_EQ(listed.Contains(std::to_string(i)), i == 7);
        }
    }
    EXPECT_FALSE(listed.Contains("layer-number-500 "));
    EXPECT_FALSE(listed.Contains("layer-number-50"));
}

// Listed names with "*" and "?", and the Jw_cad form "g-l <name>", with
// both forms on (the window, tolvaner-batch) and off (--exact-layers).
TEST(ListedLayers, WildcardsAndJwcadNumbers) {
    const struct {
        const char* listed;
        DxfTextEncoding encoding;
        std::string layer;  // bytes in that encoding
        bool withForms;
        bool exactOnly;
    } cases[] = {
        {"A-*", kUtf8, "A-壁", true, false},
        {"A-*", kUtf8, "A-", true, false},
        {"A-*", kUtf8, "a-壁", false, false},           // the name keeps its case
        {"A-*", kCp932, "_a-1_\x95\xC7", true, false},  // the Jw_cad number a-1
        {"A-*", kUtf8, "A-*", true, true},              // the literal name, exactly
        {"?-0", kCp932, "3-0", true, false},
        {"?-0", kCp932, "\x95\xC7-0", true, false},  // 壁: two bytes, one character
        {"?-0", kCp932, "_5-0_\x95\xC7", true, false},
        {"?-0", kCp932, "33-0", false, false},
        {"*", kCp932, "\x95\xC7", true, false},
        {"*", kUtf8, "", true, false},
        {"*", kUtf8, "\x95\xC7", false, false},  // no UTF-8: matches nothing
        // A name with a blank, exactly and by a wildcard.
        {"0-A 通り芯", kUtf8, "0-A 通り芯", true, true},
        {"* 通り芯", kUtf8, "0-A 通り芯", true, false},
        {"* 通り芯", kUtf8, "0-A 通り", false, false},
        // The Jw_cad form "g-l <name>", digits without regard to case.
        {"0-A", kUtf8, "0-A 通り芯", true, false},
        {"0-A", kUtf8, "0-a 通り芯", true, false},
        {"0-a", kUtf8, "0-A　通り芯", true, false},  // the ideographic space
        {"0-A", kUtf8, "0-A通り芯", false, false},
        {"0-A", kUtf8, "0-B 通り芯", false, false},
        {"0-A", kUtf8, "0-A", true, true},
        // A wildcard and the Jw_cad form together: the number is matched too.
        {"0-?", kUtf8, "_0-a_通り芯", true, false},
        {"0-?", kUtf8, "0-B 壁", true, false},
        {"?-A", kUtf8, "_3-a_", true, false},
        {"*-F", kUtf8, "F-f 壁", true, false},
        {"0-*", kUtf8, "_1-0_壁", false, false},
        // Non-ASCII wildcards.
        {"通り*", kUtf8, "通り芯", true, false},
        {"通?芯", kUtf8, "通り芯", true, false},
        {"通?芯", kUtf8, "通芯", false, false},
        {"tra?é", kCp1252, "trac\xE9", true, false},
        {"tra?é", kCp1252, "trac\\U+00E9", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " / " + c.layer);
        for (const bool forms : {true, false}) {
            ListedLayers listed({c.listed}, forms, forms);
            listed.StartFile(c.encoding);
            EXPECT_EQ(listed.Contains(c.layer), forms ? c.withForms : c.exactOnly);
        }
    }
}

TEST(ListedLayers, NamesTakingALayerInListOrder) {
    ListedLayers listed({"A-*", "3-A", "*壁", "?-a", "3-A 壁"}, true, true);
    using Names = std::vector<std::string>;
    EXPECT_EQ(listed.NamesTaking("3-A 壁"), (Names{"3-A", "*壁", "?-a", "3-A 壁"}));
    EXPECT_EQ(listed.NamesTaking("A-壁"), (Names{"A-*", "*壁"}));
    EXPECT_EQ(listed.NamesTaking("B-1"), Names{});
    ListedLayers exact({"A-*", "3-A"}, false, false);
    EXPECT_EQ(exact.NamesTaking("_3-a_"), Names{});
    EXPECT_EQ(exact.NamesTaking("A-*"), Names{"A-*"});
}

TEST(ListedLayers, AnyListedNameDecides) {
    ListedLayers listed({"1-0", "_2-0_x", "2-0"}, true, true);
    listed.StartFile(kCp932);
    EXPECT_TRUE(listed.Contains("1-0"));
    EXPECT_TRUE(listed.Contains("_2-0_y"));
    EXPECT_TRUE(listed.Contains("_2-0_x"));
    EXPECT_FALSE(listed.Contains("_1-1_y"));
    ListedLayers none({}, true, true);
    none.StartFile(kCp932);
    EXPECT_FALSE(none.Contains("1-0"));
    EXPECT_FALSE(none.Contains(""));
}

}  // namespace
}  // namespace tolvaner::engine
