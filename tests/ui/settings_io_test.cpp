// The settings file through the real window: restoring it into the controls
// when the window loads, item by item, stopping at the first item that fails;
// writing it at exit from cmdEnd and "終了(&X)"; the file fixed in the folder
// the program started in; a failed save that keeps the last good file.

#include <gtest/gtest.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "settings/settings_parse.h"
#include "settings/settings_reader.h"
#include "settings/settings_record.h"
#include "settings/settings_texts.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/settings_io.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

using Record = support::ScriptedDialogs::Record;
using Kind = support::ScriptedDialogs::Kind;
using toolkit::ToQString;
using toolkit::ToUtf8;

Record Message(std::string_view text) { return {Kind::Message, std::string(text), {}, {}}; }
const Record kFirstUseNotice = Message(settings::kFirstUseMessage);
const Record kWriteError = Message(settings::kSettingsWriteErrorMessage);

// The lines of the file, numbered from 1.
constexpr int kHeaderLine = 1;
constexpr int kFirstCheckLine = 2;
constexpr int kCountLine = 11;  // layer slot 0
constexpr int kLastSlotLine = 266;
constexpr int kSosDriveLine = 267;
constexpr int kSosPathLine = 268;
constexpr int kPatternLine = 269;
constexpr int kDstDriveLine = 270;
constexpr int kDstPathLine = 271;
constexpr int kSaveModeLine = 272;
constexpr int kColourLine = 273;

// A settings file as UTF-8 lines in the file's order, written out in CP932,
// each line followed by CR LF.
struct SettingsLines {
    std::vector<std::string> lines = std::vector<std::string>(kColourLine);

    std::string& Line(int number) { return lines[static_cast<std::size_t>(number - 1)]; }

    // The first `count` lines.
    std::string Bytes(int count = kColourLine) const {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            bytes += platform::ToCodePage(lines[static_cast<std::size_t>(i)]).text + "\r\n";
        }
        return bytes;
    }
};

// Every item away from the window's start state: boxes 0, 2 and 8; three
// names and a left-over one after them; source D:\図面\受領 with "*.*";
// destination D:\out; naming option 3; the colour option on.
SettingsLines SavedLines() {
    SettingsLines file;
    file.Line(kHeaderLine) = std::string(settings::kSettingsHeader);
    const char* checks[] = {"1", "0", "1", "0", "0", "0", "0", "0", "1"};
    for (int i = 0; i < 9; ++i) file.Line(kFirstCheckLine + i) = checks[i];
    file.Line(kCountLine) = "3";
    file.Line(kCountLine + 1) = "1-0";
    file.Line(kCountLine + 2) = "3-a";
    file.Line(kCountLine + 3) = "1壁";
    file.Line(kCountLine + 4) = "left";  // after the count: ignored
    file.Line(kSosDriveLine) = "d:";
    file.Line(kSosPathLine) = "D:\\図面\\受領";
    file.Line(kPatternLine) = "0";
    file.Line(kDstDriveLine) = "d:";
    file.Line(kDstPathLine) = "D:\\out";
    file.Line(kSaveModeLine) = "3";
    file.Line(kColourLine) = "1";
    return file;
}

// What the window shows of every kept choice, and the state behind it.
struct Choices {
    std::vector<int> checks;
    std::vector<std::string> layers;
    std::string sosDrive, sosDir;
    int patternIndex = 0;
    std::string filePattern;
    std::vector<std::string> files;
    std::string dstDrive, dstDir, dstPath, txtDstDir;
    int saveMode = 0;
    int chosenOption = -1;  // the button whose Value is -1
    bool dstListsShown = false;
    int chcBlack = 0;
    int blackMode = 0;

    bool operator==(const Choices&) const = default;
};

void PrintTo(const Choices& c, std::ostream* out) {
    auto list = [out](const auto& items) {
        *out << "[";
        for (const auto& item : items) *out << item << " ";
        *out << "]";
    };
    *out << "\n  checks ";
    list(c.checks);
    *out << "\n  layers ";
    list(c.layers);
    *out << "\n  source " << c.sosDrive << " " << c.sosDir << " pattern " << c.patternIndex << " "
         << c.filePattern << " files ";
    list(c.files);
    *out << "\n  destination " << c.dstDrive << " " << c.dstDir << " DstPath " << c.dstPath
         << " txtDstDir " << c.txtDstDir << "\n  saveMode " << c.saveMode << " option "
         << c.chosenOption << (c.dstListsShown ? " lists shown" : " lists hidden")
         << "\n  chcBlack " << c.chcBlack << " blackMode " << c.blackMode << "\n";
}

Choices Observe(const frmdxf& w) {
    Choices c;
    for (int i = 0; i < 9; ++i)
        c.checks.push_back(Controls(Controls(w).elementLayerPage).Check1(i).Value());
    const toolkit::SimpleComboBox& layers = Controls(Controls(w).elementLayerPage).cmbDelRayer;
    for (int i = 0; i < layers.ListCount(); ++i) c.layers.push_back(ToUtf8(layers.List(i)));
    const auto source = Controls(Controls(w).sourceFilesPage);
    c.sosDrive = ToUtf8(source.lstSosDrv.Drive());
    c.sosDir = ToUtf8(source.lstSosDir.Path());
    c.patternIndex = source.lstSosFilePatern.ListIndex();
    c.filePattern = ToUtf8(source.lstSosFile.Pattern());
    for (int i = 0; i < source.lstSosFile.ListCount(); ++i) {
        c.files.push_back(ToUtf8(source.lstSosFile.List(i)));
    }
    const auto destination = Controls(Controls(w).destinationPage);
    c.dstDrive = ToUtf8(destination.lstDstDrv.Drive());
    c.dstDir = ToUtf8(destination.lstDstDir.Path());
    c.dstPath = Controls(w).job.DstPath;
    c.txtDstDir = ToUtf8(destination.txtDstDir.Text());
    c.saveMode = Controls(w).job.saveMode;
    for (int i = 0; i < 4; ++i) {
        if (destination.optDstFileName(i).Value() == -1) c.chosenOption = i;
    }
    c.dstListsShown = destination.lstDstDrv.Visible() && destination.lstDstDir.Visible();
    c.chcBlack = Controls(Controls(w).elementLayerPage).chcBlack.Value();
    c.blackMode = Controls(w).job.blackMode;
    return c;
}

