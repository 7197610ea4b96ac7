// The settings file format: its bytes, reading it back item by item, and
// saving it over the last good file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "settings/settings_parse.h"
#include "settings/settings_reader.h"
#include "settings/settings_record.h"
#include "settings/settings_texts.h"
#include "settings/settings_writer.h"
#include "tests/support/code_page_lines.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::settings {
namespace {

namespace fs = std::filesystem;

// The first `lines` lines of a file, each with its line end.
std::string FirstLines(const std::string& bytes, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines; ++i) end = bytes.find('\n', end) + 1;
    return bytes.substr(0, end);
}

// Appended rather than "L" + to_string(n), which GCC 12 at -O3 warns about
// wrongly (-Wrestrict).
std::string Numbered(std::string_view stem, int n) {
    std::string name(stem);
    name += std::to_string(n);
    return name;
}

SettingsRecord SmallRecord() {
    SettingsRecord r;
    r.IniCheck = {1, 0, 1, 0, 0, 0, 0, 0, 1};
    r.IniLayer[0] = "2";
    r.IniLayer[1] = "1-0";
    r.IniLayer[2] = "壁";
    r.IniLayer[3] = "f-f";  // left from a longer list: written as it is
    r.IniSosDrive = "C:";
    r.IniSosPath = "C:\\図面\\受領";
    r.IniPattern = "1";
    r.IniDstDrive = "D:";
    r.IniDstPath = "D:\\out";
    r.IniSaveMode = 3;
    r.IniBlackMode = 1;
    return r;
}

// SmallRecord, line by line as the format gives it:
// header, nine check states, layer slots 0 to 3 (4 to 255 are empty lines),
// source drive, folder, pattern index, destination drive, folder, save mode,
// colour option.
const char kSmallHead[] = R"(TOLVANER.EXE　Ver-0.1　INIﾌｧｲﾙ　by　J.Quorrel
1
0
1
0
0
0
0
0
1
2
1-0
壁
f-f
)";
const char kSmallTail[] = R"(C:
C:\図面\受領
1
D:
D:\out
3
1
)";

std::string SmallFile() {
    std::string utf8 = kSmallHead;
    utf8 += std::string(256 - 4, '\n');  // layer slots 4 to 255, empty
    utf8 += kSmallTail;
    return support::CodePageLines(utf8);
}

TEST(SettingsFile, IsWrittenByteForByte) {
    std::string bytes = SettingsBytes(SmallRecord());
    EXPECT_EQ(bytes, SmallFile());
    // The header in CP932: ideographic spaces are 81 40, the half-width ﾌｧｲﾙ single bytes.
    EXPECT_EQ(FirstLines(bytes, 1),
              "TOLVANER.EXE\x81\x40Ver-0.1\x81\x40INI\xCC\xA7\xB2\xD9\x81\x40"
              "by\x81\x40J.Quorrel\r\n");
    int lineEnds = 0;
    for (std::size_t i = bytes.find("\r\n"); i != std::string::npos;
         i = bytes.find("\r\n", i + 2)) {
        ++lineEnds;
    }
    EXPECT_EQ(lineEnds, kSettingsLineCount);
}

TEST(SettingsFile, ReadsBackWhatWasWritten) {
    SettingsRecord record = SmallRecord();
    record.IniPattern = "-1";  // no pattern highlighted
    record.IniDstPath = "";    // no destination chosen yet: an empty line
    record.IniSaveMode = 0;
    record.IniBlackMode = 0;
    for (int s = 4; s < kIniLayerSlots; ++s) record.IniLayer[s] = Numbered("名", s);

    SettingsParse parse = ParseSettings(SettingsBytes(record));
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.record.IniCheck, record.IniCheck);
    EXPECT_EQ(parse.record.IniLayer, record.IniLayer);
    EXPECT_EQ(parse.record.IniSosDrive, "C:");
    EXPECT_EQ(parse.record.IniSosPath, "C:\\図面\\受領");
    EXPECT_EQ(parse.record.IniPattern, "-1");
    EXPECT_EQ(ParseWholeNumber(parse.record.IniPattern), -1);
    EXPECT_EQ(parse.record.IniDstDrive, "D:");
    EXPECT_EQ(parse.record.IniDstPath, "");
    EXPECT_EQ(parse.record.IniSaveMode, 0);
    EXPECT_EQ(parse.record.IniBlackMode, 0);
}

