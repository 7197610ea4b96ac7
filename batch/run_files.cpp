#include "batch/run_files.h"

#include "batch/job_selection.h"
#include "engine/dxf_file.h"

namespace tolvaner::batch {

namespace {

void Tally(RunSummary& summary, const FileReport& report) {
    switch (report.outcome) {
        case FileOutcome::Written:
            ++summary.written;
            break;
        case FileOutcome::Declined:
            ++summary.declined;
            break;
        case FileOutcome::Skipped:
            ++summary.skipped;
            break;
        case FileOutcome::ReadFailed:
            ++summary.readFailed;
            break;
        case FileOutcome::Rejected:
            ++summary.rejected;
            break;
        case FileOutcome::WriteFailed:
            ++summary.writeFailed;
            break;
        case FileOutcome::Filtered:
            ++summary.filtered;
            break;
    }
    summary.removedRecords += report.filter.removedRecords;
    summary.recolouredRecords += report.filter.recolouredRecords;
}

FileOutcome OutcomeOf(engine::WriteOutcome written) {
    switch (written) {
        case engine::WriteOutcome::Written:
            return FileOutcome::Written;
        case engine::WriteOutcome::Declined:
            return FileOutcome::Declined;
        case engine::WriteOutcome::Failed:
            break;
    }
    return FileOutcome::WriteFailed;
}

// One file of the loop, from the name question to the write.
FileOutcome RunFile(BatchJob& job, platform::FileSystem& fs, platform::Dialogs& dialogs,
                    engine::DxfLineBuffer& sourceLines, engine::DxfLineBuffer& resultLines,
                    const engine::DeleteSelection& selection, const RunOptions& options,
                    engine::FilterResult& filter) {
    if (job.saveMode == kSaveAskEachName) {
        // The answer, exactly as typed, is the whole destination path.
        job.DstFullName = dialogs.AskText(kFileNamePrompt, kFileNameTitle, job.DstFullName);
        if (job.DstFullName.empty()) return FileOutcome::Skipped;
    }
    // A file that was not read is not in sourceLines: it is neither filtered
    // nor written, and writeAllowed stays as it is for the next file.
    if (!engine::ReadDxfFile(fs, job.SosFullName, sourceLines, dialogs, options.maxLines)) {
        return FileOutcome::ReadFailed;
    }
    filter = engine::FilterEntities(selection, sourceLines, resultLines, dialogs);
    if (!filter.accepted) job.writeAllowed = kNotAllowed;

    if (job.writeAllowed == kNotAllowed) {
        job.writeAllowed = kAllowed;  // the next file starts allowed
        return FileOutcome::Rejected;
    }
    if (!options.write) return FileOutcome::Filtered;
    return OutcomeOf(engine::WriteDxfFile(fs, resultLines, job.DstFullName, dialogs));
}

}  // namespace

RunSummary RunFiles(BatchJob& job, platform::FileSystem& fs, platform::Dialogs& dialogs,
                    engine::DxfLineBuffer& sourceLines, engine::DxfLineBuffer& resultLines,
                    const RunObserver& observer, const RunOptions& options) {
    const engine::DeleteSelection selection = MakeDeleteSelection(job, options.jwcadForm);
    RunSummary summary;
    job.writeAllowed = kAllowed;

    const int n = job.SosFile.Count();
    for (int i = 1; i <= n; ++i) {
        job.SosFullName = job.SosPath + "\\" + job.SosFile[i];
        job.DstFullName = job.DstFile[i];
        if (observer.beforeFile) observer.beforeFile(i, n, job.SosFullName);

        FileReport report;
        report.index = i;
        report.count = n;
        report.outcome =
            RunFile(job, fs, dialogs, sourceLines, resultLines, selection, options, report.filter);
        report.sosFullName = job.SosFullName;
        report.dstFullName = job.DstFullName;

        Tally(summary, report);
        if (observer.afterFile) observer.afterFile(report);
    }
    return summary;
}

}  // namespace tolvaner::batch
