#include "cli/batch_command.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/batch_job.h"
#include "batch/destination_names.h"
#include "batch/job_checks.h"
#include "batch/run_files.h"
#include "batch/run_ledger.h"
#include "batch/run_log.h"
#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/console_dialogs.h"
#include "cli/exit_status.h"
#include "engine/dxf_file.h"
#include "engine/dxf_line_buffer.h"
#include "platform/fs_status.h"
#include "platform/local_time.h"
#include "platform/windows_path.h"

namespace tolvaner::cli {

namespace {

struct Tally {
    int written = 0;  // in a dry run: accepted, would be written
    int skipped = 0;
    int failed = 0;
    int removed = 0;
    int recoloured = 0;
};

// A program path as the user knows it: the machine's path.
std::string NativeText(const platform::FileSystem& fs, std::string_view programPath) {
    const auto native = fs.NativePath(programPath);
    if (!native) return std::string(programPath);
    const std::u8string text = native->u8string();
    return std::string(text.begin(), text.end());
}

// "1 entity", "2 entities".
std::string Entities(int count) {
    return std::to_string(count) + (count == 1 ? " entity" : " entities");
}

void Count(Tally& tally, const batch::FileReport& report, std::string_view label) {
    using batch::FileOutcome;
    switch (report.outcome) {
        case FileOutcome::Written:
        case FileOutcome::Filtered:
            ++tally.written;
            tally.removed += report.filter.removedRecords;
            tally.recoloured += report.filter.recolouredRecords;
            break;
        case FileOutcome::Declined:
        case FileOutcome::Skipped:
            ++tally.skipped;
            break;
        case FileOutcome::ReadFailed:
        case FileOutcome::Rejected:
        case FileOutcome::WriteFailed:
            ++tally.failed;
            break;
    }
    if (report.outcome == FileOutcome::Filtered) {
        WriteOutput(std::string(label) + ": " + Entities(report.filter.removedRecords) +
                    " would be removed, " + std::to_string(report.filter.recolouredRecords) +
                    " recoloured\n");
    }
}

std::string SummaryLine(const Tally& tally, bool dryRun) {
    if (dryRun) {
        return "dry run: " + std::to_string(tally.written) + " would be written, " +
               std::to_string(tally.failed) + " failed; " + Entities(tally.removed) +
               " would be removed, " + std::to_string(tally.recoloured) + " recoloured\n";
    }
    return std::to_string(tally.written) + " written, " + std::to_string(tally.skipped) +
           " skipped, " + std::to_string(tally.failed) + " failed; " + Entities(tally.removed) +
           " removed, " + std::to_string(tally.recoloured) + " recoloured\n";
}

// The files at the front that share the first one's source folder, no more
// than a job's table holds.
std::span<const SourceFile> NextGroup(std::span<const SourceFile> files) {
    const std::string folder = platform::ParentOf(files.front().path);
    std::size_t n = 1;
    while (n < files.size() && n < static_cast<std::size_t>(batch::MaxFiles) &&
           platform::ParentOf(files[n].path) == folder) {
        ++n;
    }
    return files.first(n);
}

// The log's record of a run: the plan's choices, the files as the messages
// name them.
batch::RunLogEntry LogEntryOf(const RunPlan& plan, const platform::FileSystem& fs) {
    batch::RunLogEntry entry;
    entry.program = "tolvaner-batch";
    entry.startedAt = platform::LocalTimeText(std::chrono::system_clock::now());
    entry.types = plan.types;
    entry.layers = plan.layers;
    entry.exactLayers = !plan.wildcards;
    entry.blackMode = plan.blackMode == 1;
    entry.saveMode = plan.saveMode;
    entry.write = plan.action != Action::DryRun;
    if (!plan.dstPath.empty()) entry.destinationFolder = NativeText(fs, plan.dstPath);
    return entry;
}

}  // namespace

int RunBatchCommand(const RunPlan& plan, platform::FileSystem& fs) {
    const bool dryRun = plan.action == Action::DryRun;
    ConsoleDialogs dialogs(plan.yes, plan.yes ? std::nullopt : Terminal::Open());
    dialogs.SetNameAnswer(plan.outputPath);

    // One job and one pair of buffers for every group, as the window keeps them.
    batch::BatchJob job;
    engine::DxfLineBuffer sourceLines;
    engine::DxfLineBuffer resultLines;
    job.DelElement.Gather(plan.types);
    job.DelLayer.Gather(plan.layers);
    job.blackMode = plan.blackMode;
    job.saveMode = plan.saveMode;

    // One ledger for all jobs: a result of one folder's job must not replace
    // a source of a later one, nor a result of an earlier one.
    batch::RunLedger ledger;
    ledger.display = [&fs](std::string_view path) { return "'" + NativeText(fs, path) + "'"; };
    std::vector<std::string> sources;
    for (const SourceFile& file : plan.files) {
        if (!file.path.empty()) sources.push_back(file.path);
    }
    ledger.ExpectSources(fs, sources);
    // destination, typed source, the file's line in the log
    struct WrittenFile {
        std::string destination;
        std::string typed;
        std::size_t logLine;
    };
    std::vector<WrittenFile> writtenBy;
    const bool logged = !plan.logPath.empty();
    batch::RunLogEntry logEntry = LogEntryOf(plan, fs);
    // The dialogs of the run go through the recorder, so the log says what
    // each file's messages said.
    batch::RunLogRecorder recorder(dialogs);

    Tally tally;
    std::span<const SourceFile> rest(plan.files);
    while (!rest.empty()) {
        if (rest.front().path.empty()) {
            WriteError(rest.front().typed + ": cannot be read: " + rest.front().whyNoPath + "\n");
            logEntry.files.push_back({rest.front().typed,
                                      {},
                                      batch::FileOutcome::ReadFailed,
                                      0,
                                      0,
                                      {"cannot be read: " + rest.front().whyNoPath}});
            ++tally.failed;
            rest = rest.subspan(1);
            continue;
        }
        const std::span<const SourceFile> group = NextGroup(rest);
        rest = rest.subspan(group.size());

        std::vector<std::string> names;
        for (const SourceFile& file : group) names.push_back(platform::NameOf(file.path));
        job.SosPath = platform::ParentOf(group.front().path);
        job.SosFile.Gather(names);
        // Mode 1 writes beside the source and a dry run writes nothing; the
        // job's check wants a folder all the same.
        if (plan.saveMode == batch::kSaveAskEachName) {
            job.DstPath = platform::ParentOf(plan.outputPath);
        } else if (plan.dstPath.empty()) {
            job.DstPath = job.SosPath;
        } else {
            job.DstPath = plan.dstPath;
        }
        batch::BuildDestinationNames(job);
        // The plan has been checked already; the job's own checks still have
        // the last word before a file is touched.
        if (const auto refused = batch::CheckJob(job)) {
            WriteError("tolvaner-batch: " + std::string(*refused) + "\n");
            return kExitUsage;
        }

        batch::RunObserver observer;
        observer.beforeFile = [&](int index, int, std::string_view) {
            const std::string& destination =
                plan.saveMode == batch::kSaveAskEachName ? plan.outputPath : job.DstFullName;
            dialogs.BeginFile(group[static_cast<std::size_t>(index - 1)].typed,
                              NativeText(fs, destination));
        };
        observer.afterFile = [&](const batch::FileReport& report) {
            const std::string& typed = group[static_cast<std::size_t>(report.index - 1)].typed;
            Count(tally, report, typed);
            if (report.outcome == batch::FileOutcome::Written) {
                writtenBy.push_back(
                    {std::string(report.dstFullName), typed, logEntry.files.size()});
            }
            const bool named = report.outcome != batch::FileOutcome::Skipped && !dryRun;
            logEntry.files.push_back(batch::LogFileOf(
                report, typed, named ? NativeText(fs, report.dstFullName) : std::string(),
                recorder.TakeNotes()));
        };
        batch::RunOptions options;
        options.write = !dryRun;
        options.jwcadForm = plan.jwcadForm;
        options.wildcards = plan.wildcards;
        options.maxLines = plan.maxLines;
        options.lineLimitAdvice = kLineLimitAdvice;
        options.ledger = &ledger;
        batch::RunFiles(job, fs, recorder, sourceLines, resultLines, observer, options);
    }

    // "Written" is said of files on the device only.
    for (const auto& [destination, status] : ledger.FlushWritten(fs)) {
        for (const WrittenFile& written : writtenBy) {
            if (written.destination != destination) continue;
            dialogs.BeginFile(written.typed, NativeText(fs, destination));
            dialogs.ShowFailure(engine::kWriteErrorMessage, batch::NotOnDeviceReason(status));
            batch::RunLogFile& line = logEntry.files[written.logLine];
            line.outcome = batch::FileOutcome::WriteFailed;
            line.notes.push_back(std::string(engine::kWriteErrorMessage) + ": " +
                                 batch::NotOnDeviceReason(status));
            --tally.written;
            ++tally.failed;
            break;
        }
    }
    WriteOutput(SummaryLine(tally, dryRun));
    if (logged) {
        logEntry.totals = batch::TotalsOf(logEntry.files);
        const platform::FsStatus appended =
            batch::AppendRunLog(fs, plan.logPath, batch::RunLogBlock(logEntry));
        if (!appended.ok()) {
            WriteError("tolvaner-batch: cannot write the log '" + NativeText(fs, plan.logPath) +
                       "': " + platform::Explain(appended) + "\n");
            return kExitFileFailed;
        }
    }
    return tally.failed > 0 ? kExitFileFailed : kExitOk;
}

}  // namespace tolvaner::cli
