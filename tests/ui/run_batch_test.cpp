// The run button on temporary drives C: and D:, driven as the user drives
// it: ticking entity boxes, typing layer names, selecting files, choosing a
// naming option and a destination, then clicking "実行". The written files
// are read back from the disk.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mapped_source.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/event_watcher.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/run_batch.h"
#include "ui/run_progress.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

using Kind = support::ScriptedDialogs::Kind;
using Record = support::ScriptedDialogs::Record;

const std::string kNoFiles = "ﾌｧｲﾙが選択されていません。";
const std::string kNoElements = "削除要素が選択されていません。";
const std::string kNoLayers = "ﾚｲﾔｰNo が選択されていません｡ ";
const std::string kTooManyFiles = "選択できるﾌｧｲﾙは 260 個までです｡ ";
const std::string kTooManyLayers = "ﾚｲﾔｰNo は 256 個までです｡ ";
const std::string kNameQuestion = "ﾌｧｲﾙ名を入力してください";
const std::string kNameTitle = "New File Name";
const std::string kBroken = "ファイルが壊れているか、ＤＸＦファイルではありません。";
const std::string kReadError = "読み込みｴﾗｰ";
const std::string kOverwrite = "同名ﾌｧｲﾙがあります。上書きして良いですか";

Record Message(std::string text) { return {Kind::Message, std::move(text), {}, {}}; }
Record Question(std::string text) { return {Kind::YesNo, std::move(text), {}, {}}; }
Record NameQuestion(std::string offered) {
    return {Kind::Text, kNameQuestion, kNameTitle, std::move(offered)};
}

// Lines joined with CR LF after each, as the CAD programs write them and as
// every result is written.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    return text;
}

// A drawing whose ENTITIES section holds one entity per (type, layer) pair,
// each with its colour; layers are the file's bytes (CP932).
struct Entity {
    std::string_view type;
    std::string_view layer;
    std::string_view colour;
};
std::string Drawing(std::initializer_list<Entity> entities) {
    std::string text = Lines({"  0", "SECTION", "  2", "ENTITIES", "  0"});
    for (const Entity& e : entities)
        text += Lines({e.type, "  8", e.layer, " 62", e.colour, "  0"});
    return text + Lines({"ENDSEC", "  0", "EOF"});
}

const std::string kLayerZuBytes = "2-\x90\x7d";  // "2-図" in CP932

// Runs from C:\work\src into D:\out (MakeFolders).
class RunBatchTest : public WindowFixture {
protected:
    // --- page 1 ---
    // LINE ticked and layer 1-0 listed: enough for a run.
    void ChooseLineOnLayer10() {
        Tick(0);
        TypeLayer(QStringLiteral("1-0"));
    }

    // --- page 2 ---
    QListWidget* FileListWidget() {
        return Controls(Controls(*window).sourceFilesPage).lstSosFile.Widget();
    }
    int FileRow(const QString& name) {
        QListWidget* list = FileListWidget();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text() == name) return row;
        }
        ADD_FAILURE() << "no file " << name.toStdString();
        return 0;
    }
    // Ctrl+clicks each name in turn, in the order given.
    void SelectFiles(std::initializer_list<const char*> names) {
        ClickTab(2);
        for (const char* name : names) {
            ClickItem(FileListWidget(), FileRow(QString::fromUtf8(name)), Qt::ControlModifier);
        }
    }
    void SelectAllFiles() {
        ClickTab(2);
        PressKey(FileListWidget(), Qt::Key_A, Qt::ControlModifier);
    }

    // --- page 3 ---
    void ChooseNaming(int button) {
        ClickTab(3);
        Click(Controls(Controls(*window).destinationPage).optDstFileName(button).Widget());
    }
    // Picks a drive in the destination drive list with the arrow keys: it
    // opens that drive's current folder.
    void ChooseDestinationDrive(char letter) {
        ClickTab(3);
        ChooseDrive(Controls(Controls(*window).destinationPage).lstDstDrv, letter);
    }

    void Run() { Click(Controls(*window).cmdAct); }

    bool Exists(std::string_view programPath) const {
        return std::filesystem::exists(Native(programPath));
    }
    std::string Read(std::string_view programPath) const {
        return support::TempDrives::ReadBytes(Native(programPath));
    }
    bool ButtonsShown() const {
        return Controls(*window).cmdAct.Visible() && Controls(*window).cmdEnd.Visible();
    }
    bool ExitButtonHasFocus() const {
        return QApplication::focusWidget() == Controls(*window).cmdEnd.Widget();
    }
};

// One LINE on 1-0 (dropped by LINE and 1-0), one CIRCLE on 1-0 and a LINE
// on 2-0, which stay.
const std::string kSource =
    Drawing({{"LINE", "1-0", "     1"}, {"CIRCLE", "1-0", "     3"}, {"LINE", "2-0", "     2"}});
const std::string kFiltered = Drawing({{"CIRCLE", "1-0", "     3"}, {"LINE", "2-0", "     2"}});

// --- the checks ---

struct CheckCase {
    const char* name;
    bool selectFile;
    bool tickBox;
    bool listLayer;
    const std::string* message;
};
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class RunCheckTest : public RunBatchTest, public ::testing::WithParamInterface<CheckCase> {};