// The window after loading SavedLines() up to and including line `last`:
// the items on those lines restored, the others in their start state (on
// C:\, the current folder of the fixture's file system).
Choices RestoredUpTo(int last) {
    Choices c;
    const std::vector<int> saved = {1, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) c.checks.push_back(kFirstCheckLine + i <= last ? saved[i] : 0);
    // The names go into the list only once all 256 slots are read.
    if (last >= kLastSlotLine) c.layers = {"1-0", "3-a", "1壁"};
    c.sosDrive = last >= kSosDriveLine ? "d:" : "c:";
    c.sosDir = last >= kSosPathLine ? "D:\\図面\\受領" : last >= kSosDriveLine ? "D:\\" : "C:\\";
    c.patternIndex = last >= kPatternLine ? 0 : -1;
    c.filePattern = last >= kPatternLine ? "*.*" : "*.dxf";
    if (last >= kSosPathLine) {
        c.files = last >= kPatternLine ? std::vector<std::string>{"x.dxf", "y.jww"}
                                       : std::vector<std::string>{"x.dxf"};
    }
    c.dstDrive = last >= kDstDriveLine ? "d:" : "c:";
    c.dstDir = last >= kDstPathLine ? "D:\\out" : last >= kDstDriveLine ? "D:\\" : "C:\\";
    c.dstPath = last >= kDstDriveLine ? c.dstDir : "";
    c.txtDstDir = c.dstPath;
    c.saveMode = last >= kSaveModeLine ? 3 : 0;
    c.chosenOption = last >= kSaveModeLine ? 2 : -1;
    c.dstListsShown = true;
    c.chcBlack = c.blackMode = last >= kColourLine ? 1 : 0;
    return c;
}

// A file's lines, each without its CR LF (the last one included).
std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// C:\work\src      a.dxf
// C:\work\out      old (a subfolder to delete)
// C:\図面          plan.dxf
// D:\図面\受領     x.dxf, y.jww
// D:\out\sub
class SettingsTest : public WindowFixture {
public:
    // The gestures are public, for the cases of the tables.
    using WindowFixture::Click;
    using WindowFixture::ClickItem;
    using WindowFixture::dialogs;
    using WindowFixture::Native;
    using WindowFixture::RowOf;
    using WindowFixture::settingsFilePath;
    using WindowFixture::Tick;
    using WindowFixture::Type;
    using WindowFixture::TypeLayer;
    using WindowFixture::window;

    void SetUp() override { LayOutDrives(); }

    void LayOutDrives() {
        MakeFile("C:\\work\\src\\a.dxf");
        MakeFolder("C:\\work\\out\\old");
        MakeFile("C:\\図面\\plan.dxf");
        MakeFile("D:\\図面\\受領\\x.dxf");
        MakeFile("D:\\図面\\受領\\y.jww");
        MakeFolder("D:\\out\\sub");
    }

    void WriteSettingsFile(std::string_view bytes) { MakeFile(settingsFilePath, bytes); }
    std::string SettingsFileBytes() const {
        return support::TempDrives::ReadBytes(Native(settingsFilePath));
    }

    // The program started again in the same folder: a new process's file
    // system on the same drives, and a new window.
    frmdxf& Restart() {
        window.reset();
        fs = platform::FileSystem(drives.table());
        dialogs.Clear();
        endProgramCalls = 0;
        return StartWindow();
    }

    // --- gestures ---
    void OpenSourceFolder(const std::string& path) {
        ClickTab(2);
        OpenFolder(Controls(Controls(*window).sourceFilesPage).lstSosDrv,
                   Controls(Controls(*window).sourceFilesPage).lstSosDir, ToQString(path));
    }
    void OpenDestinationFolder(const std::string& path) {
        ClickTab(3);
        OpenFolder(Controls(Controls(*window).destinationPage).lstDstDrv,
                   Controls(Controls(*window).destinationPage).lstDstDir, ToQString(path));
    }
    // Builds group digit g with layer digits `layers` and adds them.
    void AddBuiltLayers(int group, std::initializer_list<int> layers) {
        ClickTab(1);
        ElementLayerPageTestPeer page(Controls(*window).elementLayerPage);
        ClickItem(page.lstDxfRayer2.Widget(), group);
        for (int layer : layers) ClickItem(page.lstDxfRayer1.Widget(), layer, Qt::ControlModifier);
        Click(page.cmdAdd);
    }
    void ChoosePattern(int row) {
        ClickTab(2);
        ClickItem(Controls(Controls(*window).sourceFilesPage).lstSosFilePatern.Widget(), row);
    }
    void ChooseNaming(int button) {
        ClickTab(3);
        Click(Controls(Controls(*window).destinationPage).optDstFileName(button).Widget());
    }
    void Exit() { Click(Controls(*window).cmdEnd); }
};

// --- the first start ---

// Records, with each message, whether the window was on the screen yet.
class WatchingDialogs : public support::ScriptedDialogs {
public:
    void ShowMessage(std::string_view text) override {
        shownAtMessage.push_back(windowShown && windowShown());
        ScriptedDialogs::ShowMessage(text);
    }
    std::function<bool()> windowShown;
    std::vector<bool> shownAtMessage;
};

class FirstStartTest : public SettingsTest {
protected:
    ~FirstStartTest() override { window.reset(); }  // before watching goes
    WatchingDialogs watching;
};

TEST_F(FirstStartTest, TellsTheNoticeBeforeTheWindowOpensInItsStartState) {
    window =
        std::make_unique<frmdxf>(fs, watching, settingsFilePath, [this] { ++endProgramCalls; });
    watching.windowShown = [this] { return window->Widget()->isVisible(); };
    window->Show();

    EXPECT_EQ(watching.Records(), std::vector<Record>{kFirstUseNotice});
    EXPECT_EQ(watching.shownAtMessage, std::vector<bool>{false});
    EXPECT_TRUE(window->Widget()->isVisible());
    EXPECT_EQ(FrontPage(), 0);
    EXPECT_EQ(Controls(*window).tabDxf.SelectedItem().Index, 1);
    EXPECT_EQ(Observe(*window), RestoredUpTo(0));
    EXPECT_FALSE(SettingsFileExists());  // loading writes nothing
    EXPECT_EQ(endProgramCalls, 0);
}

