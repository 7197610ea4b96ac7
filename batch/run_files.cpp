#include "batch/run_files.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/job_selection.h"
#include "engine/dxf_file.h"
#include "platform/folder_memo.h"
#include "platform/fs_status.h"
#include "platform/windows_path.h"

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
        case engine::WriteOutcome::SourceChanged:
            return FileOutcome::ReadFailed;
        case engine::WriteOutcome::Failed:
            break;
    }
    return FileOutcome::WriteFailed;
}

// The failures shown through it, held until Show passes them on; anything
// else goes straight through.
class HeldBackFailures final : public platform::Dialogs {
public:
    explicit HeldBackFailures(platform::Dialogs& dialogs) : dialogs_(dialogs) {}

    void ShowMessage(std::string_view text) override { held_.push_back({std::string(text), {}}); }
    void ShowFailure(std::string_view message, std::string_view reason) override {
        held_.push_back({std::string(message), std::string(reason)});
    }
    int AskYesNo(std::string_view text) override { return dialogs_.AskYesNo(text); }
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override {
        return dialogs_.AskText(prompt, title, defaultText);
    }

    void Show() {
        for (const auto& [message, reason] : held_) {
            if (reason) {
                dialogs_.ShowFailure(message, *reason);
            } else {
                dialogs_.ShowMessage(message);
            }
        }
        held_.clear();
    }

private:
    platform::Dialogs& dialogs_;
    std::vector<std::pair<std::string, std::optional<std::string>>> held_;
};

// One file of the loop, from the name question to the write.
FileOutcome RunFile(BatchJob& job, platform::FileSystem& fs, platform::Dialogs& dialogs,
                    engine::DxfLineBuffer& sourceLines, engine::ResultRuns& resultRuns,
                    const engine::DeleteSelection& selection, const RunOptions& options,
                    RunLedger& ledger, engine::FilterResult& filter, engine::RecordTally* records) {
    if (job.saveMode == kSaveAskEachName) {
        // The answer, exactly as typed, is the whole destination path.
        job.DstFullName = dialogs.AskText(kFileNamePrompt, kFileNameTitle, job.DstFullName);
        if (job.DstFullName.empty()) return FileOutcome::Skipped;
    }
    // A file that was not read is not in sourceLines: it is neither filtered
    // nor written, and writeAllowed stays as it is for the next file.
    // In mode 1, held until the file's result is written: the result
    // replaces this file and no other that its name may lead to by then.
    const bool overSource = job.saveMode == kSaveOverSource;
    platform::HeldFile fileRead;
    if (!engine::ReadDxfFile(fs, job.SosFullName, sourceLines, dialogs, options.maxLines,
                             options.lineLimitAdvice, overSource ? &fileRead : nullptr)) {
        return FileOutcome::ReadFailed;
    }
    // What the filter tells waits for the check that the file it walked is
    // the file opened: a mapped drawing cut short by another program is
    // walked on zeros, whose damage is no news of the drawing.
    HeldBackFailures told(dialogs);
    filter = engine::FilterEntities(selection, sourceLines, resultRuns, told, records);
    if (engine::SourceChangedMeanwhile(sourceLines, dialogs)) {
        filter = {};
        return FileOutcome::ReadFailed;
    }
    told.Show();
    if (filter.noMemory) {
        // Told as a read failure; the next file gets the memory this one held.
        sourceLines.ReleaseMemory();
        return FileOutcome::ReadFailed;
    }
    if (!filter.accepted) job.writeAllowed = kNotAllowed;

    if (job.writeAllowed == kNotAllowed) {
        job.writeAllowed = kAllowed;  // the next file starts allowed
        return FileOutcome::Rejected;
    }
    // One look at the destination answers the ledger and the overwrite question.
    const platform::PathEntry destination = fs.Examine(job.DstFullName);
    // Before the overwrite question: a run never replaces its own inputs or outputs.
    if (const auto collision = ledger.Collision(destination)) {
        dialogs.ShowFailure(engine::kWriteErrorMessage, *collision);
        return FileOutcome::WriteFailed;
    }
    if (!options.write) return FileOutcome::Filtered;
    // The same checks again on the file at the name just before the replace.
    platform::HeldFile written;
    engine::WriteGuard guard;
    if (overSource) guard.fileRead = &fileRead;
    guard.refusal = [&ledger](const platform::FileIdentity& found) {
        return ledger.CollisionWith(found);
    };
    guard.written = &written;
    guard.holdOpen = [&ledger](const platform::FileIdentity& file) {
        return ledger.NeedsHeld(file);
    };
    guard.destination = &destination;
    guard.sourceLines = &sourceLines;
    const FileOutcome outcome =
        OutcomeOf(engine::WriteDxfFile(fs, resultRuns, job.DstFullName, dialogs, guard));
    if (outcome == FileOutcome::Written) {
        ledger.Written(fs, job.DstFullName, job.SosFullName, std::move(written));
    }
    return outcome;
}

}  // namespace

