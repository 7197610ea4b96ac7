// Windows path text: parsing, resolving against current folders, the parts of
// a normal path, wildcards and the order of names.

#include "platform/windows_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tolvaner::platform {
namespace {

// Tests of path functions that work on text alone; the current folders come from a fixed map, so
// no real drive is touched. The resolving cases run as one parameterized test, each row reported
// under its own name, with a null expectation meaning that the path must be refused. The later
// tests take the paths apart and join them again, match names against wildcards, and hold
// SortByName to the order that NameLess defines.
struct ResolveCase {
    const char* name;
    const char* path;
    const char* expected;  // nullptr: does not resolve
};

// The case's name in gtest's messages, not its bytes.
void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.name; }

// C: is current and on C:\work\cad; D: stands on D:\data; E: has no current folder.
std::optional<std::string> Resolve(std::string_view path) {
    const std::map<char, std::string> folders = {{'C', "C:\\work\\cad"}, {'D', "D:\\data"}};
    // ResolveWindowsPath asks this callback for a drive's current folder, and a drive missing from
    // the map yields an empty string. That is why "E:a" does not resolve while "E:\a", which needs
    // no current folder, does.
    return ResolveWindowsPath(path, 'C', [&](char drive) {
        const auto found = folders.find(drive);
        return found == folders.end() ? std::string() : found->second;
    });
}

class ResolveWindowsPathTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveWindowsPathTest, GivesNormalForm) {
    const ResolveCase& c = GetParam();
    const auto resolved = Resolve(c.path);
    if (c.expected == nullptr) {
        // The streamed text is evaluated only when the expectation fails, which is just when
        // resolved holds a value to dereference.
        EXPECT_FALSE(resolved.has_value()) << "resolved to " << *resolved;
    } else {
        // ASSERT leaves the test on failure, so the dereference below never meets an empty
        // optional.
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(*resolved, c.expected);
    }
}