TEST(SettingsFile, KeepsAListOfMaxLayersAsItsCountAndFirstNames) {
    // After gathering 256 names the job's slots 0 to 255 hold the count 256
    // and names 1 to 255; the 256th has no line of its own.
    SettingsRecord record;
    record.IniLayer[0] = "256";
    for (int s = 1; s < kIniLayerSlots; ++s) record.IniLayer[s] = Numbered("L", s);
    std::string bytes = SettingsBytes(record);
    EXPECT_EQ(bytes.find("L256"), std::string::npos);

    SettingsParse parse = ParseSettings(bytes);
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.record.IniLayer[0], "256");
    EXPECT_EQ(parse.record.IniLayer[255], "L255");
    EXPECT_EQ(parse.record.IniSosDrive, "");  // line 267 is still the source drive
}

TEST(SettingsFile, AnyHeaderReadsTheSame) {
    std::string bytes = SmallFile();
    std::string other = "whatever was written here\r\n" + bytes.substr(bytes.find('\n') + 1);
    SettingsParse parse = ParseSettings(other);
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.record.IniSosPath, "C:\\図面\\受領");
    EXPECT_EQ(parse.record.IniBlackMode, 1);
}

std::string WithoutCarriageReturns(const std::string& bytes) {
    std::string lf;
    for (char c : bytes) {
        if (c != '\r') lf += c;
    }
    return lf;
}

TEST(SettingsFile, ReadsLineFeedEndsAndNothingPastItsLastLine) {
    std::string bytes = WithoutCarriageReturns(SmallFile()) + "x\nnot read\n";
    SettingsParse parse = ParseSettings(bytes);
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.record.IniLayer[2], "壁");
    EXPECT_EQ(parse.record.IniSaveMode, 3);
    EXPECT_EQ(parse.record.IniBlackMode, 1);

    SettingsReader reader(bytes);
    std::string text;
    for (int line = 1; line <= kSettingsLineCount; ++line) ASSERT_TRUE(reader.NextText(text));
    EXPECT_EQ(text, "1");
    EXPECT_FALSE(reader.NextText(text));
    EXPECT_EQ(text, "1");  // unchanged by the failed read
}

TEST(SettingsFile, TheLastLineNeedsNoLineEnd) {
    std::string bytes = SmallFile();
    bytes.resize(bytes.size() - 2);
    SettingsParse parse = ParseSettings(bytes);
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.record.IniBlackMode, 1);
}

TEST(SettingsFile, ALoneCarriageReturnStaysInItsLine) {
    std::string bytes = SmallFile();
    std::size_t at = bytes.find("1-0");
    bytes.insert(at + 1, "\r");
    SettingsParse parse = ParseSettings(bytes);
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.record.IniLayer[1], "1\r-0");
}