// The fourth check, an empty destination folder, cannot fail from the
// window: the destination list always has a folder open, and the run takes
// it in every mode.
TEST_P(RunCheckTest, OnlyTheFirstFailingCheckIsToldAndNothingRuns) {
    const CheckCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a.dxf", kSource);
    OpenWindow();
    ChooseNaming(0);  // over the source: a run would ask before writing
    if (c.tickBox) Tick(0);
    if (c.listLayer) TypeLayer(QStringLiteral("1-0"));
    if (c.selectFile) SelectFiles({"a.dxf"});
    int hides = 0;
    EventWatcher watcher([&hides](QObject*, QEvent::Type type) { hides += type == QEvent::Hide; });
    Controls(*window).cmdAct.Widget()->installEventFilter(&watcher);
    Controls(*window).cmdEnd.Widget()->installEventFilter(&watcher);

    Run();
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{Message(*c.message)});
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(Controls(*window).prgRun.Visible());
    EXPECT_EQ(Read("C:\\work\\src\\a.dxf"), kSource);
}

INSTANTIATE_TEST_SUITE_P(
    RunBatchTest, RunCheckTest,
    ::testing::Values(CheckCase{"NothingChosen", false, false, false, &kNoFiles},
                      CheckCase{"NoFileButTypeAndLayer", false, true, true, &kNoFiles},
                      CheckCase{"NoEntityType", true, false, true, &kNoElements},
                      CheckCase{"NoEntityTypeNorLayer", true, false, false, &kNoElements},
                      CheckCase{"NoLayer", true, true, false, &kNoLayers}),
    [](const ::testing::TestParamInfo<CheckCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

// --- the limits ---

struct LimitCase {
    const char* name;
    int files;
    int layers;
    const std::string* message;  // nullptr: the run goes ahead
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class RunLimitTest : public RunBatchTest, public ::testing::WithParamInterface<LimitCase> {};

// Layer i of a long list: the first 256 are every group and layer digit,
// "0-0" to "F-F".
std::string LayerName(int i) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    if (i >= 256) return "1" + std::to_string(i);
    return std::string{kDigits[static_cast<std::size_t>(i / 16)], '-',
                       kDigits[static_cast<std::size_t>(i % 16)]};
}

// Each file holds a LINE on the last listed layer, which a run drops. No
// gesture lists a 257th name (the page refuses it), so the layer list is
// filled from code, as the settings loader fills it.
TEST_P(RunLimitTest, AreRefusedAfterTheFourChecksBeforeAnythingIsRead) {
    const LimitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string lastLayer = LayerName(c.layers > 0 ? c.layers - 1 : 0);
    const std::string source = Drawing({{"LINE", lastLayer, "     1"}, {"LINE", "X", "     1"}});
    const std::string filtered = Drawing({{"LINE", "X", "     1"}});
    for (int i = 0; i < c.files; ++i) {
        MakeFile("C:\\work\\src\\f" + std::to_string(1000 + i) + ".dxf", source);
    }
    OpenWindow();
    Tick(0);
    for (int i = 0; i < c.layers; ++i) {
        Controls(Controls(*window).elementLayerPage)
            .cmbDelRayer.AddItem(toolkit::ToQString(LayerName(i)));
    }
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectAllFiles();
    ASSERT_EQ(Controls(Controls(*window).sourceFilesPage).lstSosFile.ListCount(), c.files);

    Run();
    const auto written = std::distance(std::filesystem::directory_iterator(Native("D:\\out")),
                                       std::filesystem::directory_iterator());
    EXPECT_TRUE(ButtonsShown());
    if (c.message == nullptr) {
        EXPECT_TRUE(dialogs.Records().empty());
        EXPECT_EQ(written, c.files);
        EXPECT_EQ(Read("D:\\out\\f" + std::to_string(1000 + c.files - 1) + ".dxf"), filtered);
    } else {
        EXPECT_EQ(dialogs.Records(), std::vector<Record>{Message(*c.message)});
        EXPECT_EQ(written, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(RunBatchTest, RunLimitTest,
                         ::testing::Values(LimitCase{"AllTheFilesItHolds", 260, 1, nullptr},
                                           LimitCase{"OneFileTooMany", 261, 1, &kTooManyFiles},
                                           LimitCase{"AllTheLayersItHolds", 1, 256, nullptr},
                                           LimitCase{"OneLayerTooMany", 1, 257, &kTooManyLayers},
                                           LimitCase{"TooManyFilesButNoLayer", 261, 0, &kNoLayers},
                                           LimitCase{"BothTooMany", 261, 257, &kTooManyFiles}),
                         [](const ::testing::TestParamInfo<LimitCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// --- what the run gathers and writes ---

TEST_F(RunBatchTest, DropsTheTickedTypesOnTheListedLayersInEveryChosenFile) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    // 2-図 is typed in the window and stands in the file in CP932.
    const std::string source = Drawing({{"LINE", kLayerZuBytes, "     1"},
                                        {"TEXT", "1-0", "     2"},
                                        {"CIRCLE", "1-0", "     3"},
                                        {"LINE", "3-0", "     4"},
                                        {"DIMENSION", "1-0", "     5"}});
    MakeFile("C:\\work\\src\\a.dxf", source);
    MakeFile("C:\\work\\src\\b.dxf", source);
    MakeFile("C:\\work\\src\\c.dxf", source);
    OpenWindow();
    // Ticked out of box order, and the colour option on.
    Tick(8);
    Tick(2);
    Tick(0);
    Click(Controls(Controls(*window).elementLayerPage).chcBlack.Widget());
    TypeLayer(QStringLiteral("2-図"));
    TypeLayer(QStringLiteral("1-0"));
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectFiles({"c.dxf", "a.dxf"});

    Run();
    EXPECT_TRUE(dialogs.Records().empty());
    const std::string expected = Drawing({{"TEXT", "1-0", "     7"}, {"LINE", "3-0", "     7"}});
    EXPECT_EQ(Read("D:\\out\\a.dxf"), expected);
    EXPECT_EQ(Read("D:\\out\\c.dxf"), expected);
    EXPECT_FALSE(Exists("D:\\out\\b.dxf"));  // not selected
    EXPECT_EQ(Read("C:\\work\\src\\a.dxf"), source);
    // Types in box order, layers and files in list order.
    const batch::BatchJob& job = Controls(*window).job;
    ASSERT_EQ(job.DelElement.Count(), 3);
    EXPECT_EQ(job.DelElement[1], "LINE");
    EXPECT_EQ(job.DelElement[2], "CIRCLE");
    EXPECT_EQ(job.DelElement[3], "DIMENSION");
    ASSERT_EQ(job.DelLayer.Count(), 2);
    EXPECT_EQ(job.DelLayer[1], "2-図");
    EXPECT_EQ(job.DelLayer[2], "1-0");
    ASSERT_EQ(job.SosFile.Count(), 2);
    EXPECT_EQ(job.SosFile[1], "a.dxf");
    EXPECT_EQ(job.SosFile[2], "c.dxf");
    EXPECT_EQ(job.writeAllowed, batch::kAllowed);
}

// A drawing of the AC1024 format holds its layer names in UTF-8: the typed
// 2-図 takes the layer written so, and not CP932 bytes, which are no UTF-8.
TEST_F(RunBatchTest, TypedNamesMeetTheLayersOfAUtf8Drawing) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string head =
        Lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1024", "  0",
               "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0"});
    const std::string utf8 = Lines({"LINE", "  8", "2-図", " 62", "     1", "  0"});
    const std::string cp932 = Lines({"LINE", "  8", kLayerZuBytes, " 62", "     1", "  0"});
    const std::string tail = Lines({"ENDSEC", "  0", "EOF"});
    MakeFile("C:\\work\\src\\a.dxf", head + utf8 + cp932 + tail);
    OpenWindow();
    Tick(0);
    TypeLayer(QStringLiteral("2-図"));
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectFiles({"a.dxf"});

    Run();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Read("D:\\out\\a.dxf"), head + cp932 + tail);
}

// A drawing of Jw_cad 10 names its layers "_2-5_層2-5" and "_f-f_層F-F"; the
// names built from the digit lists, 2-5 and F-F, take them.
TEST_F(RunBatchTest, BuiltNamesTakeTheLayersOfAJwcadDrawing) {
    const std::filesystem::path corpus = TOLVANER_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no DXF corpus at " << corpus;
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string source = support::TempDrives::ReadBytes(corpus / "jw_settings.dxf");
    MakeFile("C:\\work\\src\\jw.dxf", source);
    OpenWindow();
    Tick(0);  // LINE
    Tick(2);  // CIRCLE
    ElementLayerPageTestPeer page(Controls(*window).elementLayerPage);
    for (const int digit : {2, 15}) {
        ClickItem(page.lstDxfRayer2.Widget(), digit);
        ClickItem(page.lstDxfRayer1.Widget(), digit == 2 ? 5 : 15);
        Click(page.cmdAdd);
    }
    ASSERT_EQ(page.cmbDelRayer.ListCount(), 2);
    EXPECT_EQ(page.cmbDelRayer.List(0).toStdString(), "2-5");
    EXPECT_EQ(page.cmbDelRayer.List(1).toStdString(), "F-F");
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectFiles({"jw.dxf"});

    Run();
    EXPECT_TRUE(dialogs.Records().empty());
    // Both records go: the section keeps its "  0" and ENDSEC.
    const std::string entities = "\r\nENTITIES\r\n  0\r\n";
    const std::size_t head = source.find(entities) + entities.size();
    const std::size_t tail = source.find("ENDSEC\r\n", head);
    ASSERT_NE(tail, std::string::npos);
    EXPECT_EQ(Read("D:\\out\\jw.dxf"), source.substr(0, head) + source.substr(tail));
}

// Typed wildcards, listed as typed, take the layers they describe, by the
// whole decoded name or by a Jw_cad number ("_3-a_x", "3-B x").
TEST_F(RunBatchTest, TypedWildcardsTakeTheLayersTheyDescribe) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string zu = "A-\x90\x7d";  // "A-図" in CP932
    MakeFile("C:\\work\\src\\a.dxf", Drawing({{"LINE", "A-1", "     1"},
                                              {"LINE", zu, "     1"},
                                              {"LINE", "B-1", "     1"},
                                              {"LINE", "a-1", "     1"},
                                              {"LINE", "_3-a_x", "     1"},
                                              {"LINE", "3-B x", "     1"},
                                              {"LINE", "4-B x", "     1"}}));
    OpenWindow();
    Tick(0);
    TypeLayer(QStringLiteral("A-*"));
    TypeLayer(QStringLiteral("3-?"));
    EXPECT_EQ(Controls(*window).elementLayerPage.LayerListNames(),
              (std::vector<std::string>{"A-*", "3-?"}));
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectFiles({"a.dxf"});

    Run();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Read("D:\\out\\a.dxf"), Drawing({{"LINE", "B-1", "     1"},
                                               {"LINE", "a-1", "     1"},
                                               {"LINE", "4-B x", "     1"}}));
}

