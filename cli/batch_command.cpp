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

// One run of the command: a job and one pair of buffers for every group, as
// the window keeps them, and one ledger, log record and tally for them all.
class BatchRun {
public:
    BatchRun(const RunPlan& plan, platform::FileSystem& fs)
        : plan_(plan),
          fs_(fs),
          dryRun_(plan.action == Action::DryRun),
          dialogs_(plan.yes, plan.yes ? std::nullopt : Terminal::Open()),
          recorder_(dialogs_) {
        dialogs_.SetNameAnswer(plan.outputPath);
        PrepareJob();
        ExpectSources();
        logEntry_ = LogEntryOf(plan, fs);
    }

    int Run() {
        std::span<const SourceFile> rest(plan_.files);
        while (!rest.empty()) {
            if (rest.front().path.empty()) {
                FailUnaddressable(rest.front());
                rest = rest.subspan(1);
                continue;
            }
            const std::span<const SourceFile> group = NextGroup(rest);
            rest = rest.subspan(group.size());
            if (!RunGroup(group)) return kExitUsage;
        }
        FailWhatIsNotOnTheDevice();
        WriteOutput(SummaryLine(tally_, dryRun_));
        if (!AppendLog()) return kExitFileFailed;
        return tally_.failed > 0 ? kExitFileFailed : kExitOk;
    }

private:
    // A file written, for the check that it reached the device.
    struct WrittenFile {
        std::string destination;
        std::string typed;
        std::size_t logLine;  // its line in the log
    };

    void PrepareJob() {
        job_.DelElement.Gather(plan_.types);
        job_.DelLayer.Gather(plan_.layers);
        job_.blackMode = plan_.blackMode;
        job_.saveMode = plan_.saveMode;
    }

    // A result of one folder's job must not replace a source of a later one,
    // nor a result of an earlier one.
    void ExpectSources() {
        ledger_.display = [this](std::string_view path) {
            return "'" + NativeText(fs_, path) + "'";
        };
        std::vector<std::string> sources;
        for (const SourceFile& file : plan_.files) {
            if (!file.path.empty()) sources.push_back(file.path);
        }
        ledger_.ExpectSources(fs_, sources);
    }

    // A file the program cannot address fails alone, in its turn.
    void FailUnaddressable(const SourceFile& file) {
        WriteError(file.typed + ": cannot be read: " + file.whyNoPath + "\n");
        logEntry_.files.push_back({file.typed,
                                   {},
                                   batch::FileOutcome::ReadFailed,
                                   0,
                                   0,
                                   {"cannot be read: " + file.whyNoPath}});
        ++tally_.failed;
    }

    // False when the job's own checks refuse the group.
    bool RunGroup(std::span<const SourceFile> group) {
        PointJobAt(group);
        // The plan has been checked already; the job's own checks still have
        // the last word before a file is touched.
        if (const auto refused = batch::CheckJob(job_)) {
            WriteError("tolvaner-batch: " + std::string(*refused) + "\n");
            return false;
        }
        batch::RunFiles(job_, fs_, recorder_, sourceLines_, resultRuns_, ObserverOf(group),
                        Options());
        return true;
    }

    void PointJobAt(std::span<const SourceFile> group) {
        std::vector<std::string> names;
        for (const SourceFile& file : group) names.push_back(platform::NameOf(file.path));
        job_.SosPath = platform::ParentOf(group.front().path);
        job_.SosFile.Gather(names);
        // Mode 1 writes beside the source and a dry run writes nothing; the
        // job's check wants a folder all the same.
        if (plan_.saveMode == batch::kSaveAskEachName) {
            job_.DstPath = platform::ParentOf(plan_.outputPath);
        } else if (plan_.dstPath.empty()) {
            job_.DstPath = job_.SosPath;
        } else {
            job_.DstPath = plan_.dstPath;
        }
        batch::BuildDestinationNames(job_);
    }

    batch::RunObserver ObserverOf(std::span<const SourceFile> group) {
        batch::RunObserver observer;
        observer.beforeFile = [this, group](int index, int, std::string_view) {
            const std::string& destination =
                plan_.saveMode == batch::kSaveAskEachName ? plan_.outputPath : job_.DstFullName;
            dialogs_.BeginFile(group[static_cast<std::size_t>(index - 1)].typed,
                               NativeText(fs_, destination));
        };
        observer.afterFile = [this, group](const batch::FileReport& report) {
            Record(report, group[static_cast<std::size_t>(report.index - 1)].typed);
        };
        return observer;
    }

    void Record(const batch::FileReport& report, const std::string& typed) {
        Count(tally_, report, typed);
        if (report.outcome == batch::FileOutcome::Written) {
            writtenBy_.push_back({std::string(report.dstFullName), typed, logEntry_.files.size()});
        }
        const bool named = report.outcome != batch::FileOutcome::Skipped && !dryRun_;
        logEntry_.files.push_back(batch::LogFileOf(
            report, typed, named ? NativeText(fs_, report.dstFullName) : std::string(),
            recorder_.TakeNotes()));
    }

    batch::RunOptions Options() {
        batch::RunOptions options;
        options.write = !dryRun_;
        options.jwcadForm = plan_.jwcadForm;
        options.wildcards = plan_.wildcards;
        options.maxLines = plan_.maxLines;
        options.lineLimitAdvice = kLineLimitAdvice;
        options.ledger = &ledger_;
        return options;
    }

    // "Written" is said of files on the device only.
    void FailWhatIsNotOnTheDevice() {
        for (const auto& [destination, status] : ledger_.FlushWritten(fs_)) {
            for (const WrittenFile& written : writtenBy_) {
                if (written.destination != destination) continue;
                dialogs_.BeginFile(written.typed, NativeText(fs_, destination));
                dialogs_.ShowFailure(engine::kWriteErrorMessage, batch::NotOnDeviceReason(status));
                batch::RunLogFile& line = logEntry_.files[written.logLine];
                line.outcome = batch::FileOutcome::WriteFailed;
                line.notes.push_back(std::string(engine::kWriteErrorMessage) + ": " +
                                     batch::NotOnDeviceReason(status));
                --tally_.written;
                ++tally_.failed;
                break;
            }
        }
    }

    // True when there is no log or the run's record is appended to it.
    bool AppendLog() {
        if (plan_.logPath.empty()) return true;
        logEntry_.totals = batch::TotalsOf(logEntry_.files);
        const platform::FsStatus appended =
            batch::AppendRunLog(fs_, plan_.logPath, batch::RunLogBlock(logEntry_));
        if (appended.ok()) return true;
        WriteError("tolvaner-batch: cannot write the log '" + NativeText(fs_, plan_.logPath) +
                   "': " + platform::Explain(appended) + "\n");
        return false;
    }

    const RunPlan& plan_;
    platform::FileSystem& fs_;
    const bool dryRun_;
    ConsoleDialogs dialogs_;
    // The dialogs of the run go through the recorder, so the log says what
    // each file's messages said.
    batch::RunLogRecorder recorder_;
    batch::BatchJob job_;
    engine::DxfLineBuffer sourceLines_;
    engine::ResultRuns resultRuns_;
    batch::RunLedger ledger_;
    batch::RunLogEntry logEntry_;
    std::vector<WrittenFile> writtenBy_;
    Tally tally_;
};

}  // namespace

int RunBatchCommand(const RunPlan& plan, platform::FileSystem& fs) {
    return BatchRun(plan, fs).Run();
}

}  // namespace tolvaner::cli
