/*
 * Turns a finished run into a block of text and appends it to a log of bounded size.
 * RunLogRecorder collects the dialog texts while files are processed; LogFileOf joins them to a
 * file's report, TotalsOf sums the files, and RunLogBlock formats the filled entry. AppendRunLog
 * then reads the old log, finds its blocks by their start marker, drops the oldest if needed and
 * replaces the file. Cutting at whole blocks depends on that marker standing at the start of a
 * line only where a block begins.
 */
#include "batch/run_log.h"

#include <utility>

#include "batch/batch_job.h"

namespace tolvaner::batch {
namespace {

// The log starts with a byte-order mark, so that an editor that would guess
// the system's code page reads it as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How far past its bound a log is still read: its newest block may be
// longer than the bound (a command line of thousands of files).
constexpr std::size_t kRunLogReadSlack = std::size_t{256} << 20;

// A text on one line of the log: a line break in a message or a name would
// start a line that could read as the start of a block.
std::string OneLine(std::string_view text) {
    // Each break becomes one space, so the length stays the same and a CR LF pair leaves two
    // spaces.
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

std::string Joined(const std::vector<std::string>& names, bool quoted) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        // With quotes, a layer name that itself holds a comma can still be told from two names.
        text += quoted ? "\"" + OneLine(name) + "\"" : OneLine(name);
    }
    return text.empty() ? "(none)" : text;
}

std::string Naming(const RunLogEntry& run) {
    switch (run.saveMode) {
        case kSaveOverSource:
            return "1, over each source file";
        case kSaveDollarPrefixed:
            return "2, \"$\" + name in " + OneLine(run.destinationFolder);
        case kSaveSameName:
            return "3, the same name in " + OneLine(run.destinationFolder);
        case kSaveAskEachName:
            return "4, a name given for each file";
        default:
            return "none chosen";
    }
}

std::string_view OutcomeWord(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Written:
            return "written";
        case FileOutcome::Declined:
            return "not replaced";
        case FileOutcome::Skipped:
            return "skipped";
        case FileOutcome::ReadFailed:
            return "not read";
        case FileOutcome::Rejected:
            return "refused";
        case FileOutcome::WriteFailed:
            return "not written";
        case FileOutcome::Filtered:
            return "would be written";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

std::string Entities(int count) {
    return std::to_string(count) + (count == 1 ? " entity" : " entities");
}

std::string FileLine(const RunLogFile& file) {
    std::string line = "  " + std::string(OutcomeWord(file.outcome)) + ": " + OneLine(file.source);
    // The destination where the file was, or was to be, written there.
    const bool toDestination = file.outcome == FileOutcome::Written ||
                               file.outcome == FileOutcome::Declined ||
                               file.outcome == FileOutcome::WriteFailed;
    // A skipped, unread, refused or merely filtered file shows no destination, even when the entry
    // carries one.
    if (toDestination && !file.destination.empty()) {
        line += " -> " + OneLine(file.destination);
    }
    if (file.outcome == FileOutcome::Written) {
        line += " (" + Entities(file.removed) + " removed, " + std::to_string(file.recoloured) +
                " recoloured)";
    } else if (file.outcome == FileOutcome::Filtered) {
        line += " (" + Entities(file.removed) + " would be removed, " +
                std::to_string(file.recoloured) + " recoloured)";
    }
    line += "\n";
    // The indent puts notes under their file and keeps a note that begins like a block start from
    // being taken for one.
    for (const std::string& note : file.notes) line += "      " + OneLine(note) + "\n";
    return line;
}

// Where each block of `log` starts, after the byte-order mark.
std::vector<std::size_t> BlockStarts(std::string_view log) {
    std::vector<std::size_t> starts;
    std::size_t at = log.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The first block has no line break before it, so the marker search below cannot find it and
    // it is tested on its own.
    if (log.substr(at).starts_with(kRunLogBlockStart)) starts.push_back(at);
    const std::string marker = "\n" + std::string(kRunLogBlockStart);
    for (at = log.find(marker, at); at != std::string_view::npos; at = log.find(marker, at + 1)) {
        // The match begins at the line break, the block one byte later: a match at offset 40 gives
        // a start of 41.
        starts.push_back(at + 1);
    }
    return starts;
}

}  // namespace

void TakeChoices(const BatchJob& job, RunLogEntry& entry) {
    // Both lists are emptied first, so an entry that is filled again does not keep the choices of
    // an earlier job. The job's lists count from 1.
    entry.types.clear();
    for (int i = 1; i <= job.DelElement.Count(); ++i) entry.types.push_back(job.DelElement[i]);
    entry.layers.clear();
    for (int i = 1; i <= job.DelLayer.Count(); ++i) entry.layers.push_back(job.DelLayer[i]);
    entry.blackMode = job.blackMode == 1;
    entry.saveMode = job.saveMode;
    entry.destinationFolder = job.DstPath;
}

RunLogFile LogFileOf(const FileReport& report, std::string source, std::string destination,
                     std::vector<std::string> notes) {
    // Source and destination come from the caller, not from the report's views, so the log can
    // name files as the user knows them and the entry owns its text.
    RunLogFile file;
    file.source = std::move(source);
    file.destination = std::move(destination);
    file.outcome = report.outcome;
    file.removed = report.filter.removedRecords;
    file.recoloured = report.filter.recolouredRecords;
    file.notes = std::move(notes);
    return file;
}

RunLogTotals TotalsOf(const std::vector<RunLogFile>& files) {
    RunLogTotals totals;
    for (const RunLogFile& file : files) {
        switch (file.outcome) {
            case FileOutcome::Written:
            case FileOutcome::Filtered:
                // Filtered shares this counter, so in a dry run it means files that would be
                // written. A written file with 3 removals and a refused one with 5 give written 1,
                // failed 1, removed 3.
                ++totals.written;
                totals.removed += file.removed;
                totals.recoloured += file.recoloured;
                break;
            case FileOutcome::Declined:
            case FileOutcome::Skipped:
                ++totals.skipped;
                break;
            case FileOutcome::ReadFailed:
            case FileOutcome::Rejected:
            case FileOutcome::WriteFailed:
                ++totals.failed;
                break;
        }
    }
    return totals;
}

// Prints run.totals as it stands and does not add up the files, so the caller must set it
// beforehand, as with TotalsOf.
std::string RunLogBlock(const RunLogEntry& run) {
    std::string block = std::string(kRunLogBlockStart) + run.startedAt + ", " + run.program +
                        (run.write ? "" : ", a dry run: nothing written") + "\n";
    block += "types: " + Joined(run.types, false) + "\n";
    block += "layers: " + Joined(run.layers, true) +
             (run.exactLayers ? " (exactly)" : " (with wildcards and the Jw_cad form)") + "\n";
    block += std::string("colour 7: ") + (run.blackMode ? "yes" : "no") + "\n";
    if (!run.sourceFolder.empty()) block += "source folder: " + OneLine(run.sourceFolder) + "\n";
    if (run.write) block += "naming: " + Naming(run) + "\n";
    block += "files: " + std::to_string(run.files.size()) + "\n";
    for (const RunLogFile& file : run.files) block += FileLine(file);
    for (const std::string& note : run.notes) {
        block += "  after the last file: " + OneLine(note) + "\n";
    }
    const RunLogTotals& t = run.totals;
    if (run.write) {
        block += "totals: " + std::to_string(t.written) + " written, " + std::to_string(t.skipped) +
                 " skipped, " + std::to_string(t.failed) + " failed; " + Entities(t.removed) +
                 " removed, " + std::to_string(t.recoloured) + " recoloured\n";
    } else {
        block += "totals: " + std::to_string(t.written) + " would be written, " +
                 std::to_string(t.failed) + " failed; " + Entities(t.removed) +
                 " would be removed, " + std::to_string(t.recoloured) + " recoloured\n";
    }
    // The added line break makes the empty line between blocks. It also ensures that the next
    // block's start follows a line break, which BlockStarts needs to find it.
    return block + "\n";
}

platform::FsStatus AppendRunLog(platform::FileSystem& fs, std::string_view path,
                                std::string_view block, std::size_t maxBytes) {
    std::string log;
    // A log holds its bound, or one block longer than it; a file far past
    // both is not read whole (TooLarge), nor replaced.
    const platform::FsStatus read = fs.ReadFile(path, log, maxBytes + kRunLogReadSlack);
    // A missing log counts as an empty one. Any other read error returns before the replace, since
    // going on would overwrite runs that could not be read.
    if (read.error == platform::FsError::NotFound) {
        log.clear();
    } else if (!read.ok()) {
        return read;
    }
    std::vector<std::size_t> starts = BlockStarts(log);
    const std::size_t head = log.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // An empty file, or one holding just the byte-order mark, passes. Without this test a foreign
    // file with a marker line further down would lose all text before that line.
    if (log.size() > head && (starts.empty() || starts.front() != head)) {
        return {platform::FsError::AlreadyExists, 0};
    }
    // The oldest blocks go, whole, while the log with the new block would be
    // too long; the new one stays even alone.
    std::size_t keepFrom = starts.empty() ? log.size() : starts.front();
    std::size_t next = 1;
    // Example with a bound of 100: the mark takes 3, two old blocks take 40 each and the new one
    // 30, which makes 113. Dropping the first block leaves 73 and the loop stops. When no old
    // block is left, keepFrom equals the log's size and the loop ends, however long the new block
    // is.
    while (kByteOrderMark.size() + (log.size() - keepFrom) + block.size() > maxBytes &&
           keepFrom < log.size()) {
        keepFrom = next < starts.size() ? starts[next] : log.size();
        ++next;
    }
    // The mark is written anew and the old text is copied from a block start, past any old mark.
    // The result has exactly one mark at its head, even if the old log had none.
    std::string content(kByteOrderMark);
    content.append(log, keepFrom, std::string::npos);
    content += block;
    return fs.ReplaceFile(path, content);
}

void RunLogRecorder::ShowMessage(std::string_view text) {
    // The text is noted before it is passed on, so it is already taken down while the dialog is
    // showing.
    notes_.emplace_back(text);
    shown_.ShowMessage(text);
}

void RunLogRecorder::ShowFailure(std::string_view message, std::string_view reason) {
    // The colon is added only when there is a reason, so a message without one does not end in a
    // dangling separator.
    notes_.push_back(std::string(message) + (reason.empty() ? "" : ": ") + std::string(reason));
    shown_.ShowFailure(message, reason);
}

int RunLogRecorder::AskYesNo(std::string_view text) {
    const int answer = shown_.AskYesNo(text);
    // Any answer other than kAnswerYes is logged as no, while the caller gets the answer
    // unchanged.
    notes_.push_back(std::string(text) + (answer == platform::kAnswerYes ? ": yes" : ": no"));
    return answer;
}

std::string RunLogRecorder::AskText(std::string_view prompt, std::string_view title,
                                    std::string_view defaultText) {
    // The answer is the file's destination, which its line shows.
    return shown_.AskText(prompt, title, defaultText);
}

// The exchange leaves an empty list behind. Calling this after each file keeps its notes from
// being credited to the next one.
std::vector<std::string> RunLogRecorder::TakeNotes() { return std::exchange(notes_, {}); }

}  // namespace tolvaner::batch