// --- the file's bytes ---

// Written by hand from the file's table: CP932, CR LF after every line.
const std::string kHeaderBytes =
    "TOLVANER.EXE\x81\x40Ver-0.1\x81\x40INI\xcc\xa7\xb2\xd9\x81\x40"
    "by\x81\x40J.Quorrel\r\n";

std::string EmptyLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "\r\n";
    return lines;
}

struct BytesCase {
    const char* name;
    void (*act)(SettingsTest&);
    std::string expected;
};

class SettingsBytesTest : public SettingsTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(SettingsBytesTest, ExitWritesTheFileLineByLine) {
    OpenWindow();
    GetParam().act(*this);
    ASSERT_FALSE(HasFatalFailure());
    Exit();
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_TRUE(dialogs.Records().empty());
    const std::string bytes = SettingsFileBytes();
    EXPECT_EQ(bytes, GetParam().expected);
    // Where they part, in lines.
    const std::string& expected = GetParam().expected;
    std::size_t line = 1, at = 0;
    while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) {
        if (bytes[at++] == '\n') ++line;
    }
    EXPECT_EQ(at, expected.size()) << "first difference on line " << line;
}

INSTANTIATE_TEST_SUITE_P(
    SettingsTest, SettingsBytesTest,
    ::testing::Values(
        // Nothing chosen: no pattern highlighted, the destination never
        // touched (an empty line), no naming option.
        BytesCase{"UntouchedWindow", [](SettingsTest&) {},
                  kHeaderBytes + "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" + "0\r\n" +
                      EmptyLines(255) + "c:\r\nC:\\\r\n-1\r\nc:\r\n\r\n0\r\n0\r\n"},
        BytesCase{"SomeChoices",
                  [](SettingsTest& test) {
                      test.Tick(1);
                      test.Tick(7);
                      test.TypeLayer(QStringLiteral("1壁"));
                      test.AddBuiltLayers(15, {15});
                      test.Click(
                          Controls(Controls(*test.window).elementLayerPage).chcBlack.Widget());
                      ASSERT_NO_FATAL_FAILURE(test.OpenSourceFolder("C:\\図面"));
                      test.ChoosePattern(1);
                      ASSERT_NO_FATAL_FAILURE(test.OpenDestinationFolder("D:\\out"));
                      test.ChooseNaming(2);
                  },
                  kHeaderBytes + "0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n" +
                      "2\r\n1\x95\xc7\r\nF-F\r\n" + EmptyLines(253) +
                      "c:\r\nC:\\\x90\x7d\x96\xca\r\n1\r\nd:\r\nD:\\out\r\n3\r\n1\r\n"}),
    CaseName<BytesCase>);

// --- loading: where it stops ---

struct CutCase {
    const char* name;
    int lines;  // of SavedLines() kept, each with its line end
};

class CutShortTest : public SettingsTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutShortTest, KeepsTheItemsBeforeTheCutAndTellsTheNotice) {
    const int lines = GetParam().lines;
    WriteSettingsFile(SavedLines().Bytes(lines));
    frmdxf& w = StartWindow();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{kFirstUseNotice});
    EXPECT_EQ(Observe(w), RestoredUpTo(lines));
    EXPECT_EQ(FrontPage(), 0);
}

INSTANTIATE_TEST_SUITE_P(SettingsTest, CutShortTest,
                         ::testing::Values(CutCase{"EmptyFile", 0},
                                           CutCase{"AfterTheHeader", kHeaderLine},
                                           CutCase{"AmongTheChecks", kFirstCheckLine + 3},
                                           CutCase{"AfterTheChecks", kCountLine - 1},
                                           CutCase{"AmongTheLayerSlots", kCountLine + 2},
                                           CutCase{"AfterTheLayerSlots", kLastSlotLine},
                                           CutCase{"AfterTheSourceDrive", kSosDriveLine},
                                           CutCase{"AfterTheSourceFolder", kSosPathLine},
                                           CutCase{"AfterThePattern", kPatternLine},
                                           CutCase{"AfterTheDestinationDrive", kDstDriveLine},
                                           CutCase{"AfterTheDestinationFolder", kDstPathLine},
                                           CutCase{"AfterTheSaveMode", kSaveModeLine}),
                         CaseName<CutCase>);

// Longer than any DXF reader keeps a layer name.
const std::string kTooLongLayerName(settings::kMaxLayerNameBytes + 1, 'a');

struct RefusedCase {
    const char* name;
    int line;
    const char* text;  // put on that line of SavedLines()
};

class RefusedItemTest : public SettingsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedItemTest, StopsAtTheItemThatCannotBeRestored) {
    const RefusedCase& c = GetParam();
    SettingsLines file = SavedLines();
    file.Line(c.line) = c.text;
    WriteSettingsFile(file.Bytes());
    frmdxf& w = StartWindow();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{kFirstUseNotice});
    EXPECT_EQ(Observe(w), RestoredUpTo(c.line - 1));
}

