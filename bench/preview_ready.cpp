// 実行前の確認 on many drawings, against the run without its writing:
//
//   tolvaner-bench-preview DRAWINGS DEST COUNT RUNS
//
// opens the window offscreen on the first COUNT drawings of the folder
// DRAWINGS (native path), chosen on page 2, with the selection of
// bench/run_all.py (every type on the eight layers of group 1, the colour
// option) and mode 3 into DEST. Each round, alternately:
//
//   preview   F5's command through the window's menu entry, until its dialog
//             shows every row (gathering, checks, reading, filtering, the
//             table);
//   dry run   batch::RunFiles on the same job without writing, as
//             tolvaner-batch --dry-run runs it;
//   layers    図面のレイヤー's reading of the same drawings;
//
// and batch::PreviewRun alone (the preview without its gathering and its
// table, "preview_run_ms").
//
// Prints one JSON line with the medians in milliseconds and the removed
// records of each, which must agree. Nothing is written; a dialog, or counts
// that differ, make the exit status 3.

#include <QApplication>
#include <QString>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/drawing_layers.h"
#include "batch/run_files.h"
#include "batch/run_preview.h"
#include "bench/counting_dialogs.h"
#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "ui/frmdxf.h"
#include "ui/run_batch.h"
#include "ui/toolkit/text.h"

namespace {

constexpr int kExitWrong = 3;

using tolvaner::bench::CountingDialogs;

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tolvaner-bench-preview DRAWINGS DEST COUNT RUNS\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    namespace ui = tolvaner::ui;
    using tolvaner::ui::toolkit::ToQString;

    tolvaner::platform::FileSystem fs(tolvaner::platform::DriveTable::System());
    const auto source = fs.FromNativePath(std::filesystem::absolute(argv[1]));
    const auto dest = fs.FromNativePath(std::filesystem::absolute(argv[2]));
    const int count = std::stoi(argv[3]);
    const int runs = std::stoi(argv[4]);
    if (!source || !dest || count < 1 || runs < 1) {
        std::fprintf(stderr, "tolvaner-bench-preview: bad arguments\n");
        return 2;
    }
    CountingDialogs dialogs;
    // The settings file is never written: the window is not left by its exit.
    const std::string settings = *dest + "\\tolvaner.ini";
    ui::frmdxf window(fs, dialogs, settings, [] {});
    window.Show();
    dialogs = CountingDialogs();  // the first start's notice

    ui::ElementLayerPage& page1 = Controls(window).elementLayerPage;
    for (const int box : {0, 2, 3, 5, 6}) page1.SetBoxValue(box, 1);  // the generator's types
    for (const char* layer : {"1-0", "1-1", "1-2", "1-3", "1-4", "1-5", "1-A", "1-F"}) {
        page1.AddStoredLayer(layer);
    }
    page1.SetColourOption(1);
    auto page2 = Controls(Controls(window).sourceFilesPage);
    if (!page2.lstSosDir.SetPath(ToQString(*source))) return 2;
    const int chosen = std::min(count, page2.lstSosFile.ListCount());
    for (int i = 0; i < chosen; ++i) page2.lstSosFile.SetSelected(i, true);
    auto page3 = Controls(Controls(window).destinationPage);
    page3.optDstFileName(2).SetValue(-1);
    if (!page3.lstDstDir.SetPath(ToQString(*dest))) return 2;

    std::vector<double> preview, dryRun, layers, bare;
    int previewRemoved = 0, dryRunRemoved = 0, layerRows = 0, rows = 0, bareRemoved = 0;
    for (int round = 0; round < runs + 1; ++round) {  // one warm-up round
        const auto showPreview = [&] {
            preview.push_back(
                Milliseconds([&] { Controls(window).mnuPreview.Action()->trigger(); }));
            ui::PreviewDialog* dialog = window.OpenPreview();
            rows = dialog != nullptr ? dialog->lstPreview->topLevelItemCount() : 0;
            previewRemoved = dialog != nullptr ? dialog->Shown().RemovedRecords() : -1;
            if (dialog != nullptr) dialog->cmdClose->click();
        };
        const auto runDry = [&] {
            dryRun.push_back(Milliseconds([&] {
                if (!ui::GatherCheckedJob(window)) return;
                tolvaner::batch::RunOptions options = ui::WindowRunOptions();
                options.write = false;
                tolvaner::engine::DxfLineBuffer sourceLines;
                tolvaner::engine::ResultRuns resultRuns;
                dryRunRemoved = tolvaner::batch::RunFiles(Controls(window).job, fs, dialogs,
                                                          sourceLines, resultRuns, {}, options)
                                    .removedRecords;
            }));
        };
        if (round % 2 == 0) {
            showPreview();
            runDry();
        } else {
            runDry();
            showPreview();
        }
        bare.push_back(Milliseconds([&] {
            if (!ui::GatherCheckedJob(window)) return;
            tolvaner::engine::DxfLineBuffer sourceLines;
            tolvaner::engine::ResultRuns resultRuns;
            bareRemoved = tolvaner::batch::PreviewRun(Controls(window).job, fs, sourceLines,
                                                      resultRuns, ui::WindowRunOptions())
                              .RemovedRecords();
        }));
        layers.push_back(Milliseconds([&] {
            tolvaner::engine::DxfLineBuffer sourceLines;
            layerRows =
                static_cast<int>(tolvaner::batch::ReadDrawingLayers(
                                     fs, *source, Controls(window).sourceFilesPage.ChosenFiles(),
                                     sourceLines, tolvaner::engine::MaxLines)
                                     .layers.size());
        }));
        if (round == 0) {
            preview.clear();
            dryRun.clear();
            layers.clear();
            bare.clear();
        }
    }
    std::printf(
        "{\"files\": %d, \"rows\": %d, \"preview_ms\": %.1f, \"dry_run_ms\": %.1f, "
        "\"layers_ms\": %.1f, \"preview_run_ms\": %.1f, \"layer_rows\": %d, \"removed_preview\": "
        "%d, "
        "\"removed_dry_run\": %d}\n",
        chosen, rows, Median(preview), Median(dryRun), Median(layers), Median(bare), layerRows,
        previewRemoved, dryRunRemoved);
    const bool right = dialogs.Shown() == 0 && rows == chosen && previewRemoved == dryRunRemoved;
    return right ? 0 : kExitWrong;
}