std::string SourcePath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '\\';
    path += name;
    return path;
}

std::string NotOnDeviceReason(const platform::FsStatus& status) {
    return "written, but it could not be put on the device: " + platform::Explain(status);
}

RunSummary RunFiles(BatchJob& job, platform::FileSystem& fs, platform::Dialogs& dialogs,
                    engine::DxfLineBuffer& sourceLines, engine::ResultRuns& resultRuns,
                    const RunObserver& observer, const RunOptions& options) {
    // The run's folders are resolved once, not for every file.
    const platform::FolderMemo folders;
    const engine::DeleteSelection selection =
        MakeDeleteSelection(job, options.jwcadForm, options.wildcards);
    RunSummary summary;
    job.writeAllowed = kAllowed;

    const int n = job.SosFile.Count();
    const auto sourcePath = [&job](int i) { return SourcePath(job.SosPath, job.SosFile[i]); };
    // A chosen name as the folder gave it, which the joined path would read
    // as another file's: that file is not read, and leads to no other one.
    const auto whyNotAddressed = [&job](int i) {
        return platform::WhyNoWindowsName(job.SosFile[i]);
    };
    RunLedger ownLedger;
    RunLedger& ledger = options.ledger != nullptr ? *options.ledger : ownLedger;
    if (options.ledger == nullptr) {
        std::vector<std::string> sources;
        // Such a name keeps its place in the order, as no file (no path).
        for (int i = 1; i <= n; ++i) {
            sources.push_back(whyNotAddressed(i) ? std::string() : sourcePath(i));
        }
        ledger.ExpectSources(fs, sources);
    }

    for (int i = 1; i <= n; ++i) {
        job.SosFullName = sourcePath(i);
        job.DstFullName = job.DstFile[i];
        ledger.TakeSource();
        if (observer.beforeFile) observer.beforeFile(i, n, job.SosFullName);

        FileReport report;
        report.index = i;
        report.count = n;
        if (const auto why = whyNotAddressed(i)) {
            dialogs.ShowFailure(engine::kReadErrorMessage, *why);
            report.outcome = FileOutcome::ReadFailed;
        } else {
            report.outcome =
                RunFile(job, fs, dialogs, sourceLines, resultRuns, selection, options, ledger,
                        report.filter, options.countRecords ? &report.records : nullptr);
        }
        report.sosFullName = job.SosFullName;
        report.dstFullName = job.DstFullName;

        Tally(summary, report);
        if (observer.afterFile) observer.afterFile(report);
    }
    if (options.ledger == nullptr) {
        for (const auto& failed : ledger.FlushWritten(fs)) {
            dialogs.ShowFailure(engine::kWriteErrorMessage, NotOnDeviceReason(failed.second));
            --summary.written;
            ++summary.writeFailed;
        }
    }
    // No drawing stays open after the run (a removable drive could not be
    // taken out while it is).
    sourceLines.LetGoOfMapping();
    return summary;
}

}  // namespace tolvaner::batch
