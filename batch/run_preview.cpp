/*
 * Runs the job through RunFiles with writing off and records what would happen to each file.
 * NotingDialogs stands in for the user's dialogs, and the observer's two callbacks share it: one
 * resets it before a file, the other reads it to work out the file's state and failure text. The
 * choices are copied into the preview too, so comparing two previews also compares the settings
 * behind them.
 */
#include "batch/run_preview.h"

#include <utility>

#include "batch/noting_dialogs.h"

namespace tolvaner::batch {
namespace {

PreviewState StateOf(const FileReport& report, const NotingDialogs& noted,
                     const platform::FileSystem& fs) {
    switch (report.outcome) {
        case FileOutcome::ReadFailed:
            return PreviewState::ReadFails;
        case FileOutcome::Rejected:
            return PreviewState::Rejected;
        case FileOutcome::WriteFailed:
            return PreviewState::WriteRefused;
        default:
            break;
    }
    // Tested before the existence check: in mode 4 the destination is only an offer until the user
    // answers, so whether it exists does not settle the state.
    if (noted.askedForName) return PreviewState::AsksForName;
    // The existence test of the write itself (WriteDxfFile).
    return fs.CanOpenForReading(report.dstFullName) ? PreviewState::AsksToReplace
                                                    : PreviewState::Writes;
}

}  // namespace

bool FilePreview::WouldFail() const {
    return state == PreviewState::ReadFails || state == PreviewState::Rejected ||
           state == PreviewState::WriteRefused;
}

int RunPreview::RemovedRecords() const {
    int n = 0;
    // Unread and rejected files add nothing, because PreviewRun leaves their counts at zero.
    for (const FilePreview& file : files) n += file.removedRecords;
    return n;
}

int RunPreview::RecolouredRecords() const {
    int n = 0;
    for (const FilePreview& file : files) n += file.recolouredRecords;
    return n;
}

int RunPreview::Count(PreviewState state) const {
    int n = 0;
    for (const FilePreview& file : files) n += file.state == state ? 1 : 0;
    return n;
}

RunPreview PreviewRun(BatchJob& job, platform::FileSystem& fs, engine::DxfLineBuffer& sourceLines,
                      engine::ResultRuns& resultRuns, RunOptions options) {
    RunPreview preview;
    for (int i = 1; i <= job.DelElement.Count(); ++i) preview.types.push_back(job.DelElement[i]);
    for (int i = 1; i <= job.DelLayer.Count(); ++i) preview.layers.push_back(job.DelLayer[i]);
    preview.blackMode = job.blackMode;
    preview.saveMode = job.saveMode;
    preview.jwcadForm = options.jwcadForm;
    preview.wildcards = options.wildcards;
    preview.sosPath = job.SosPath;
    preview.dstPath = job.DstPath;

    NotingDialogs noted;
    RunObserver observer;
    observer.beforeFile = [&noted](int, int, std::string_view) { noted.StartFile(); };
    observer.afterFile = [&](const FileReport& report) {
        FilePreview file;
        // The report's views end with this callback, so both names are copied into the preview's
        // own strings.
        file.sosFullName = report.sosFullName;
        file.dstFullName = report.dstFullName;
        file.state = StateOf(report, noted, fs);
        if (file.WouldFail()) {
            file.message = noted.message;
            file.reason = noted.reason;
        }
        // A rejected file's records were counted only up to where it broke.
        if (file.state != PreviewState::Rejected && file.state != PreviewState::ReadFails) {
            // A file in state WriteRefused keeps its counts as well: it went through the filter,
            // and only its destination stands in the way.
            file.removedRecords = report.filter.removedRecords;
            file.recolouredRecords = report.filter.recolouredRecords;
            file.layers = LayersByName(report.records.Layers(), report.records.encoding);
        }
        preview.files.push_back(std::move(file));
    };
    // Set last, so they override whatever the caller passed; options is a copy, and the caller's
    // own stays as it was. Without countRecords the report's records, from which the layers are
    // built, would not be filled.
    options.write = false;
    options.countRecords = true;
    // The returned summary is not needed, as the observer has gathered each file by the time the
    // call returns.
    RunFiles(job, fs, noted, sourceLines, resultRuns, observer, options);
    return preview;
}

}  // namespace tolvaner::batch