INSTANTIATE_TEST_SUITE_P(
    SettingsTest, RefusedItemTest,
    ::testing::Values(RefusedCase{"CheckNotANumber", kFirstCheckLine + 3, "x"},
                      RefusedCase{"CheckOfTwo", kFirstCheckLine, "2"},
                      RefusedCase{"NegativeCheck", kFirstCheckLine + 8, "-1"},
                      RefusedCase{"LayerNameLongerThanAnyReaderKeeps", kCountLine + 2,
                                  kTooLongLayerName.c_str()},
                      RefusedCase{"UnknownSourceDrive", kSosDriveLine, "q:"},
                      RefusedCase{"EmptySourceDrive", kSosDriveLine, ""},
                      RefusedCase{"MissingSourceFolder", kSosPathLine, "D:\\図面\\gone"},
                      RefusedCase{"EmptySourceFolder", kSosPathLine, ""},
                      RefusedCase{"PatternNotANumber", kPatternLine, "*.dxf"},
                      RefusedCase{"PatternPastTheList", kPatternLine, "2"},
                      RefusedCase{"UnknownDestinationDrive", kDstDriveLine, "q:"},
                      RefusedCase{"MissingDestinationFolder", kDstPathLine, "D:\\gone"},
                      RefusedCase{"SaveModeNotANumber", kSaveModeLine, "three"},
                      RefusedCase{"ColourOptionOfTwo", kColourLine, "2"},
                      RefusedCase{"ColourOptionEmpty", kColourLine, ""}),
    CaseName<RefusedCase>);

// A file that begins with the UTF-8 mark holds UTF-8: a line that does not
// decode (the CP932 file behind a mark an editor put in, one name in CP932)
// stops the loading there, rather than names that would match nothing.
TEST_F(SettingsTest, AFileThatIsNotWhatItsMarkSaysStopsWhereItDoesNotDecode) {
    struct Case {
        const char* name;
        int firstCp932Line;  // this line and every one after it in CP932
        int lastCp932Line;
    };
    const Case cases[] = {
        {"Cp932BehindTheMark", kHeaderLine, kColourLine},
        {"OneNameInCp932", kCountLine + 3, kCountLine + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsLines file = SavedLines();
        std::string bytes(settings::kUtf8ByteOrderMark);
        for (int n = kHeaderLine; n <= kColourLine; ++n) {
            const bool cp932 = n >= c.firstCp932Line && n <= c.lastCp932Line;
            bytes += (cp932 ? platform::ToCodePage(file.Line(n)).text : file.Line(n)) + "\r\n";
        }
        WriteSettingsFile(bytes);
        frmdxf& w = Restart();
        EXPECT_EQ(dialogs.Records(), std::vector<Record>{kFirstUseNotice});
        EXPECT_EQ(Observe(w), RestoredUpTo(c.firstCp932Line - 1));
    }
}

// A drive whose root can be read but whose current folder is gone cannot be
// opened either; the page's handler ends silently, the loading stops.
TEST_F(SettingsTest, ASourceDriveWhoseCurrentFolderIsGoneStopsTheLoading) {
    ASSERT_TRUE(fs.SetCurrentDirectory("D:\\out\\sub"));
    std::filesystem::remove(Native("D:\\out\\sub"));
    WriteSettingsFile(SavedLines().Bytes());
    frmdxf& w = StartWindow();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{kFirstUseNotice});
    EXPECT_EQ(Observe(w), RestoredUpTo(kSosDriveLine - 1));
}

TEST_F(SettingsTest, ADestinationDriveWhoseCurrentFolderIsGoneStopsTheLoading) {
    ASSERT_TRUE(fs.SetCurrentDirectory("D:\\out\\sub"));
    std::filesystem::remove(Native("D:\\out\\sub"));
    SettingsLines file = SavedLines();
    file.Line(kSosDriveLine) = "c:";
    file.Line(kSosPathLine) = "C:\\work\\src";
    WriteSettingsFile(file.Bytes());
    frmdxf& w = StartWindow();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{kFirstUseNotice});
    Choices expected = RestoredUpTo(kDstDriveLine - 1);
    expected.sosDrive = "c:";
    expected.sosDir = "C:\\work\\src";
    expected.files = {"a.dxf"};
    // The drive list shows the drive chosen; the folder stays where it was.
    expected.dstDrive = "d:";
    EXPECT_EQ(Observe(w), expected);
}

// --- loading: what it takes ---

struct AcceptedCase {
    const char* name;
    void (*edit)(SettingsLines&);
    void (*expect)(Choices&);  // from everything restored
    std::string_view lastLineEnd = "\r\n";
};

class AcceptedFileTest : public SettingsTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedFileTest, RestoresEveryItemWithoutTheNotice) {
    const AcceptedCase& c = GetParam();
    SettingsLines file = SavedLines();
    c.edit(file);
    std::string bytes = file.Bytes();
    bytes.resize(bytes.size() - 2);
    WriteSettingsFile(bytes + std::string(c.lastLineEnd));
    frmdxf& w = StartWindow();
    EXPECT_TRUE(dialogs.Records().empty());
    Choices expected = RestoredUpTo(kColourLine);
    c.expect(expected);
    EXPECT_EQ(Observe(w), expected);
    EXPECT_EQ(FrontPage(), 0);
}

void Unchanged(SettingsLines&) {}
void AsSaved(Choices&) {}