TEST(SettingsFile, ACutShortFileFailsAtTheFirstMissingItem) {
    const std::string whole = SmallFile();
    struct Case {
        const char* name;
        int linesKept;
        SettingsItem item;
        int index;
    };
    const Case cases[] = {
        {"Empty", 0, SettingsItem::Header, 0},
        {"AfterHeader", 1, SettingsItem::Check, 0},
        {"AmongChecks", 5, SettingsItem::Check, 4},
        {"AfterChecks", 10, SettingsItem::Layer, 0},
        {"AmongLayers", 13, SettingsItem::Layer, 3},
        {"AfterLayers", 266, SettingsItem::SosDrive, 0},
        {"AfterSourceDrive", 267, SettingsItem::SosPath, 0},
        {"AfterSourceFolder", 268, SettingsItem::Pattern, 0},
        {"AfterPattern", 269, SettingsItem::DstDrive, 0},
        {"AfterDestinationDrive", 270, SettingsItem::DstPath, 0},
        {"AfterDestinationFolder", 271, SettingsItem::SaveMode, 0},
        {"AfterSaveMode", 272, SettingsItem::ColourOption, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = FirstLines(whole, c.linesKept);
        SettingsParse parse = ParseSettings(cut);
        ASSERT_TRUE(parse.failure.has_value());
        EXPECT_EQ(parse.failure->item, c.item);
        EXPECT_EQ(parse.failure->index, c.index);
        EXPECT_EQ(parse.failure->line, c.linesKept + 1);
        EXPECT_EQ(parse.failure->problem, LineProblem::Missing);
        // What came before the cut was read.
        if (c.linesKept >= 10) {
            EXPECT_EQ(parse.record.IniCheck[8], 1);
        }
        if (c.linesKept >= 13) {
            EXPECT_EQ(parse.record.IniLayer[2], "壁");
        }
        if (c.linesKept >= 268) {
            EXPECT_EQ(parse.record.IniSosPath, "C:\\図面\\受領");
        }
        if (c.linesKept >= 272) {
            EXPECT_EQ(parse.record.IniSaveMode, 3);
        }

        // The reader, item by item, succeeds on every line before the cut.
        SettingsReader reader(cut);
        std::string text;
        int number = 0;
        for (int line = 1; line <= c.linesKept; ++line) {
            bool isNumber = (line >= 2 && line <= 10) || line >= 272;
            ASSERT_TRUE(isNumber ? reader.NextNumber(number) : reader.NextText(text)) << line;
        }
        EXPECT_FALSE(reader.NextText(text));
        EXPECT_FALSE(reader.NextNumber(number));
    }
}

TEST(SettingsFile, NumberLinesIgnoreBlanksAroundAWholeNumber) {
    struct Case {
        const char* name;
        const char* line;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"Plain", "1", 1},
        {"Blanks", "  0  ", 0},
        {"Tab", "\t4", 4},
        {"Negative", " -1", -1},
        {"Plus", "+2", 2},
        {"Empty", "", std::nullopt},
        {"OnlyBlanks", "   ", std::nullopt},
        {"TwoNumbers", "1 2", std::nullopt},
        {"Fraction", "1.0", std::nullopt},
        {"Text", "on", std::nullopt},
        {"Trailing", "3x", std::nullopt},
        {"SignAlone", "-", std::nullopt},
        {"BlankAfterSign", "- 1", std::nullopt},
        {"TooLarge", "99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseWholeNumber(c.line), c.value);

        // As the save mode line of a file; CR LF is not part of the number.
        std::string bytes = FirstLines(SmallFile(), 271) + c.line + "\r\n1\r\n";
        SettingsParse parse = ParseSettings(bytes);
        if (c.value) {
            ASSERT_TRUE(parse.ok());
            EXPECT_EQ(parse.record.IniSaveMode, *c.value);
        } else {
            ASSERT_TRUE(parse.failure.has_value());
            EXPECT_EQ(parse.failure->item, SettingsItem::SaveMode);
            EXPECT_EQ(parse.failure->line, 272);
            EXPECT_EQ(parse.record.IniSaveMode, 0);  // kept as it started
        }
    }
}

TEST(SettingsFile, ACheckLineWithoutANumberStopsTheReading) {
    std::string bytes = SmallFile();
    std::size_t third = 0;
    for (int i = 0; i < 3; ++i) third = bytes.find('\n', third) + 1;
    bytes.replace(third, 1, "x");  // line 4, Check1(2)
    SettingsParse parse = ParseSettings(bytes);
    ASSERT_TRUE(parse.failure.has_value());
    EXPECT_EQ(parse.failure->item, SettingsItem::Check);
    EXPECT_EQ(parse.failure->index, 2);
    EXPECT_EQ(parse.failure->line, 4);
    EXPECT_EQ(parse.record.IniCheck[0], 1);
    EXPECT_EQ(parse.record.IniLayer[1], "");  // nothing after the failure
}

// --- texts that CP932 cannot hold ---

// The number of CR LF line ends, and whether any LF lacks its CR.
int CrLfLines(const std::string& bytes) {
    int lines = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string::npos;
         at = bytes.find('\n', at + 1)) {
        if (at == 0 || bytes[at - 1] != '\r') return -1;
        ++lines;
    }
    return lines;
}