// Dots are worked out after the current folder is put in front. "D:.." starts from D:\data and
// ends at D:\, which is allowed; "D:..\.." needs one more step up from the root and is refused
// rather than held there. Trailing dots and blanks are cut from each name, so "..." has nothing
// left and vanishes, while leading blanks stay.
const ResolveCase kResolveCases[] = {
    {"Absolute", "C:\\a\\b.dxf", "C:\\a\\b.dxf"},
    {"LowerCaseDrive", "d:\\x", "D:\\x"},
    {"RelativeToCurrentDrive", "sub\\a.dxf", "C:\\work\\cad\\sub\\a.dxf"},
    {"RelativeOnOtherDrive", "D:sub", "D:\\data\\sub"},
    {"BareDriveIsItsCurrentFolder", "D:", "D:\\data"},
    {"BareCurrentDrive", "C:", "C:\\work\\cad"},
    {"RootedOnCurrentDrive", "\\top\\a", "C:\\top\\a"},
    {"DriveRoot", "D:\\", "D:\\"},
    {"DoubledBackslashes", "C:\\\\a\\\\\\b", "C:\\a\\b"},
    {"DoubledAfterRelative", "sub\\\\x", "C:\\work\\cad\\sub\\x"},
    {"TrailingBackslash", "C:\\a\\b\\", "C:\\a\\b"},
    {"TrailingDoubledBackslash", "D:sub\\\\", "D:\\data\\sub"},
    {"ForwardSlashes", "C:/a/b", "C:\\a\\b"},
    {"DotAndDotDot", "C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
    {"DotDotFromCurrentFolder", "..\\x", "C:\\work\\x"},
    {"DotDotToRoot", "D:..", "D:\\"},
    {"DotDotAboveRoot", "C:\\..", nullptr},
    {"DotDotAboveRootRelative", "D:..\\..", nullptr},
    {"Empty", "", nullptr},
    {"Unc", "\\\\server\\share", nullptr},
    {"NoDriveLetter", "1:\\a", nullptr},
    {"WildcardInName", "C:\\a\\*.dxf", nullptr},
    {"ColonInName", "C:\\a:b", nullptr},
    {"DriveWithoutCurrentFolder", "E:a", nullptr},
    {"RootOfDriveWithoutCurrentFolder", "E:\\a", "E:\\a"},
    {"JapaneseNames", "C:\\図面\\ﾌｧｲﾙ.dxf", "C:\\図面\\ﾌｧｲﾙ.dxf"},
    {"BlanksKept", "C:\\a b\\ c", "C:\\a b\\ c"},
    {"TrailingDotsAndBlanksDropped", "C:\\a. \\b.dxf.", "C:\\a\\b.dxf"},
    {"NameOfDotsOnlyDropped", "C:\\a\\...\\b", "C:\\a\\b"},
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveWindowsPathTest, ::testing::ValuesIn(kResolveCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ParseWindowsPath, KeepsPartsAsWritten) {
    // Parsing alone upper-cases the drive but leaves ".." in place; removing it is the resolver's
    // work, since a relative path may climb into the current folder.
    const auto parsed = ParseWindowsPath("c:a\\..\\b");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->drive, 'C');
    EXPECT_FALSE(parsed->rooted);
    EXPECT_EQ(parsed->components, (std::vector<std::string>{"a", "..", "b"}));

    const auto rooted = ParseWindowsPath("\\x");
    ASSERT_TRUE(rooted.has_value());
    // 0 stands for a path that names no drive, which is different from not being rooted: "\x" is
    // rooted without a drive, "c:a" has a drive but is not rooted.
    EXPECT_EQ(rooted->drive, 0);
    EXPECT_TRUE(rooted->rooted);
}

TEST(NormalPathParts, ParentNameAndComponents) {
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
        std::vector<std::string> components;
    };
    // The root is its own parent and has an empty name and no components, so code that walks
    // upwards has to stop at the root itself, not wait for an empty parent.
    const Case cases[] = {
        {"C:\\", "C:\\", "", {}},
        {"C:\\a", "C:\\", "a", {"a"}},
        {"C:\\a\\b", "C:\\a", "b", {"a", "b"}},
        {"D:\\x y\\図面\\z.dxf", "D:\\x y\\図面", "z.dxf", {"x y", "図面", "z.dxf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParentOf(c.path), c.parent);
        EXPECT_EQ(NameOf(c.path), c.name);
        EXPECT_EQ(ComponentsOf(c.path), c.components);
        // The round trip: the drive letter and the components together rebuild the path exactly,
        // including the root, whose backslash must survive an empty list.
        EXPECT_EQ(JoinNormal(c.path[0], c.components), c.path);
    }
}

TEST(DriveLetterOf, UpperCasesLettersOnly) {
    EXPECT_EQ(DriveLetterOf('c'), 'C');
    EXPECT_EQ(DriveLetterOf('Z'), 'Z');
    EXPECT_EQ(DriveLetterOf('1'), 0);
    EXPECT_EQ(DriveLetterOf(':'), 0);
}

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(MatchesWildcard, AsWindows) {
    const WildcardCase cases[] = {
        {"*.dxf", "a.dxf", true},
        {"*.dxf", "A.DXF", true},
        {"*.DXF", "plan.dxf", true},
        {"*.dxf", "a.b.dxf", true},
        {"*.dxf", "a.dxf.bak", false},
        {"*.dxf", "adxf", false},
        {"*.dxf", ".dxf", true},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*.*", ".hidden", true},
        {"*", "anything.at.all", true},
        {"*.", "noext", true},
        {"*.", "has.ext", false},
        {"a*.", "abc", true},
        {"abc.*", "abc", true},
        {"abc.*", "abc.dxf", true},
        {"abc.*", "abcd", false},
        {"a?c.dxf", "abc.dxf", true},
        {"a?c.dxf", "ac.dxf", false},
        {"?.dxf", "a.dxf", true},
        {"?.dxf", "ab.dxf", false},
        {"a??.dxf", "a.dxf", true},  // "?" gives way at a dot, as on Windows
        {"a?", "a", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*図面*.dxf", "新図面1.DXF", true},
        {"ﾌｧｲﾙ?.dxf", "ﾌｧｲﾙ1.dxf", true},
        {"?.dxf", "図.dxf", true},  // one character, not one byte
        {"ＡＢ*", "ａｂｃ", true},  // full-width letters fold as well
        {"plan.dxf", "PLAN.DXF", true},
        {"plan.dxf", "plan.dx", false},
        {"plan", "plan.dxf", false},
    };
    for (const WildcardCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.name);
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches);
    }
}

TEST(NameLess, IgnoresCaseThenOrdersByBytes) {
    std::vector<std::string> names = {"b.dxf", "A.dxf", "a.dxf", "C.DXF", "_x", "図面"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NameLess(a, b); });
    // The place of "_x" shows that case folds upwards: "_" is 5F, after "C" (43) but before "c"
    // (63), so folding to lower case would put it ahead of "C.DXF". "A.dxf" and "a.dxf" fold
    // alike, and their own bytes, 41 before 61, decide.
    EXPECT_EQ(names, (std::vector<std::string>{"A.dxf", "a.dxf", "b.dxf", "C.DXF", "_x", "図面"}));
    // std::sort needs a strict order, so a name must not be less than itself.
    EXPECT_FALSE(NameLess("a", "a"));
}

// The lists sort by folded keys made once per name; the order must be
// NameLess's, case pairs, full-width letters and a bad byte included.
TEST(NameLess, SortByNameKeepsItsOrder) {
    // No name occurs twice, and names that differ only in case are still ordered by their bytes.
    // So there is just one right result, and std::sort not being stable cannot make the two lists
    // differ.
    const std::vector<std::string> given = {"b.dxf",  "Ｂ.dxf", "A.dxf", "ｂ.dxf", "a.dxf",
                                            "C.DXF",  "c.dxf",  "_x",    "図面",   "\xff.dxf",
                                            "10.dxf", "9.dxf",  "Ab",    "aB"};
    std::vector<std::string> expected = given;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return NameLess(a, b); });
    std::vector<std::string> sorted = given;
    SortByName(sorted);
    // This checks agreement with NameLess, not a fixed order: a change to NameLess alone fails
    // here unless the keys used by SortByName change with it.
    EXPECT_EQ(sorted, expected);
}

}  // namespace
}  // namespace tolvaner::platform