INSTANTIATE_TEST_SUITE_P(
    SettingsTest, AcceptedFileTest,
    ::testing::Values(
        AcceptedCase{"AsWritten", Unchanged, AsSaved},
        AcceptedCase{"AnotherHeader",
                     [](SettingsLines& f) { f.Line(kHeaderLine) = "TOLVANER.EXE Ver-9 ini"; },
                     AsSaved},
        AcceptedCase{"BlanksAroundNumbers",
                     [](SettingsLines& f) {
                         f.Line(kFirstCheckLine) = " 1 ";
                         f.Line(kSaveModeLine) = "\t3 ";
                         f.Line(kColourLine) = "  1";
                     },
                     AsSaved},
        AcceptedCase{"UpperCaseDrives",
                     [](SettingsLines& f) {
                         f.Line(kSosDriveLine) = "D:";
                         f.Line(kDstDriveLine) = "D:";
                     },
                     AsSaved},
        AcceptedCase{"NoLineEndAfterTheLastLine", Unchanged, AsSaved, ""},
        AcceptedCase{"LinesAfterTheLast", Unchanged, AsSaved, "\r\n0\r\nmore\r\n"},
        AcceptedCase{"NamesAfterTheCount", [](SettingsLines& f) { f.Line(kCountLine) = "1"; },
                     [](Choices& c) { c.layers = {"1-0"}; }},
        AcceptedCase{"CountWithoutANumber", [](SettingsLines& f) { f.Line(kCountLine) = "none"; },
                     [](Choices& c) { c.layers = {}; }},
        AcceptedCase{"PatternMinusOne", [](SettingsLines& f) { f.Line(kPatternLine) = "-1"; },
                     [](Choices& c) {
                         c.patternIndex = -1;
                         c.filePattern = "*.dxf";
                         c.files = {"x.dxf"};
                     }},
        AcceptedCase{"SaveModeZero", [](SettingsLines& f) { f.Line(kSaveModeLine) = "0"; },
                     [](Choices& c) {
                         c.saveMode = 0;
                         c.chosenOption = -1;
                     }},
        AcceptedCase{"SaveModeOfNoButton", [](SettingsLines& f) { f.Line(kSaveModeLine) = "5"; },
                     [](Choices& c) {
                         c.saveMode = 5;
                         c.chosenOption = -1;
                     }},
        AcceptedCase{"SaveModeOverTheSource", [](SettingsLines& f) { f.Line(kSaveModeLine) = "1"; },
                     [](Choices& c) {
                         c.saveMode = 1;
                         c.chosenOption = 0;
                         c.dstListsShown = false;
                         c.txtDstDir = "D:\\図面\\受領";
                     }},
        // As the exit writes it while the destination was never touched.
        AcceptedCase{"EmptyDestinationFolder",
                     [](SettingsLines& f) {
                         f.Line(kDstDriveLine) = "c:";
                         f.Line(kDstPathLine) = "";
                     },
                     [](Choices& c) {
                         c.dstDrive = "c:";
                         c.dstDir = "C:\\";
                         c.dstPath = "";
                         c.txtDstDir = "C:\\";
                     }},
        AcceptedCase{"EmptyDestinationFolderOnAnotherDrive",
                     [](SettingsLines& f) { f.Line(kDstPathLine) = ""; },
                     [](Choices& c) { c.dstDir = c.dstPath = c.txtDstDir = "D:\\"; }}),
    CaseName<AcceptedCase>);

TEST_F(SettingsTest, KeepsWhatItReadInTheSettingsRecord) {
    WriteSettingsFile(SavedLines().Bytes());
    const settings::SettingsRecord& record = StartWindow().SettingsItems();
    EXPECT_EQ(record.IniCheck, (std::array<int, 9>{1, 0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(record.IniLayer[0], "3");
    EXPECT_EQ(record.IniLayer[3], "1壁");
    EXPECT_EQ(record.IniLayer[4], "left");
    EXPECT_EQ(record.IniSosDrive, "d:");
    EXPECT_EQ(record.IniSosPath, "D:\\図面\\受領");
    EXPECT_EQ(record.IniPattern, "0");
    EXPECT_EQ(record.IniDstDrive, "d:");
    EXPECT_EQ(record.IniDstPath, "D:\\out");
    EXPECT_EQ(record.IniSaveMode, 3);
    // The slots after the count come into the job's layer table only.
    EXPECT_EQ(Controls(*window).job.DelLayer[4], "left");
}

// --- saving and starting again ---

struct RoundTripCase {
    const char* name;
    int button;  // the naming option chosen
    bool throughTheMenu;
};

class RoundTripTest : public SettingsTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, TheNextStartRestoresEveryKeptChoice) {
    const RoundTripCase& c = GetParam();
    OpenWindow();
    Tick(0);
    Tick(3);
    Tick(8);
    Click(Controls(Controls(*window).elementLayerPage).chcBlack.Widget());
    TypeLayer(QStringLiteral("1壁"));
    AddBuiltLayers(3, {0, 15});
    TypeLayer(QStringLiteral("12AB"));
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("D:\\図面\\受領"));
    ChoosePattern(0);
    ASSERT_NO_FATAL_FAILURE(OpenDestinationFolder("D:\\out\\sub"));
    ChooseNaming(c.button);
    ClickTab(2);  // the page in front is not kept

    const Choices before = Observe(*window);
    ASSERT_EQ(before.layers, (std::vector<std::string>{"1壁", "3-0", "3-F", "12ab"}));
    ASSERT_EQ(before.sosDir, "D:\\図面\\受領");
    ASSERT_EQ(before.dstPath, "D:\\out\\sub");
    ASSERT_EQ(before.saveMode, c.button + 1);
    ASSERT_EQ(before.dstListsShown, c.button != 0);
    ASSERT_TRUE(dialogs.Records().empty());

    if (c.throughTheMenu) {
        Choose(Controls(*window).mnuFileSub(1));
    } else {
        Exit();
    }
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_TRUE(dialogs.Records().empty());

    frmdxf& next = Restart();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Observe(next), before);
    EXPECT_EQ(FrontPage(), 0);
}

INSTANTIATE_TEST_SUITE_P(SettingsTest, RoundTripTest,
                         ::testing::Values(RoundTripCase{"OverTheSource", 0, false},
                                           RoundTripCase{"DollarPrefixed", 1, true},
                                           RoundTripCase{"SameNameElsewhere", 2, false},
                                           RoundTripCase{"AskEachName", 3, true}),
                         CaseName<RoundTripCase>);

