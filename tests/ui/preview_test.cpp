// The File menu's 実行前の確認 and 図面のレイヤー, driven as the user drives
// them on temporary drives C: and D:: the preview's counts against what the
// run then removes from the corpus in every naming mode, 実行 and 閉じる from
// the preview, and the drawings' layers going into the layer list.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "batch/drawing_layers.h"
#include "batch/run_preview.h"
#include "engine/dxf_line_buffer.h"
#include "engine/layer_census.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/preview_command.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

using Kind = support::ScriptedDialogs::Kind;
using Record = support::ScriptedDialogs::Record;
using batch::PreviewState;

const std::string kTooManyLayers = "ﾚｲﾔｰNo は 256 個までです｡ ";
const std::string kAlreadyListed = "このレイヤーは既に登録されています。";

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    return text;
}

// A drawing with one record per (type, layer bytes), an optional header.
std::string Drawing(std::initializer_list<std::pair<std::string_view, std::string_view>> records,
                    std::string_view header = {}) {
    std::string text;
    if (!header.empty()) {
        text += Lines({"  0", "SECTION", "  2", "HEADER"}) + std::string(header) +
                Lines({"  0", "ENDSEC"});
    }
    text += Lines({"  0", "SECTION", "  2", "ENTITIES", "  0"});
    for (const auto& [type, layer] : records) text += Lines({type, "  8", layer, "  0"});
    return text + Lines({"ENDSEC", "  0", "EOF"});
}

// Records by (layer as read, type), as the census counts them.
using RecordCounts = std::map<std::pair<std::string, std::string>, int>;
RecordCounts CountsOf(const std::string& bytes) {
    engine::DxfLineBuffer buffer;
    buffer.SpareBytes() = bytes;
    buffer.AdoptSpareBytes(false);
    const engine::LayerCensusResult census = engine::LayerCensus(buffer);
    RecordCounts counts;
    for (const batch::NamedLayer& layer : batch::LayersByName(census.layers, census.encoding)) {
        for (const engine::TypeCount& type : layer.types) {
            counts[{layer.hasOwnLayer ? layer.name : "(none)", type.type}] += type.count;
        }
    }
    return counts;
}

class PreviewTest : public WindowFixture {
protected:
    void SelectAllFiles() {
        ClickTab(2);
        PressKey(Controls(Controls(*window).sourceFilesPage).lstSosFile.Widget(), Qt::Key_A,
                 Qt::ControlModifier);
    }
    // 0: over the source, 1: "$" + name, 2: the same name, 3: asked; the
    // destination D:\out.
    void ChooseNaming(int button) {
        ClickTab(3);
        Click(Controls(Controls(*window).destinationPage).optDstFileName(button).Widget());
        if (button != 0) ChooseDrive(Controls(Controls(*window).destinationPage).lstDstDrv, 'D');
    }
    PreviewDialog* OpenPreview() {
        Choose(Controls(*window).mnuPreview);
        return window->OpenPreview();
    }
    DrawingLayersDialog* OpenLayers() {
        Choose(Controls(*window).mnuDrawingLayers);
        return window->OpenDrawingLayers();
    }
    // Ticks the rows of the layer dialog whose names are given, as the keys
    // do: Down from row to row (the rows that cannot be ticked are passed
    // over), Space on each of them.
    void CheckRows(DrawingLayersDialog* dialog, const std::set<QString>& names) {
        QTreeWidget* list = dialog->lstLayers;
        list->setFocus(Qt::OtherFocusReason);
        list->setCurrentItem(list->topLevelItem(0));
        std::set<QString> ticked;
        for (QTreeWidgetItem* row = list->currentItem(); row != nullptr;) {
            const QString name = row->data(0, Qt::UserRole).toString();
            if (names.count(name) != 0) {
                QTest::keyClick(list, Qt::Key_Space);
                EXPECT_EQ(row->checkState(0), Qt::Checked) << name.toStdString();
                ticked.insert(name);
            }
            QTest::keyClick(list, Qt::Key_Down);
            row = list->currentItem() == row ? nullptr : list->currentItem();
        }
        EXPECT_EQ(ticked, names);
    }
    std::string Read(std::string_view programPath) const {
        return support::TempDrives::ReadBytes(Native(programPath));
    }
    std::vector<std::string> LayerListNames() const {
        return Controls(*window).elementLayerPage.LayerListNames();
    }
    // Every file under a folder of the machine with its bytes.
    std::map<std::string, std::string> Snapshot(std::string_view programFolder) const {
        std::map<std::string, std::string> files;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(Native(programFolder))) {
            if (entry.is_regular_file()) {
                files[entry.path().string()] = support::TempDrives::ReadBytes(entry.path());
            }
        }
        return files;
    }
};