// Each entity box alone removes its one type, as its caption says, and none
// other: the types are written out here, not taken from the program's table.
struct BoxCase {
    int box;
    const char* type;
};
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.type; }

class EntityBoxTest : public RunBatchTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(EntityBoxTest, RemovesItsOwnTypeOnly) {
    const BoxCase& c = GetParam();
    static constexpr std::string_view kTypes[] = {"LINE",      "POINT",  "CIRCLE",   "ARC",
                                                  "SOLID",     "TEXT",   "POLYLINE", "TRACE",
                                                  "DIMENSION", "ELLIPSE"};
    // Every type on the listed layer and on another.
    std::string source = Lines({"  0", "SECTION", "  2", "ENTITIES", "  0"});
    std::string expected = source;
    for (const std::string_view type : kTypes) {
        for (const std::string_view layer : {"1-0", "2-0"}) {
            const std::string record = Lines({type, "  8", layer, " 62", "     1", "  0"});
            source += record;
            if (type != c.type || layer != "1-0") expected += record;
        }
    }
    const std::string tail = Lines({"ENDSEC", "  0", "EOF"});
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a.dxf", source + tail);
    OpenWindow();
    Tick(c.box);
    ASSERT_TRUE(Controls(Controls(*window).elementLayerPage)
                    .Check1(c.box)
                    .Caption()
                    .startsWith(QString::fromUtf8(c.type == std::string_view("TRACE") ? "TORACE"
                                                                                      : c.type)));
    TypeLayer(QStringLiteral("1-0"));
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectFiles({"a.dxf"});