// A drawing of the UTF-8 format (AC1021): SOLID records on 2-😀, on the
// layer "2-?" that the name would have become in CP932, and on 3～, the
// character CP932 would have made of 〜; a LINE on 2-😀.
std::string Utf8Drawing(bool withEmojiSolid) {
    std::string text;
    auto put = [&text](std::initializer_list<std::string_view> lines) {
        for (std::string_view line : lines) text.append(line).append("\r\n");
    };
    put({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1021", "  0", "ENDSEC"});
    put({"  0", "SECTION", "  2", "ENTITIES"});
    if (withEmojiSolid) put({"  0", "SOLID", "  8", "2-😀"});
    put({"  0", "SOLID", "  8", "2-?", "  0", "SOLID", "  8", "3～", "  0", "LINE", "  8", "2-😀"});
    put({"  0", "ENDSEC", "  0", "EOF"});
    return text;
}

// Folders and layer names that CP932 cannot hold (é, 😀) or holds only as
// another character (〜, kept as ～) come back as they were: the exit writes
// the file's 273 lines in UTF-8 after a byte-order mark, and the next start
// reads them; a run then removes the records of the layer named 2-😀 alone.
// A folder whose name is not UTF-8 has no form in the settings file that
// would open it again: the exit says so for each such folder, and the file
// keeps the last folder of that list it can hold, on that folder's drive.
TEST_F(SettingsTest, AFolderNameTheFileCannotHoldIsToldAtExitAndTheLastHeldKept) {
#ifdef _WIN32
    GTEST_SKIP() << "a file name of bytes that are no UTF-8 is POSIX's: Windows names are UTF-16";
#endif
    MakeFolder("D:\\\xE9\\sub");
    MakeFolder("C:\\work\\out\\\xE9t\xE9");
    OpenWindow();
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("D:\\\uFFFD\\sub"));  // from D:\ down
    ASSERT_EQ(Controls(Controls(*window).sourceFilesPage).lstSosDir.Folder(), "D:\\\xE9\\sub");
    ASSERT_NO_FATAL_FAILURE(OpenDestinationFolder("C:\\work\\out\\\uFFFDt\uFFFD"));
    ASSERT_EQ(Controls(*window).job.DstPath, "C:\\work\\out\\\xE9t\xE9");
    ASSERT_TRUE(dialogs.Records().empty());
    Exit();

    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{
                  "INIﾌｧｲﾙに保存できないﾌｫﾙﾀﾞｰ名です\nパス名 = D:\\\uFFFD\\sub\n"
                  "保存するﾌｫﾙﾀﾞｰ = D:\\",
                  "INIﾌｧｲﾙに保存できないﾌｫﾙﾀﾞｰ名です\nパス名 = C:\\work\\out\\\uFFFDt\uFFFD\n"
                  "保存するﾌｫﾙﾀﾞｰ = C:\\work\\out"}));
    EXPECT_EQ(endProgramCalls, 1);
    const std::vector<std::string> lines = FileLines(SettingsFileBytes());
    ASSERT_EQ(lines.size(), 273u);
    EXPECT_EQ(lines[kSosDriveLine - 1], "d:");
    EXPECT_EQ(lines[kSosPathLine - 1], "D:\\");
    EXPECT_EQ(lines[kDstPathLine - 1], "C:\\work\\out");

    frmdxf& next = Restart();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Controls(Controls(next).sourceFilesPage).lstSosDir.Path(), QStringLiteral("D:\\"));
    EXPECT_EQ(Controls(next).job.DstPath, "C:\\work\\out");
}

// Started in such a folder, the lists never had a folder the file can hold:
// the root of its drive is kept.
TEST_F(SettingsTest, AFolderNameTheFileCannotHoldFromTheStartKeepsTheDrivesRoot) {
#ifdef _WIN32
    GTEST_SKIP() << "a file name of bytes that are no UTF-8 is POSIX's: Windows names are UTF-16";
#endif
    MakeFolder("D:\\\xE9");
    ASSERT_TRUE(fs.SetCurrentDirectory("D:\\\xE9"));
    ASSERT_TRUE(fs.SetCurrentDrive('D'));
    OpenWindow();
    ASSERT_EQ(Controls(Controls(*window).sourceFilesPage).lstSosDir.Folder(), "D:\\\xE9");
    Exit();

    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"INIﾌｧｲﾙに保存できないﾌｫﾙﾀﾞｰ名です\nパス名 = D:\\\uFFFD\n"
                                       "保存するﾌｫﾙﾀﾞｰ = D:\\"});
    const std::vector<std::string> lines = FileLines(SettingsFileBytes());
    ASSERT_EQ(lines.size(), 273u);
    EXPECT_EQ(lines[kSosDriveLine - 1], "d:");
    EXPECT_EQ(lines[kSosPathLine - 1], "D:\\");
}

TEST_F(SettingsTest, TextBeyondCp932ComesBackAfterARestart) {
    MakeFile("D:\\図面😀\\café\\é.dxf", Utf8Drawing(true));
    MakeFolder("D:\\出力〜\\sub");
    OpenWindow();
    Tick(4);  // SOLID
    TypeLayer(QStringLiteral("1é"));
    TypeLayer(QStringLiteral("2-😀"));
    TypeLayer(QStringLiteral("3〜"));
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("D:\\図面😀\\café"));
    ASSERT_NO_FATAL_FAILURE(OpenDestinationFolder("D:\\出力〜"));
    ChooseNaming(2);
    const Choices before = Observe(*window);
    ASSERT_EQ(before.layers, (std::vector<std::string>{"1é", "2-😀", "3〜"}));
    ASSERT_EQ(before.files, std::vector<std::string>{"é.dxf"});
    ASSERT_EQ(before.dstPath, "D:\\出力〜");
    ASSERT_TRUE(dialogs.Records().empty());
    Exit();
    EXPECT_TRUE(dialogs.Records().empty());

    const std::string bytes = SettingsFileBytes();
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    const std::vector<std::string> lines = FileLines(bytes.substr(3));
    ASSERT_EQ(lines.size(), 273u);
    EXPECT_EQ(lines[kHeaderLine - 1], settings::kSettingsHeader);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + kCountLine - 1, lines.begin() + kCountLine + 3),
        (std::vector<std::string>{"3", "1é", "2-😀", "3〜"}));
    EXPECT_EQ(lines[kSosPathLine - 1], "D:\\図面😀\\café");
    EXPECT_EQ(lines[kDstPathLine - 1], "D:\\出力〜");

    frmdxf& next = Restart();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Observe(next), before);

    // The run takes the restored choices as they stand.
    ClickTab(2);
    ClickItem(Controls(Controls(next).sourceFilesPage).lstSosFile.Widget(), 0);
    Click(Controls(next).cmdAct);
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(support::TempDrives::ReadBytes(Native("D:\\出力〜\\é.dxf")), Utf8Drawing(false));

    // A file whose texts all fit goes back to CP932. The slots past the
    // list's count keep their names, so three names take their places.
    ClickTab(1);
    Click(Controls(Controls(next).elementLayerPage).cmdRayerAllClear);
    for (const QString& name : {QStringLiteral("1a"), QStringLiteral("2b"), QStringLiteral("3c")}) {
        TypeLayer(name);
    }
    ASSERT_NO_FATAL_FAILURE(OpenSourceFolder("D:\\図面\\受領"));
    ASSERT_NO_FATAL_FAILURE(OpenDestinationFolder("D:\\out"));
    Exit();
    const std::string again = SettingsFileBytes();
    EXPECT_FALSE(again.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(again.substr(0, kHeaderBytes.size()), kHeaderBytes);
    EXPECT_EQ(FileLines(again).size(), 273u);
}