// --- the preview against the run, on the corpus ---

class PreviewModeTest : public PreviewTest, public ::testing::WithParamInterface<int> {};

// Every corpus drawing, every entity box, the colour option, and the layers
// the drawings use, taken from the layer dialog: what the preview says each
// file loses, by layer and type, is what the run then takes out of it, and
// the run writes the files the preview lists as written and no other.
TEST_P(PreviewModeTest, CountsAreWhatTheRunRemoves) {
    const int button = GetParam();
    const std::filesystem::path corpus = TOLVANER_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no DXF corpus at " << corpus;
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    std::map<std::string, std::string> sources;  // by name
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".dxf") continue;
        const std::string bytes = support::TempDrives::ReadBytes(entry.path());
        sources[entry.path().filename().string()] = bytes;
        MakeFile("C:\\work\\src\\" + entry.path().filename().string(), bytes);
    }
    OpenWindow();
    ClickTab(1);
    Click(Controls(Controls(*window).elementLayerPage).cmdAll);
    Click(Controls(Controls(*window).elementLayerPage).chcBlack.Widget());
    SelectAllFiles();
    DrawingLayersDialog* layers = OpenLayers();
    ASSERT_NE(layers, nullptr);
    std::set<QString> names;
    for (int i = 0; i < layers->lstLayers->topLevelItemCount() && names.size() < 200; ++i) {
        const QString name = layers->lstLayers->topLevelItem(i)->data(0, Qt::UserRole).toString();
        if (!name.isEmpty()) names.insert(name);
    }
    ASSERT_GT(names.size(), 10u);
    ASSERT_NO_FATAL_FAILURE(CheckRows(layers, names));
    Click(layers->cmdAdd);
    EXPECT_EQ(window->OpenDrawingLayers(), nullptr);
    ASSERT_EQ(LayerListNames().size(), names.size());
    ChooseNaming(button);
    dialogs.Clear();

    PreviewDialog* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(dialogs.Records().empty());
    const batch::RunPreview shown = preview->Shown();
    ASSERT_EQ(shown.files.size(), sources.size());
    ASSERT_EQ(preview->lstPreview->topLevelItemCount(), static_cast<int>(sources.size()));
    EXPECT_EQ(shown.saveMode, button + 1);
    EXPECT_GT(shown.RemovedRecords(), 0);
    EXPECT_GT(shown.RecolouredRecords(), 0);
    const auto askedName = [](const batch::FilePreview& file) {
        return "D:\\out\\asked_" + file.sosFullName.substr(12);  // after "C:\work\src\"
    };
    int failing = 0;
    for (const batch::FilePreview& file : shown.files) {
        if (file.WouldFail()) {
            ++failing;
            EXPECT_FALSE(file.message.empty()) << file.sosFullName;
        }
        // The answers in the order the run asks: in mode 4 the name of
        // every file before it is read, else the overwrite question of each
        // that exists.
        if (button == 3) {
            dialogs.QueueText(askedName(file));
        } else if (file.state == PreviewState::AsksToReplace) {
            dialogs.QueueYesNo(platform::kAnswerYes);
        }
    }
    EXPECT_GT(failing, 0);  // the corpus holds binary and broken drawings
    const int accepted = static_cast<int>(shown.files.size()) - failing;
    EXPECT_EQ(shown.Count(PreviewState::AsksToReplace), button == 0 ? accepted : 0);
    EXPECT_EQ(shown.Count(PreviewState::AsksForName), button == 3 ? accepted : 0);
    EXPECT_EQ(shown.Count(PreviewState::Writes), button == 1 || button == 2 ? accepted : 0);
    EXPECT_TRUE(Snapshot("D:\\out").empty());

    Click(preview->cmdRun);
    EXPECT_EQ(window->OpenPreview(), nullptr);
    std::set<std::string> written;
    for (const batch::FilePreview& file : shown.files) {
        const std::string name = file.sosFullName.substr(12);
        SCOPED_TRACE(name);
        const std::string destination = button == 3 ? askedName(file) : file.dstFullName;
        const std::filesystem::path native = Native(destination);
        if (file.WouldFail()) {
            if (button == 0) {
                EXPECT_EQ(support::TempDrives::ReadBytes(native), sources[name]);
            } else {
                EXPECT_FALSE(std::filesystem::exists(native));
            }
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(native));
        written.insert(native.string());
        RecordCounts removed = CountsOf(sources[name]);
        for (const auto& [key, count] : CountsOf(support::TempDrives::ReadBytes(native))) {
            removed[key] -= count;
        }
        RecordCounts previewed;
        for (const batch::NamedLayer& layer : file.layers) {
            for (const engine::TypeCount& type : layer.types) {
                previewed[{layer.hasOwnLayer ? layer.name : "(none)", type.type}] += type.removed;
            }
        }
        std::erase_if(removed, [](const auto& entry) { return entry.second == 0; });
        std::erase_if(previewed, [](const auto& entry) { return entry.second == 0; });
        EXPECT_EQ(previewed, removed);
        int total = 0;
        for (const auto& entry : removed) total += entry.second;
        EXPECT_EQ(total, file.removedRecords);
    }
    if (button != 0) {
        std::set<std::string> found;
        for (const auto& entry : Snapshot("D:\\out")) found.insert(entry.first);
        EXPECT_EQ(found, written);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNamingMode, PreviewModeTest, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& mode) {
                             return "Mode" + std::to_string(mode.param + 1);
                         });