    Run();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Read("D:\\out\\a.dxf"), expected + tail);
}

INSTANTIATE_TEST_SUITE_P(RunBatchTest, EntityBoxTest,
                         ::testing::Values(BoxCase{0, "LINE"}, BoxCase{1, "POINT"},
                                           BoxCase{2, "CIRCLE"}, BoxCase{3, "ARC"},
                                           BoxCase{4, "SOLID"}, BoxCase{5, "TEXT"},
                                           BoxCase{6, "POLYLINE"}, BoxCase{7, "TRACE"},
                                           BoxCase{8, "DIMENSION"}),
                         [](const ::testing::TestParamInfo<BoxCase>& caseInfo) {
                             return std::string(caseInfo.param.type);
                         });

// --- the naming of each SaveMode ---

struct NamingCase {
    const char* name;
    int button;            // optDstFileName
    bool roots;            // source C:\ and destination D:\ instead of C:\work\src, D:\out
    const char* expected;  // DstFullName of a.dxf; also where it is written
    const char* sosFullName;
};
void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.name; }

class RunNamingTest : public RunBatchTest, public ::testing::WithParamInterface<NamingCase> {};

// A root folder already ends in "\", and folder and name are joined without a
// test: two backslashes follow the drive, which the file system takes as one.
TEST_P(RunNamingTest, WritesEachFileWhereItsModeNamesIt) {
    const NamingCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    if (c.roots) {
        ASSERT_TRUE(fs.SetCurrentDirectory("C:\\"));
        ASSERT_TRUE(fs.SetCurrentDirectory("D:\\"));
    }
    const std::string folder = c.roots ? "C:\\" : "C:\\work\\src\\";
    MakeFile(folder + "a.dxf", kSource);
    OpenWindow();
    ChooseLineOnLayer10();
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    ChooseNaming(c.button);  // mode 1 hides the destination lists
    SelectFiles({"a.dxf"});
    std::vector<Record> expected;
    if (c.button == 0) {
        // Over the source, which exists: asked first.
        dialogs.QueueYesNo(platform::kAnswerYes);
        expected.push_back(Question(kOverwrite));
    }
    if (c.button == 3) {
        dialogs.QueueText(c.expected);  // the offered path, unchanged
        expected.push_back(NameQuestion(c.expected));
    }

    Run();
    EXPECT_EQ(dialogs.Records(), expected);
    EXPECT_EQ(Controls(*window).job.DstFile[1], c.expected);
    EXPECT_EQ(Controls(*window).job.SosFullName, c.sosFullName);
    EXPECT_EQ(Controls(*window).job.DstFullName, c.expected);
    EXPECT_EQ(Read(c.expected), kFiltered);
    if (c.button != 0) {
        EXPECT_EQ(Read(folder + "a.dxf"), kSource);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RunBatchTest, RunNamingTest,
    ::testing::Values(
        NamingCase{"OverTheSource", 0, false, "C:\\work\\src\\a.dxf", "C:\\work\\src\\a.dxf"},
        NamingCase{"DollarPrefixed", 1, false, "D:\\out\\$a.dxf", "C:\\work\\src\\a.dxf"},
        NamingCase{"SameNameElsewhere", 2, false, "D:\\out\\a.dxf", "C:\\work\\src\\a.dxf"},
        NamingCase{"AskEachName", 3, false, "D:\\out\\a.dxf", "C:\\work\\src\\a.dxf"},
        NamingCase{"OverTheSourceInARoot", 0, true, "C:\\\\a.dxf", "C:\\\\a.dxf"},
        NamingCase{"DollarPrefixedInARoot", 1, true, "D:\\\\$a.dxf", "C:\\\\a.dxf"},
        NamingCase{"SameNameInARoot", 2, true, "D:\\\\a.dxf", "C:\\\\a.dxf"},
        NamingCase{"AskEachNameInARoot", 3, true, "D:\\\\a.dxf", "C:\\\\a.dxf"}),
    [](const ::testing::TestParamInfo<NamingCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(RunBatchTest, DollarPrefixedIntoTheSourceFolderWritesBesideEachSource) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a.dxf", kSource);
    MakeFile("C:\\work\\src\\b.dxf", kSource);
    OpenWindow();  // the destination list opens on the source folder too
    ChooseLineOnLayer10();
    ChooseNaming(1);
    SelectAllFiles();

    Run();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Read("C:\\work\\src\\$a.dxf"), kFiltered);
    EXPECT_EQ(Read("C:\\work\\src\\$b.dxf"), kFiltered);
    EXPECT_EQ(Read("C:\\work\\src\\a.dxf"), kSource);
}

TEST_F(RunBatchTest, WithoutANamingOptionEveryAcceptedFileFailsToWrite) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a.dxf", kSource);
    MakeFile("C:\\work\\src\\b.dxf", kSource);
    OpenWindow();
    ChooseLineOnLayer10();
    SelectAllFiles();
    ASSERT_EQ(Controls(*window).job.saveMode, 0);

    Run();
    const Record failed = Message("dxf_file 書き込みｴﾗｰ");
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{failed, failed}));
    EXPECT_EQ(Read("C:\\work\\src\\a.dxf"), kSource);
    EXPECT_EQ(Read("C:\\work\\src\\b.dxf"), kSource);
    EXPECT_TRUE(ButtonsShown());
}