// The first start's exit writes an empty destination folder, and so does
// every exit after it while the destination stays untouched: no start tells
// the notice, and the naming and colour options come back each time.
TEST_F(SettingsTest, AnUntouchedDestinationStaysEmptyFromStartToStart) {
    OpenWindow();
    ChooseNaming(1);
    ClickTab(1);  // the box is on page 1, covered while page 3 is in front
    Click(Controls(Controls(*window).elementLayerPage).chcBlack.Widget());
    Exit();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const std::vector<std::string> lines = FileLines(SettingsFileBytes());
        ASSERT_EQ(lines.size(), 273u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"c:", "", "2", "1"}));
        frmdxf& w = Restart();
        EXPECT_TRUE(dialogs.Records().empty());
        EXPECT_EQ(Controls(w).job.saveMode, 2);
        EXPECT_EQ(Controls(w).job.blackMode, 1);
        EXPECT_EQ(Controls(w).job.DstPath, "");
        Exit();
    }
}

TEST_F(SettingsTest, ALayerListOf256NamesKeepsTheFirst255) {
    OpenWindow();
    ElementLayerPageTestPeer page(Controls(*window).elementLayerPage);
    ClickTab(1);
    for (int group = 0; group < 16; ++group) {
        ClickItem(page.lstDxfRayer2.Widget(), group);
        Click(page.cmdJwcAllSelect);  // all sixteen layer digits
        Click(page.cmdAdd);
    }
    ASSERT_EQ(page.cmbDelRayer.ListCount(), 256);
    ASSERT_TRUE(dialogs.Records().empty());
    Exit();

    const std::vector<std::string> lines = FileLines(SettingsFileBytes());
    ASSERT_EQ(lines.size(), 273u);
    EXPECT_EQ(lines[kCountLine - 1], "256");
    EXPECT_EQ(lines[kCountLine], "0-0");
    EXPECT_EQ(lines[kLastSlotLine - 1], "F-E");
    EXPECT_EQ(lines[kSosDriveLine - 1], "c:");

    frmdxf& next = Restart();
    EXPECT_TRUE(dialogs.Records().empty());
    const toolkit::SimpleComboBox& list = Controls(Controls(next).elementLayerPage).cmbDelRayer;
    ASSERT_EQ(list.ListCount(), 255);
    EXPECT_EQ(list.List(0), QStringLiteral("0-0"));
    EXPECT_EQ(list.List(254), QStringLiteral("F-E"));
}

// --- where the file lives ---

TEST(SettingsFilePathTest, IsTheIniFileInTheFolderCurrentAtStart) {
    support::TempDrives drives;
    std::filesystem::create_directories(drives.root('C') / "work");
    std::filesystem::create_directories(drives.root('D') / u8"図面");
    platform::FileSystem fs(drives.table());
    EXPECT_EQ(SettingsFilePathAtStart(fs), "C:\\tolvaner.ini");
    ASSERT_TRUE(fs.SetCurrentDirectory("C:\\work"));
    EXPECT_EQ(SettingsFilePathAtStart(fs), "C:\\work\\tolvaner.ini");
    ASSERT_TRUE(fs.SetCurrentDirectory("D:\\図面"));
    ASSERT_TRUE(fs.SetCurrentDrive('D'));
    EXPECT_EQ(SettingsFilePathAtStart(fs), "D:\\図面\\tolvaner.ini");
}

// An installed program started in any folder, as `cd / && tolvaner` or a
// menu starts it: the settings go to the user's own folder (here on D:, the
// home's .config/tolvaner), made at the first start, and come back at the
// next; the start folder gets nothing. A tolvaner.ini in the start folder
// still wins, so that a folder kept by hand goes on being used.
class InstalledSettingsTest : public SettingsTest {
protected:
    std::filesystem::path UserFolder() const { return drives.root('D') / "home/.config/tolvaner"; }
};

TEST_F(InstalledSettingsTest, TheChoicesLiveInTheUsersFolderWhereverTheProgramStarts) {
    settingsFilePath = SettingsFilePathAtStart(fs, UserFolder());
    EXPECT_EQ(settingsFilePath, "D:\\home\\.config\\tolvaner\\tolvaner.ini");
    ASSERT_TRUE(std::filesystem::is_directory(UserFolder())) << "made at the first start";
#ifndef _WIN32  // the user's alone by its mode; on Windows by the profile's access rights
    EXPECT_EQ(std::filesystem::status(UserFolder()).permissions(),
              std::filesystem::perms::owner_all);
#endif

    OpenWindow();
    Tick(5);
    TypeLayer(QStringLiteral("2-0"));
    Exit();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_FALSE(std::filesystem::exists(Native("C:\\tolvaner.ini")));

    fs = platform::FileSystem(drives.table());
    EXPECT_EQ(SettingsFilePathAtStart(fs, UserFolder()), settingsFilePath);
    frmdxf& next = Restart();
    EXPECT_TRUE(dialogs.Records().empty()) << "no first-use notice at the second start";
    EXPECT_EQ(Controls(Controls(next).elementLayerPage).Check1(5).Value(), 1);
    EXPECT_EQ(Controls(Controls(next).elementLayerPage).cmbDelRayer.ListCount(), 1);
}

TEST_F(InstalledSettingsTest, ATolvanerIniInTheStartFolderWins) {
    MakeFile("C:\\tolvaner.ini", "");
    EXPECT_EQ(SettingsFilePathAtStart(fs, UserFolder()), "C:\\tolvaner.ini");
    EXPECT_FALSE(std::filesystem::exists(UserFolder())) << "nothing made that is not used";
}