// --- 実行 and 閉じる ---

// a.dxf: two LINEs on 1-0, one on 2-0, a CIRCLE on 1-0.
const std::string kSource =
    Drawing({{"LINE", "1-0"}, {"LINE", "2-0"}, {"LINE", "1-0"}, {"CIRCLE", "1-0"}});

class PreviewRunTest : public PreviewTest {
protected:
    // a.dxf and b.dxf in the source folder, then ChooseTheJob.
    void SetUpJob() {
        ASSERT_NO_FATAL_FAILURE(MakeFolders());
        MakeFile("C:\\work\\src\\a.dxf", kSource);
        MakeFile("C:\\work\\src\\b.dxf", "not a drawing\r\n");
        ChooseTheJob();
    }
    // The window opened on the source folder's files: LINE on 1-0, all the
    // files, "the same name" into D:\out.
    void ChooseTheJob() {
        OpenWindow();
        Tick(0);
        TypeLayer(QStringLiteral("1-0"));
        SelectAllFiles();
        ChooseNaming(2);
        dialogs.Clear();
    }
};

// The rows: a.dxf loses two LINEs on 1-0 and is written; b.dxf would fail
// with the run's message. Opening a row shows the file's layers. 閉じる
// closes the dialog and nothing on either drive changes.
TEST_F(PreviewRunTest, ShowsEachFileAndCloseChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(SetUpJob());
    const auto before = std::make_pair(Snapshot("C:\\"), Snapshot("D:\\"));
    PreviewDialog* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(preview->lblChoices->text().toStdString(),
              "削除要素: LINE\nﾚｲﾔｰ: \"1-0\"\n全て 黒色 にする: しない　保存: 同名で別ﾌｫﾙﾀﾞｰに保存 "
              "(D:\\out)");
    QTreeWidget* table = preview->lstPreview;
    ASSERT_EQ(table->topLevelItemCount(), 2);
    QTreeWidgetItem* a = table->topLevelItem(0);
    EXPECT_EQ(a->text(0).toStdString(), "a.dxf");
    EXPECT_EQ(a->text(1).toStdString(), "2");
    EXPECT_EQ(a->toolTip(1).toStdString(), "\"1-0\": LINE 2");
    EXPECT_EQ(a->text(3).toStdString(), "D:\\out\\a.dxf");
    EXPECT_EQ(a->text(4).toStdString(), "書き込み");
    // The row opens as the keys open it: the row current, then Right.
    EXPECT_EQ(a->childCount(), 0);
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentItem(a);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_TRUE(a->isExpanded());
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->text(0).toStdString(), "\"1-0\"");
    EXPECT_EQ(a->child(0)->text(1).toStdString(), "LINE 2");
    EXPECT_EQ(a->child(0)->text(4).toStdString(), "LINE 2, CIRCLE 1");
    EXPECT_EQ(a->child(1)->text(0).toStdString(), "\"2-0\"");
    EXPECT_EQ(a->child(1)->text(1).toStdString(), "");
    QTreeWidgetItem* b = table->topLevelItem(1);
    EXPECT_EQ(b->text(4).toStdString(),
              "ファイルが壊れているか、ＤＸＦファイルではありません。: reading stopped at line 1, "
              "the end of the file: the group code line \"not a drawing\" is not a number");
    EXPECT_EQ(b->childCount(), 0);

    Click(preview->cmdClose);
    EXPECT_EQ(window->OpenPreview(), nullptr);
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(std::make_pair(Snapshot("C:\\"), Snapshot("D:\\")), before);
}

