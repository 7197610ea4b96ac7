#include "ui/run_batch.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_job.h"
#include "batch/destination_names.h"
#include "batch/job_checks.h"
#include "batch/run_files.h"
#include "batch/run_log.h"
#include "platform/fs_status.h"
#include "platform/local_time.h"
#include "ui/frmdxf.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {

using toolkit::ToQString;
using toolkit::ToUtf8;

namespace {

QString RunLogWriteErrorText() { return QStringLiteral("ﾛｸﾞ書込 ｴﾗｰです"); }

// The run's block in the log beside the settings file; a log that cannot be
// written is told, and the run stands as it was done.
void AppendToRunLog(platform::FileSystem& fs, platform::Dialogs& dialogs, const std::string& path,
                    batch::RunLogEntry& entry, const batch::RunSummary& summary) {
    entry.totals = batch::TotalsOf(entry.files);
    // Files written but not put on the device are told after the last file.
    const int notOnDevice = entry.totals.written - summary.written;
    entry.totals.written -= notOnDevice;
    entry.totals.failed += notOnDevice;
    const platform::FsStatus appended = batch::AppendRunLog(fs, path, batch::RunLogBlock(entry));
    if (!appended.ok()) {
        dialogs.ShowFailure(ToUtf8(RunLogWriteErrorText()), platform::Explain(appended));
    }
}

}  // namespace

void CollectElements(const ElementLayerPage& page, batch::BatchJob& job) {
    job.DelElement.Gather(page.ChosenTypes());
}

void CollectLayers(const ElementLayerPage& page, batch::BatchJob& job) {
    job.DelLayer.Gather(page.LayerListNames());
}

void CollectSourceFiles(const SourceFilesPage& page, batch::BatchJob& job) {
    job.SosPath = page.FolderPath();
    job.SosFile.Gather(page.ChosenFiles());
}

void CollectDestination(const DestinationPage& page, batch::BatchJob& job) {
    job.DstPath = page.FolderPath();
}

bool GatherCheckedJob(frmdxf& window) {
    batch::BatchJob& job = window.job;
    job.writeAllowed = batch::kAllowed;
    CollectElements(window.elementLayerPage, job);
    CollectLayers(window.elementLayerPage, job);
    CollectSourceFiles(window.sourceFilesPage, job);
    CollectDestination(window.destinationPage, job);
    batch::BuildDestinationNames(job);
    // The four checks in their order, then the tables' limits: the first
    // that fails is told, and nothing is hidden or read.
    if (const std::optional<std::string_view> refused = batch::CheckJob(job)) {
        window.dialogs.ShowMessage(*refused);
        return false;
    }
    return true;
}

batch::RunOptions WindowRunOptions() {
    // The window's built names "g-l" also take the layers that carry Jw_cad's
    // numbers, and names with "*" or "?" are wildcards: RunOptions' defaults.
    return {};
}

void RunBatch(frmdxf& window) {
    if (!GatherCheckedJob(window)) return;
    batch::BatchJob& job = window.job;

    batch::RunLogEntry logEntry;
    logEntry.program = "tolvaner";
    logEntry.startedAt = platform::LocalTimeText(std::chrono::system_clock::now());
    batch::TakeChoices(job, logEntry);
    logEntry.sourceFolder = job.SosPath;
    // Every dialog of the run goes through the recorder, so the log says
    // what each file's messages said.
    batch::RunLogRecorder dialogs(window.dialogs);

    window.cmdAct.SetVisible(false);
    window.cmdEnd.SetVisible(false);
    window.prgRun.Start(job.SosFile.Count());
    batch::RunObserver observer;
    observer.beforeFile = [&window](int index, int, std::string_view) {
        window.prgRun.Step(index, ToQString(window.job.SosFile[index]));
    };
    observer.afterFile = [&logEntry, &dialogs](const batch::FileReport& report) {
        const bool named = report.outcome != batch::FileOutcome::Skipped;
        logEntry.files.push_back(batch::LogFileOf(report, std::string(report.sosFullName),
                                                  named ? std::string(report.dstFullName) : "",
                                                  dialogs.TakeNotes()));
    };
    const batch::RunSummary summary =
        batch::RunFiles(job, window.fs, dialogs, window.SourceLines, window.ResultLines, observer,
                        WindowRunOptions());
    logEntry.notes = dialogs.TakeNotes();
    window.prgRun.Finish();
    AppendToRunLog(window.fs, window.dialogs, window.RunLogPath(), logEntry, summary);
    window.cmdAct.SetVisible(true);
    window.cmdEnd.SetVisible(true);
    window.cmdEnd.SetFocus();
}

}  // namespace tolvaner::ui