struct FolderCommandCase {
    const char* name;
    void (*command)(SettingsTest&);
};

class FolderCommandTest : public SettingsTest,
                          public ::testing::WithParamInterface<FolderCommandCase> {};

TEST_P(FolderCommandTest, TheSettingsStayInTheFolderTheProgramStartedIn) {
    OpenWindow();
    Tick(5);
    ASSERT_NO_FATAL_FAILURE(OpenDestinationFolder("C:\\work\\out"));
    GetParam().command(*this);
    // The command made the destination folder current.
    ASSERT_EQ(fs.CurrentDrive(), 'C');
    ASSERT_EQ(fs.CurrentFolder('C'), "C:\\work\\out");
    ASSERT_TRUE(dialogs.Records().empty());
    Exit();

    EXPECT_FALSE(std::filesystem::exists(Native("C:\\work\\out\\tolvaner.ini")));
    ASSERT_TRUE(SettingsFileExists());
    frmdxf& next = Restart();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Controls(Controls(next).elementLayerPage).Check1(5).Value(), 1);
    EXPECT_EQ(Controls(Controls(next).destinationPage).lstDstDir.Path(),
              QStringLiteral("C:\\work\\out"));
}

INSTANTIATE_TEST_SUITE_P(
    SettingsTest, FolderCommandTest,
    ::testing::Values(
        FolderCommandCase{"MakeFolder",
                          [](SettingsTest& test) {
                              auto page = Controls(Controls(*test.window).destinationPage);
                              test.Click(page.cmdMakeDir);
                              test.Type(page.txtNewDir.Widget(), QStringLiteral("新規"));
                              test.Click(page.cmdMakeDir);
                              EXPECT_TRUE(std::filesystem::is_directory(
                                  test.Native("C:\\work\\out\\新規")));
                          }},
        FolderCommandCase{
            "DeleteFolder",
            [](SettingsTest& test) {
                auto page = Controls(Controls(*test.window).destinationPage);
                QListWidget* list = page.lstDstDir.Widget();
                test.ClickItem(list, SettingsTest::RowOf(list, QStringLiteral("old")));
                test.dialogs.QueueYesNo(platform::kAnswerYes);
                test.Click(page.cmdDelDir);
                test.dialogs.Clear();  // the question
                EXPECT_FALSE(std::filesystem::exists(test.Native("C:\\work\\out\\old")));
            }}),
    CaseName<FolderCommandCase>);

// --- a save that cannot be made ---

// A tmpfs of 64 KiB over a folder, for a device that fills up; unmounted at
// the end. Needs Linux and the right to mount.
class SmallDevice {
public:
    explicit SmallDevice(const std::filesystem::path& folder) : folder_(folder) {
#ifdef __linux__
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0) return;
        error = std::string("cannot mount a tmpfs for a full device: ") + std::strerror(errno);
#else
        error = "a full device is made with a tmpfs mount, which is Linux's";
#endif
    }
    SmallDevice(const SmallDevice&) = delete;
    SmallDevice& operator=(const SmallDevice&) = delete;
    ~SmallDevice() {
#ifdef __linux__
        if (error.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
#endif
    }

    std::string error;  // empty once mounted

private:
    std::filesystem::path folder_;
};

// Writes a file until its device has no room left.
void FillDevice(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    ASSERT_TRUE(out) << file;
    const std::string chunk(4096, 'x');
    while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
    }
}

class FailedSaveTest;

struct FailedSaveCase {
    const char* name;
    bool onSmallDevice;  // drive C: on a tmpfs of its own
    void (*breakSave)(FailedSaveTest&);
};

// The drives are laid out by the test, after the device is made.
class FailedSaveTest : public SettingsTest, public ::testing::WithParamInterface<FailedSaveCase> {
public:
    void SetUp() override {}

    std::vector<std::string> NamesOnC() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drives.root('C'))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<SmallDevice> device;
};

TEST_P(FailedSaveTest, TellsTheErrorEndsAndKeepsTheLastGoodFile) {
    const FailedSaveCase& c = GetParam();
    if (c.onSmallDevice) {
        device = std::make_unique<SmallDevice>(drives.root('C'));
        if (!device->error.empty()) GTEST_SKIP() << device->error;
    }
    LayOutDrives();
    const std::string lastGood = SavedLines().Bytes();
    WriteSettingsFile(lastGood);
    StartWindow();
    ASSERT_TRUE(dialogs.Records().empty());
    Tick(4);  // a choice that the failed save would have kept
    c.breakSave(*this);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> namesBefore = NamesOnC();

    Exit();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{kWriteError});
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_EQ(SettingsFileBytes(), lastGood);
    EXPECT_EQ(NamesOnC(), namesBefore) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    SettingsTest, FailedSaveTest,
    ::testing::Values(
        // Root writes whatever the mode says; the file system refuses a file
        // whose write bits are cleared, as Windows refuses a read-only file.
        FailedSaveCase{"ReadOnlyFile", false,
                       [](FailedSaveTest& test) {
                           std::filesystem::permissions(test.Native(test.settingsFilePath),
                                                        std::filesystem::perms::owner_write |
                                                            std::filesystem::perms::group_write |
                                                            std::filesystem::perms::others_write,
                                                        std::filesystem::perm_options::remove);
                       }},
        FailedSaveCase{"FullDevice", true,
                       [](FailedSaveTest& test) { FillDevice(test.Native("C:\\filler")); }},
        // The page takes no more than a job does; a list filled past it
        // from code cannot be gathered whole, so nothing is written.
        FailedSaveCase{"MoreNamesThanAJobTakes", false,
                       [](FailedSaveTest& test) {
                           toolkit::SimpleComboBox& list =
                               Controls(Controls(*test.window).elementLayerPage).cmbDelRayer;
                           for (int i = 0; i < 257; ++i) {
                               list.AddItem(QStringLiteral("9-") + QString::number(i));
                           }
                       }}),
    CaseName<FailedSaveCase>);

}  // namespace
}  // namespace tolvaner::ui::testing