// The columns fit what is shown, as the dialog opens, as a row opens on a
// layer whose name is wider than any file's, and as it closes again.
TEST_F(PreviewRunTest, ColumnsFitTheRowsShown) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    const std::string wide(60, 'W');
    MakeFile("C:\\work\\src\\a.dxf", Drawing({{"LINE", "1-0"}, {"CIRCLE", wide}}));
    ChooseTheJob();
    PreviewDialog* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    QTreeWidget* table = preview->lstPreview;
    // The tree's own measure of a column's rows (public on the base).
    const QAbstractItemView& view = *table;
    const auto fitted = [&](const char* when) {
        for (int column = 0; column < table->columnCount(); ++column) {
            EXPECT_EQ(
                table->columnWidth(column),
                std::max(view.sizeHintForColumn(column), table->header()->sectionSizeHint(column)))
                << when << ", column " << column;
        }
        return table->columnWidth(0);
    };
    const int closed = fitted("shown");
    table->expandItem(table->topLevelItem(0));
    ASSERT_EQ(table->topLevelItem(0)->childCount(), 2);
    EXPECT_GT(fitted("opened"), closed);
    table->collapseItem(table->topLevelItem(0));
    EXPECT_EQ(fitted("closed"), closed);
}

// F5 opens the preview as the menu entry does; both new entries lie above
// the File menu's separator.
TEST_F(PreviewRunTest, F5OpensThePreview) {
    ASSERT_NO_FATAL_FAILURE(SetUpJob());
    const QList<QAction*> entries = Controls(*window).mnuFile(0).Widget()->actions();
    const auto at = [&](const toolkit::MenuEntry& entry) {
        return entries.indexOf(entry.Action());
    };
    EXPECT_LT(at(Controls(*window).mnuPreview), at(Controls(*window).mnuFileSub(0)));
    EXPECT_LT(at(Controls(*window).mnuDrawingLayers), at(Controls(*window).mnuFileSub(0)));
    EXPECT_GE(at(Controls(*window).mnuPreview), 0);
    QTest::keyClick(window->Widget(), Qt::Key_F5);
    ASSERT_NE(window->OpenPreview(), nullptr);
    EXPECT_EQ(window->OpenPreview()->Shown().files.size(), 2u);
}