// --- the name question of mode 4 ---

// Each file's name is asked before it is read, in list order: unchanged,
// changed to another full path, emptied (skipped without a message), a bare
// name (the current folder of the current drive), and for a file that then
// cannot be read.
TEST_F(RunBatchTest, TheNameQuestionDecidesEachFileAsAnswered) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFolder("D:\\other");
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf", "d.dxf", "e.dxf"}) {
        MakeFile(std::string("C:\\work\\src\\") + name, kSource);
    }
    OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(3);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectAllFiles();
    // e.dxf goes away after it was listed, as on a shared folder.
    std::filesystem::remove(Native("C:\\work\\src\\e.dxf"));
    dialogs.QueueText("D:\\out\\a.dxf");
    dialogs.QueueText("D:\\other\\renamed.dxf");
    dialogs.QueueText("");
    dialogs.QueueText("bare.dxf");
    dialogs.QueueText("D:\\out\\e.dxf");

    Run();
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{
                                     NameQuestion("D:\\out\\a.dxf"),
                                     NameQuestion("D:\\out\\b.dxf"),
                                     NameQuestion("D:\\out\\c.dxf"),
                                     NameQuestion("D:\\out\\d.dxf"),
                                     NameQuestion("D:\\out\\e.dxf"),
                                     Message(kReadError),
                                 }));
    EXPECT_EQ(Read("D:\\out\\a.dxf"), kFiltered);
    EXPECT_EQ(Read("D:\\other\\renamed.dxf"), kFiltered);
    EXPECT_FALSE(Exists("D:\\out\\b.dxf"));
    EXPECT_FALSE(Exists("D:\\out\\c.dxf"));
    EXPECT_EQ(Read("C:\\work\\src\\bare.dxf"), kFiltered);
    EXPECT_FALSE(Exists("D:\\out\\d.dxf"));
    EXPECT_FALSE(Exists("D:\\out\\e.dxf"));
    EXPECT_TRUE(ButtonsShown());
}

// --- failed files ---

struct FailedFileCase {
    const char* name;
    const char* firstFile;  // its content; nullptr: listed, then gone before the run
    const std::string* message;
};
void PrintTo(const FailedFileCase& c, std::ostream* out) { *out << c.name; }

class RunFailedFileTest : public RunBatchTest,
                          public ::testing::WithParamInterface<FailedFileCase> {};

TEST_P(RunFailedFileTest, IsNotWrittenAndTheNextFileIs) {
    const FailedFileCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a.dxf", c.firstFile == nullptr ? "" : c.firstFile);
    MakeFile("C:\\work\\src\\b.dxf", kSource);
    OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectAllFiles();
    if (c.firstFile == nullptr) std::filesystem::remove(Native("C:\\work\\src\\a.dxf"));

    Run();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{Message(*c.message)});
    EXPECT_FALSE(Exists("D:\\out\\a.dxf"));
    EXPECT_EQ(Read("D:\\out\\b.dxf"), kFiltered);
    EXPECT_EQ(Controls(*window).job.writeAllowed, batch::kAllowed);
    EXPECT_TRUE(ButtonsShown());
}