TEST(SettingsFile, TextWithoutACp932FormTurnsTheWholeFileToUtf8) {
    struct Case {
        const char* name;
        void (*edit)(SettingsRecord&);
        bool utf8;
    };
    const Case cases[] = {
        {"AllFits", [](SettingsRecord&) {}, false},
        // ～ is 81 60 in CP932.
        {"FullWidthTildeFits", [](SettingsRecord& r) { r.IniDstPath = "D:\\～"; }, false},
        {"AccentedFolder", [](SettingsRecord& r) { r.IniSosPath = "C:\\home\\café"; }, true},
        {"EmojiFolder", [](SettingsRecord& r) { r.IniSosPath = "C:\\図面😀"; }, true},
        {"EmojiLayer", [](SettingsRecord& r) { r.IniLayer[2] = "2-😀"; }, true},
        {"AccentedLayer", [](SettingsRecord& r) { r.IniLayer[1] = "1é"; }, true},
        // CP932 would hold the wave dash only as the full-width tilde.
        {"WaveDashFolder", [](SettingsRecord& r) { r.IniDstPath = "D:\\〜"; }, true},
        {"LeftOverSlot", [](SettingsRecord& r) { r.IniLayer[200] = "é"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord record = SmallRecord();
        c.edit(record);
        const std::string bytes = SettingsBytes(record);
        EXPECT_EQ(bytes.starts_with(kUtf8ByteOrderMark), c.utf8);
        EXPECT_EQ(CrLfLines(bytes), kSettingsLineCount);
        if (!c.utf8) {
            EXPECT_EQ(
                bytes.find(record.IniDstPath == "D:\\～" ? "D:\\\x81\x60\r\n" : "D:\\out\r\n") !=
                    std::string::npos,
                true);
        }

        const SettingsParse parse = ParseSettings(bytes);
        ASSERT_TRUE(parse.ok());
        EXPECT_EQ(parse.utf8, c.utf8);
        EXPECT_EQ(parse.record.IniSosPath, record.IniSosPath);
        EXPECT_EQ(parse.record.IniLayer, record.IniLayer);
        EXPECT_EQ(parse.record.IniDstPath, record.IniDstPath);
        EXPECT_EQ(parse.record.IniBlackMode, 1);
        EXPECT_EQ(SettingsBytes(parse.record), bytes);
    }
}

TEST(SettingsFile, TheUtf8FormIsTheSameLinesInUtf8) {
    SettingsRecord record = SmallRecord();
    record.IniSosPath = "C:\\home\\café";
    std::string utf8 = kSmallHead;
    utf8 += std::string(256 - 4, '\n');
    std::string tail = kSmallTail;
    tail.replace(tail.find("C:\\図面\\受領"), std::string_view("C:\\図面\\受領").size(),
                 record.IniSosPath);
    utf8 += tail;
    std::string expected(kUtf8ByteOrderMark);
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t lf = utf8.find('\n', at);
        expected += utf8.substr(at, lf - at) + "\r\n";
        at = lf + 1;
    }
    EXPECT_EQ(SettingsBytes(record), expected);
}

// Behind the mark, bytes that do not decode say that the file is not what the
// mark says (CP932 bytes behind it, say): its names would match nothing, so
// the file stops at that line, whichever item it holds.
TEST(SettingsFile, ALineOfTheUtf8FormThatIsNoUtf8IsNotRead) {
    SettingsRecord record = SmallRecord();
    record.IniSosPath = "C:\\café";
    const std::string utf8 = SettingsBytes(record);
    ASSERT_TRUE(utf8.starts_with(kUtf8ByteOrderMark));
    // The line's number, and what it holds in the file written above.
    const auto lineOf = [&utf8](std::string_view held) {
        const std::size_t at = utf8.find(held);
        return 1 + static_cast<int>(std::count(utf8.begin(), utf8.begin() + at, '\n'));
    };
    struct Case {
        const char* name;
        std::string held, bytes;  // the bytes put where `held` stood
        SettingsItem item;
        int index;
    };
    const Case cases[] = {
        {"LoneContinuationByte", "C:\\caf\xC3\xA9", "C:\\\x80x", SettingsItem::SosPath, 0},
        {"LeadByteCutShort", "C:\\caf\xC3\xA9", "C:\\x\xE3\x81y", SettingsItem::SosPath, 0},
        {"Surrogate", "C:\\caf\xC3\xA9", "C:\\\xED\xA0\x80", SettingsItem::SosPath, 0},
        {"Cp932Layer", "壁", platform::ToCodePage("壁").text, SettingsItem::Layer, 2},
        {"Cp932Header", std::string(kSettingsHeader), platform::ToCodePage(kSettingsHeader).text,
         SettingsItem::Header, 0},
        {"NumberLine", "D:\\out\r\n3", "D:\\out\r\n3\xFF", SettingsItem::SaveMode, 0},
        {"LeftOverSlot", "f-f", "f-\xFF", SettingsItem::Layer, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = utf8;
        const int line = lineOf(c.held) + (c.item == SettingsItem::SaveMode ? 1 : 0);
        bytes.replace(bytes.find(c.held), c.held.size(), c.bytes);
        const SettingsParse parse = ParseSettings(bytes);
        ASSERT_TRUE(parse.failure.has_value());
        EXPECT_EQ(parse.failure->problem, LineProblem::NotUtf8);
        EXPECT_EQ(parse.failure->item, c.item);
        EXPECT_EQ(parse.failure->index, c.index);
        EXPECT_EQ(parse.failure->line, line);
    }
    // The same bytes without the mark are CP932, which reads them all.
    std::string cp932 = SettingsBytes(SmallRecord());
    ASSERT_FALSE(cp932.starts_with(kUtf8ByteOrderMark));
    EXPECT_TRUE(ParseSettings(cp932).ok());
}

// No DXF reader keeps a layer name of more than a few thousand bytes; a
// longer one, wherever it stands, is a broken slot, in either form.
TEST(SettingsFile, ALayerNameLongerThanAnyReaderKeepsIsABrokenSlot) {
    for (const bool utf8 : {false, true}) {
        for (const int slot : {1, 3, 255}) {
            SCOPED_TRACE((utf8 ? "UTF-8, slot " : "CP932, slot ") + std::to_string(slot));
            SettingsRecord record = SmallRecord();
            if (utf8) record.IniSosPath = "C:\\café";
            record.IniLayer[static_cast<std::size_t>(slot)] = std::string(kMaxLayerNameBytes, 'a');
            const std::string longest = SettingsBytes(record);
            EXPECT_TRUE(ParseSettings(longest).ok());

            record.IniLayer[static_cast<std::size_t>(slot)] += "b";
            const SettingsParse parse = ParseSettings(SettingsBytes(record));
            ASSERT_TRUE(parse.failure.has_value());
            EXPECT_EQ(parse.failure->problem, LineProblem::TooLong);
            EXPECT_EQ(parse.failure->item, SettingsItem::Layer);
            EXPECT_EQ(parse.failure->index, slot);
            EXPECT_EQ(parse.failure->line, 11 + slot);
            EXPECT_EQ(parse.record.IniLayer[2], slot > 2 ? "壁" : "");
        }
    }
    // The count and the folders are no names: a long path is read.
    SettingsRecord record = SmallRecord();
    record.IniSosPath = "C:\\" + std::string(2 * kMaxLayerNameBytes, 'p');
    EXPECT_TRUE(ParseSettings(SettingsBytes(record)).ok());
}

TEST(SettingsFile, AByteOrderMarkAloneIsAFileWithoutItsHeader) {
    const SettingsParse parse = ParseSettings(kUtf8ByteOrderMark);
    ASSERT_TRUE(parse.failure.has_value());
    EXPECT_EQ(parse.failure->item, SettingsItem::Header);
    EXPECT_EQ(parse.failure->line, 1);
}

class SettingsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(drives.root('C') / "work"); }

    support::TempDrives drives;
    platform::FileSystem fileSystem{drives.table()};
    std::string path = "C:\\work\\" + std::string(kSettingsFileName);
    fs::path native = drives.root('C') / "work" / std::string(kSettingsFileName);
};