// 実行 writes exactly the files listed as written, with the listed removal.
TEST_F(PreviewRunTest, RunWritesWhatWasShown) {
    ASSERT_NO_FATAL_FAILURE(SetUpJob());
    PreviewDialog* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    Click(preview->cmdRun);
    EXPECT_EQ(window->OpenPreview(), nullptr);
    // The run's own message for b.dxf, nothing else.
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"ファイルが壊れているか、ＤＸＦファイルではありません。"});
    const auto written = Snapshot("D:\\out");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.begin()->second, Drawing({{"LINE", "2-0"}, {"CIRCLE", "1-0"}}));
}

// Whatever changed since the preview was made, 実行 says so, shows the new
// preview and runs nothing; the next 実行 runs what is shown now.
TEST_F(PreviewRunTest, RunRefusesWhatChangedSinceThePreview) {
    const struct {
        const char* name;
        const char* path;
        std::string bytes;
        PreviewState now;
        int removed;
        RecordCounts left;  // in the result
    } cases[] = {
        {"ASourceChanged",
         "C:\\work\\src\\a.dxf",
         Drawing({{"LINE", "1-0"}}),
         PreviewState::Writes,
         1,
         {}},
        {"ADestinationCame",
         "D:\\out\\a.dxf",
         "old",
         PreviewState::AsksToReplace,
         2,
         {{{"2-0", "LINE"}, 1}, {{"1-0", "CIRCLE"}, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        std::filesystem::remove_all(Native("C:\\work"));
        std::filesystem::remove_all(Native("D:\\out"));
        ASSERT_NO_FATAL_FAILURE(SetUpJob());
        PreviewDialog* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        MakeFile(c.path, c.bytes);
        const auto before = std::make_pair(Snapshot("C:\\work"), Snapshot("D:\\out"));

        Click(preview->cmdRun);
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kPreviewChangedText)});
        EXPECT_EQ(std::make_pair(Snapshot("C:\\work"), Snapshot("D:\\out")), before);
        ASSERT_EQ(window->OpenPreview(), preview);
        EXPECT_EQ(preview->Shown().files[0].state, c.now);
        EXPECT_EQ(preview->Shown().files[0].removedRecords, c.removed);
        dialogs.Clear();

        if (c.now == PreviewState::AsksToReplace) dialogs.QueueYesNo(platform::kAnswerYes);
        Click(preview->cmdRun);
        EXPECT_EQ(window->OpenPreview(), nullptr);
        EXPECT_EQ(CountsOf(Read("D:\\out\\a.dxf")), c.left);
        dialogs.Clear();
    }
}

// --- 図面のレイヤー ---

// The layers of a CP932 drawing, a UTF-8 one (AC1021) and one with a
// \U+ escape, each by its name as read, sorted, with the number of
// drawings and the records by type.
const std::string kCp932Drawing =
    Drawing({{"LINE", "1-0"}, {"LINE", "2-\x90\x7d"}, {"CIRCLE", "2-\x90\x7d"}});
const std::string kUtf8Drawing =
    Drawing({{"LINE", "1-0"}, {"TEXT", "通り芯"}}, Lines({"  9", "$ACADVER", "  1", "AC1021"}));
const std::string kEscapeDrawing = Drawing({{"ARC", "caf\\U+00E9"}});

class DrawingLayersTest : public PreviewTest {
protected:
    void SetUpDrawings() {
        ASSERT_NO_FATAL_FAILURE(MakeFolders());
        MakeFile("C:\\work\\src\\a.dxf", kCp932Drawing);
        MakeFile("C:\\work\\src\\b.dxf", kUtf8Drawing);
        MakeFile("C:\\work\\src\\c.dxf", kEscapeDrawing);
        MakeFile("C:\\work\\src\\d.dxf", "broken\r\n");
        OpenWindow();
        SelectAllFiles();
    }
};