INSTANTIATE_TEST_SUITE_P(
    RunBatchTest, RunFailedFileTest,
    ::testing::Values(FailedFileCase{"NoEntitiesLine", "  0\r\nSECTION\r\n  0\r\nEOF\r\n",
                                     &kBroken},
                      FailedFileCase{"EmptyFile", "", &kBroken},
                      FailedFileCase{"GoneBeforeTheRun", nullptr, &kReadError}),
    [](const ::testing::TestParamInfo<FailedFileCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(RunBatchTest, ASecondRunWithFewerFilesRunsOnlyItsOwn) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    // c.dxf is the longest, so that lines of it would show in a later,
    // shorter result if the buffers leaked.
    const std::string longer =
        Drawing({{"LINE", "1-0", "     1"}, {"TEXT", "5-0", "     1"}, {"ARC", "6-0", "     1"}});
    MakeFile("C:\\work\\src\\a.dxf", kSource);
    MakeFile("C:\\work\\src\\b.dxf", kSource);
    MakeFile("C:\\work\\src\\c.dxf", longer);
    OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectAllFiles();
    Run();
    ASSERT_TRUE(dialogs.Records().empty());
    ASSERT_TRUE(Exists("D:\\out\\c.dxf"));
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) {
        std::filesystem::remove(Native(std::string("D:\\out\\") + name));
    }

    ClickTab(2);
    ClickItem(FileListWidget(), FileRow(QStringLiteral("b.dxf")));  // b alone
    Run();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(Read("D:\\out\\b.dxf"), kFiltered);
    EXPECT_FALSE(Exists("D:\\out\\a.dxf"));
    EXPECT_FALSE(Exists("D:\\out\\c.dxf"));
    // The first run's later entries are kept, and not used.
    const batch::BatchJob& job = Controls(*window).job;
    EXPECT_EQ(job.SosFile.Count(), 1);
    EXPECT_EQ(job.DstFile.Count(), 1);
    EXPECT_EQ(job.SosFile[3], "c.dxf");
    EXPECT_EQ(job.DstFile[3], "D:\\out\\c.dxf");
}

#ifndef _WIN32
// kSource with a long section after its entities: a drawing large enough
// to be mapped instead of read.
std::string LargeSource() {
    std::string text = kSource.substr(0, kSource.size() - Lines({"  0", "EOF"}).size());
    text += Lines({"  0", "SECTION", "  2", "OBJECTS"});
    while (text.size() < 2 * platform::kMapFromBytes) text += Lines({"999", "padding"});
    return text + Lines({"  0", "ENDSEC", "  0", "EOF"});
}

// Another program cuts a drawing short while the run has it mapped (at the
// overwrite question, after the walk): the result is written from pages
// that are gone, whose bus error must not end the window. The file is a
// read error, the old result stays, and the run goes on.
TEST_F(RunBatchTest, ASourceCutShortWhileMappedIsAReadErrorAndTheOldResultStays) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string large = LargeSource();
    MakeFile("C:\\work\\src\\a.dxf", large);
    MakeFile("C:\\work\\src\\b.dxf", kSource);
    MakeFile("D:\\out\\a.dxf", "the result of an earlier run");
    OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectAllFiles();
    dialogs.QueueYesNo(platform::kAnswerYes);
    const std::filesystem::path source = Native("C:\\work\\src\\a.dxf");
    dialogs.whileShown = [&](const Record& shown) {
        if (shown.kind != Kind::YesNo) return;
        const pid_t cutter = ::fork();
        if (cutter == 0) {
            ::_exit(::truncate(source.c_str(), static_cast<off_t>(large.size() / 2)) == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(cutter, &status, 0), cutter);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };

    Run();
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{Question(kOverwrite), Message(kReadError)}));
    EXPECT_EQ(Read("D:\\out\\a.dxf"), "the result of an earlier run");
    EXPECT_EQ(Read("D:\\out\\b.dxf"), kFiltered);
    EXPECT_EQ(Read("C:\\work\\src\\a.dxf"), large.substr(0, large.size() / 2));
    EXPECT_TRUE(ButtonsShown());
}
#endif

// The faults as found: on POSIX a name may hold "\\" or end in a dot, which a
// Windows path reads otherwise. "back\\slash.dxf" beside a folder back/
// holding slash.dxf made the run replace back/slash.dxf, and "trail.dxf."
// beside trail.dxf (mode 1, はい) replaced trail.dxf, without a word; the
// chosen files stayed as they were. Such a file now fails alone with the
// read message, never leads to another file, and the next file is run.
TEST_F(RunBatchTest, ANameThatAWindowsPathReadsOtherwiseFailsAloneAndLeadsToNoOtherFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a name with a backslash or a trailing dot is POSIX's: Windows has none";
#endif
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::filesystem::path src = Native("C:\\work\\src");
    const auto write = [&src](const std::string& name, std::string_view bytes) {
        support::TempDrives::WriteBytes(src / name, bytes);
    };
    write("back\\slash.dxf", kSource);
    std::filesystem::create_directories(src / "back");
    write("back/slash.dxf", kSource);
    write("trail.dxf.", kSource);
    write("trail.dxf", kSource);
    write("blank.dxf ", kSource);
    write("blank.dxf", kSource);
    write("z.dxf", kSource);
    frmdxf& w = OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(0);  // over the source itself
    ClickTab(2);
    ClickItem(Controls(Controls(w).sourceFilesPage).lstSosFilePatern.Widget(), 0);  // "*.*"
    SelectFiles({"back\\slash.dxf", "trail.dxf.", "blank.dxf ", "z.dxf"});
    dialogs.QueueYesNo(platform::kAnswerYes);  // z.dxf alone is replaced

    Run();
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{Message(kReadError), Message(kReadError),
                                                      Message(kReadError), Question(kOverwrite)}));
    for (const char* name : {"back\\slash.dxf", "back/slash.dxf", "trail.dxf.", "trail.dxf",
                             "blank.dxf ", "blank.dxf"}) {
        EXPECT_EQ(support::TempDrives::ReadBytes(src / name), kSource) << name;
    }
    EXPECT_EQ(Read("C:\\work\\src\\z.dxf"), kFiltered);
    EXPECT_TRUE(ButtonsShown());
}