TEST_F(SettingsFileOnDisk, IsWrittenAndReadThroughTheFileSystem) {
    ASSERT_TRUE(WriteSettingsFile(fileSystem, path, SmallRecord()).ok());
    EXPECT_EQ(support::TempDrives::ReadBytes(native), SmallFile());

    std::string bytes;
    ASSERT_TRUE(fileSystem.ReadFile(path, bytes).ok());
    SettingsParse parse = ParseSettings(bytes);
    ASSERT_TRUE(parse.ok());
    EXPECT_EQ(parse.record.IniSosPath, "C:\\図面\\受領");
}

TEST_F(SettingsFileOnDisk, AFailedSaveLeavesTheLastGoodFile) {
    ASSERT_TRUE(WriteSettingsFile(fileSystem, path, SmallRecord()).ok());
    // Root writes whatever the mode says; the file system refuses a file
    // whose write bits are cleared, as Windows refuses a read-only file.
    fs::permissions(native,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    SettingsRecord changed = SmallRecord();
    changed.IniSaveMode = 1;
    changed.IniBlackMode = 0;
    EXPECT_FALSE(WriteSettingsFile(fileSystem, path, changed).ok());
    EXPECT_EQ(support::TempDrives::ReadBytes(native), SmallFile());
    // No temporary file was left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(native.parent_path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFileOnDisk, AMissingFolderIsAFailedSave) {
    EXPECT_FALSE(WriteSettingsFile(fileSystem, "C:\\nowhere\\tolvaner.ini", SmallRecord()).ok());
    EXPECT_FALSE(fs::exists(drives.root('C') / "nowhere"));
}

}  // namespace
}  // namespace tolvaner::settings