TEST_F(DrawingLayersTest, ShowsTheNamesAsReadAndAddsTheCheckedOnes) {
    ASSERT_NO_FATAL_FAILURE(SetUpDrawings());
    DrawingLayersDialog* dialog = OpenLayers();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialogs.Records().empty());
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    for (int i = 0; i < dialog->lstLayers->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = dialog->lstLayers->topLevelItem(i);
        rows.emplace_back(row->text(0).toStdString(), row->text(1).toStdString(),
                          row->text(2).toStdString());
    }
    using Row = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(rows,
              (std::vector<Row>{Row{"1-0", "2", "LINE 2"}, Row{"2-図", "1", "LINE 1, CIRCLE 1"},
                                Row{"café", "1", "ARC 1"}, Row{"通り芯", "1", "TEXT 1"}}));
    EXPECT_NE(dialog->lblUnread->text().indexOf(QStringLiteral("d.dxf: ファイルが壊れているか")),
              -1);

    ASSERT_NO_FATAL_FAILURE(CheckRows(
        dialog, {QStringLiteral("2-図"), QStringLiteral("café"), QStringLiteral("通り芯")}));
    Click(dialog->cmdAdd);
    EXPECT_EQ(window->OpenDrawingLayers(), nullptr);
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(LayerListNames(), (std::vector<std::string>{"2-図", "café", "通り芯"}));
}

// The names go in by the page's rules: a name listed already is refused
// with its message, and the name past the list's 256 with the limit's, once.
TEST_F(DrawingLayersTest, CheckedNamesKeepTheLayerListsRules) {
    ASSERT_NO_FATAL_FAILURE(SetUpDrawings());
    TypeLayer(QStringLiteral("1-0"));
    for (int i = 1; i < 255; ++i) {
        Controls(*window).elementLayerPage.AddStoredLayer("n" + std::to_string(i));
    }
    ASSERT_EQ(LayerListNames().size(), 255u);
    DrawingLayersDialog* dialog = OpenLayers();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(CheckRows(dialog, {QStringLiteral("1-0"), QStringLiteral("2-図"),
                                               QStringLiteral("café"), QStringLiteral("通り芯")}));
    Click(dialog->cmdAdd);
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{kAlreadyListed, kTooManyLayers}));
    const std::vector<std::string> listed = LayerListNames();
    ASSERT_EQ(listed.size(), 256u);
    EXPECT_EQ(listed.back(), "2-図");
}

// A name that the joined path would read as another file's ("b.dxf." as
// b.dxf) is not read: its layers are not the other file's.
TEST_F(DrawingLayersTest, ANameThatAWindowsPathReadsOtherwiseIsNotRead) {
#ifdef _WIN32
    GTEST_SKIP() << "a name with a trailing dot is POSIX's: Windows has none";
#endif
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\b.dxf", kUtf8Drawing);
    support::TempDrives::WriteBytes(Native("C:\\work\\src") / "b.dxf.", "broken\r\n");
    OpenWindow();
    ClickTab(2);
    ClickItem(Controls(Controls(*window).sourceFilesPage).lstSosFilePatern.Widget(), 0);  // "*.*"
    const int row = Controls(Controls(*window).sourceFilesPage).lstSosFile.ListCount() - 1;
    ASSERT_EQ(Controls(Controls(*window).sourceFilesPage).lstSosFile.List(row),
              QStringLiteral("b.dxf."));
    ClickItem(Controls(Controls(*window).sourceFilesPage).lstSosFile.Widget(), row);

    DrawingLayersDialog* dialog = OpenLayers();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lstLayers->topLevelItemCount(), 0);
    EXPECT_NE(dialog->lblUnread->text().indexOf(QStringLiteral("b.dxf.: 読み込みｴﾗｰ")), -1)
        << dialog->lblUnread->text().toStdString();
}

// Without a chosen file the dialog does not open: the run's message.
TEST_F(DrawingLayersTest, NeedsChosenFiles) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    OpenWindow();
    EXPECT_EQ(OpenLayers(), nullptr);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"ﾌｧｲﾙが選択されていません。"});
}

}  // namespace
}  // namespace tolvaner::ui::testing