// --- the buttons and the progress bar ---

// What the window shows each time the progress bar is painted.
struct Seen {
    bool runShown;
    bool cancelShown;
    bool exitShown;
    QString barText;
    int value;
    int maximum;

    bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* out) {
    *out << "run " << s.runShown << " cancel " << s.cancelShown << " exit " << s.exitShown << " \""
         << s.barText.toStdString() << "\" " << s.value << "/" << s.maximum;
}

// A name that is not UTF-8 (Latin-1 "café" from an old archive) is listed
// with the replacement character and run like any other: the program keeps
// the name's bytes, reads the file by them and names the result by them.
TEST_F(RunBatchTest, RunsAFileWhoseNameIsNotUtf8) {
#ifdef _WIN32
    GTEST_SKIP() << "a file name of bytes that are no UTF-8 is POSIX's: Windows names are UTF-16";
#endif
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string latin1 = "caf\xE9.dxf";
    MakeFile("C:\\work\\src\\" + latin1, kSource);
    MakeFile("C:\\work\\src\\b.dxf", kSource);
    frmdxf& w = OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(1);  // "$" and the name, into the destination folder
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    ASSERT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFile.ListCount(), 2);
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFile.List(1),
              QStringLiteral("caf\uFFFD.dxf"));
    SelectFiles({"b.dxf", "caf\uFFFD.dxf"});

    Run();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{});
    EXPECT_EQ(Read("D:\\out\\$" + latin1), kFiltered);
    EXPECT_EQ(Read("D:\\out\\$b.dxf"), kFiltered);
    EXPECT_EQ(Read("C:\\work\\src\\" + latin1), kSource);
    // Nothing was written under the name as the list shows it.
    EXPECT_FALSE(Exists("D:\\out\\$caf\uFFFD.dxf"));
}

// The fault as found: a folder whose name is not UTF-8 did not open on a
// double click, the list stayed on the parent without a word, and the run
// then read the parent's jw_line.dxf and wrote into the parent. Now such a
// folder opens by its own bytes, on either page, and the run works in it.
TEST_F(RunBatchTest, AFolderWhoseNameIsNotUtf8OpensAndRunsLikeAnyOther) {
#ifdef _WIN32
    GTEST_SKIP() << "a file name of bytes that are no UTF-8 is POSIX's: Windows names are UTF-16";
#endif
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string source = "C:\\work\\src\\caf\xE9";
    const std::string destination = "D:\\out\\d\xE9st";
    MakeFile("C:\\work\\src\\jw_line.dxf", kSource);  // the parent's drawing
    MakeFile(source + "\\a.dxf", kSource);
    MakeFolder(destination);
    frmdxf& w = OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(2);  // the same name, in the destination folder
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    QListWidget* dstDir = Controls(Controls(w).destinationPage).lstDstDir.Widget();
    ASSERT_GE(RowOf(dstDir, QStringLiteral("d\uFFFDst")), 0);
    DoubleClickItem(dstDir, RowOf(dstDir, QStringLiteral("d\uFFFDst")));
    EXPECT_EQ(Controls(Controls(w).destinationPage).lstDstDir.Path(),
              QStringLiteral("D:\\out\\d\uFFFDst"));
    EXPECT_EQ(Controls(Controls(w).destinationPage).txtDstDir.Text(),
              QStringLiteral("D:\\out\\d\uFFFDst"));
    ClickTab(2);
    QListWidget* sosDir = Controls(Controls(w).sourceFilesPage).lstSosDir.Widget();
    ASSERT_GE(RowOf(sosDir, QStringLiteral("caf\uFFFD")), 0);
    DoubleClickItem(sosDir, RowOf(sosDir, QStringLiteral("caf\uFFFD")));
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosDir.Path(),
              QStringLiteral("C:\\work\\src\\caf\uFFFD"));
    ASSERT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFile.ListCount(), 1);
    EXPECT_EQ(Controls(Controls(w).sourceFilesPage).lstSosFile.List(0), QStringLiteral("a.dxf"));
    SelectFiles({"a.dxf"});

    Run();
    EXPECT_EQ(dialogs.Records(), std::vector<Record>{});
    EXPECT_EQ(Read(destination + "\\a.dxf"), kFiltered);
    EXPECT_EQ(Read(source + "\\a.dxf"), kSource);
    EXPECT_EQ(Read("C:\\work\\src\\jw_line.dxf"), kSource);
    EXPECT_FALSE(Exists("D:\\out\\a.dxf")) << "the run wrote into the parent";
    EXPECT_FALSE(Exists("D:\\out\\jw_line.dxf")) << "the run read the parent";
}

// The bar is painted at once for every file, as the run gets to it: a paint
// is the only way a window can change while the run holds the thread.
TEST_F(RunBatchTest, HidesTheButtonsAndShowsEachFileInTheProgressBar) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) {
        MakeFile(std::string("C:\\work\\src\\") + name, kSource);
    }
    frmdxf& w = OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(2);
    ASSERT_NO_FATAL_FAILURE(ChooseDestinationDrive('D'));
    SelectFiles({"c.dxf", "a.dxf", "b.dxf"});
    EXPECT_FALSE(Controls(w).prgRun.Visible());
    std::vector<Seen> seen;
    EventWatcher watcher([&](QObject*, QEvent::Type type) {
        if (type != QEvent::Paint) return;
        const Seen now{Controls(w).cmdAct.Visible(), Controls(w).cmdCansel.Visible(),
                       Controls(w).cmdEnd.Visible(), Controls(w).prgRun.Text(),
                       Controls(w).prgRun.Value(),   Controls(w).prgRun.Maximum()};
        if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
    });
    Controls(w).prgRun.Widget()->installEventFilter(&watcher);

    Run();
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {false, true, false, QString(), 0, 3},
                        {false, true, false, QStringLiteral("1 / 3  a.dxf"), 0, 3},
                        {false, true, false, QStringLiteral("2 / 3  b.dxf"), 1, 3},
                        {false, true, false, QStringLiteral("3 / 3  c.dxf"), 2, 3},
                    }));
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(Controls(w).prgRun.Visible());
    EXPECT_TRUE(ExitButtonHasFocus());
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) {
        EXPECT_EQ(Read(std::string("D:\\out\\") + name), kFiltered) << name;
    }
    // The bar takes the places of the hidden buttons, below the tab strip.
    const QRect bar = Controls(w).prgRun.Widget()->geometry();
    EXPECT_TRUE(bar.contains(Controls(w).cmdAct.Widget()->geometry()));
    EXPECT_TRUE(bar.contains(Controls(w).cmdEnd.Widget()->geometry()));
    EXPECT_GT(bar.top(), Controls(w).tabDxf.Widget()->geometry().bottom());
    EXPECT_TRUE(Controls(w).form.Client()->rect().contains(bar));
}

// The bar counts the files done: while the last file's overwrite question is
// open, that file is in hand, not done, and the bar is not full.
TEST_F(RunBatchTest, TheBarDoesNotCountTheFileInHandAsDone) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    for (const char* name : {"a.dxf", "b.dxf"}) {
        MakeFile(std::string("C:\\work\\src\\") + name, kSource);
    }
    frmdxf& w = OpenWindow();
    ChooseLineOnLayer10();
    ChooseNaming(0);  // over the source: each file asks before it is written
    SelectFiles({"a.dxf", "b.dxf"});
    std::vector<std::pair<QString, int>> seen;  // the bar's text and value at each question
    dialogs.whileShown = [&](const Record&) {
        seen.emplace_back(Controls(w).prgRun.Text(), Controls(w).prgRun.Value());
    };
    dialogs.QueueYesNo(platform::kAnswerYes);
    dialogs.QueueYesNo(platform::kAnswerYes);

    Run();
    dialogs.whileShown = nullptr;
    EXPECT_EQ(seen, (std::vector<std::pair<QString, int>>{{QStringLiteral("1 / 2  a.dxf"), 0},
                                                          {QStringLiteral("2 / 2  b.dxf"), 1}}));
    EXPECT_EQ(Read("C:\\work\\src\\b.dxf"), kFiltered);
}

// In the window's bar, the text of a name of up to 40 characters is drawn
// whole, on at most two lines inside the room for text, clear of the part
// that fills; a longer one is shortened in the middle and keeps its end.
TEST_F(RunBatchTest, TheProgressTextOfALongNameIsDrawnWholeBesideTheFill) {
    frmdxf& w = OpenWindow();
    RunProgressBar* bar = Controls(w).prgRun.Widget();
    const QString forty[] = {
        QStringLiteral("KOUJI_2024_HEIMEN_1F_REV3_FINAL_A123.dxf"),
        QStringLiteral(
            "令和六年度市立第二小学校体育館改修工事一階平面図改訂三版最終提出用図面.dxf"),
        QStringLiteral("2024年度_第2工区_1階平面図_設備配管_改訂3_最終版_A.dxf"),
    };
    Controls(w).prgRun.Start(260);
    EXPECT_FALSE(bar->TextRect().intersects(bar->FillRect()));
    EXPECT_TRUE(bar->rect().contains(bar->FillRect()));
    const QFontMetrics metrics(bar->font());
    for (const QString& name : forty) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_LE(name.size(), 40);
        Controls(w).prgRun.Step(260, name);
        const QStringList lines = bar->TextLines();
        EXPECT_EQ(lines.join(QString()), QStringLiteral("260 / 260  ") + name);
        EXPECT_LE(lines.size() * metrics.height(), bar->TextRect().height());
        for (const QString& line : lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), bar->TextRect().width());
        }
    }
    Controls(w).prgRun.Step(260, forty[1] + forty[1] + QStringLiteral("end.dxf"));
    const QStringList lines = bar->TextLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("end.dxf")));
    EXPECT_TRUE(lines[1].contains(QChar(0x2026)));
    Controls(w).prgRun.Finish();
}

}  // namespace
}  // namespace tolvaner::ui::testing
