#pragma once
// The run log: one block of UTF-8 text for each run, appended to a file that
// keeps the latest runs only. The window appends every run to tolvaner.log
// beside its settings file; tolvaner-batch appends to the file of --log. Both
// fill a RunLogEntry as their run goes (RunLogRecorder takes down what each
// file's messages said) and write it with the same code, so the blocks read
// alike. Error policy: AppendRunLog returns the file system's status and
// leaves the log as it was on failure; nothing else fails.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_job.h"
#include "batch/run_files.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace tolvaner::batch {

inline constexpr std::string_view kRunLogName = "tolvaner.log";
// The log keeps the latest runs within this size: the oldest blocks go first,
// whole. The newest block is always kept, however long.
inline constexpr std::size_t kRunLogMaxBytes = std::size_t{4} << 20;
// The first line of every block begins with this.
inline constexpr std::string_view kRunLogBlockStart = "==== ";

struct RunLogFile {
    std::string source;       // as the user knows it
    std::string destination;  // empty when the file got none
    FileOutcome outcome = FileOutcome::Skipped;
    int removed = 0;
    int recoloured = 0;
    std::vector<std::string> notes;  // what the user was told or asked, with the reasons
};

struct RunLogTotals {
    int written = 0;  // in a run without writing: accepted, would be written
    int skipped = 0;
    int failed = 0;
    int removed = 0;
    int recoloured = 0;
};

struct RunLogEntry {
    std::string program;    // "tolvaner", "tolvaner-batch"
    std::string startedAt;  // platform::LocalTimeText
    std::vector<std::string> types;
    std::vector<std::string> layers;
    bool exactLayers = false;  // no wildcards, no Jw_cad form
    bool blackMode = false;
    int saveMode = 0;          // kSaveOverSource ... kSaveAskEachName
    bool write = true;         // false: a dry run
    std::string sourceFolder;  // empty when the files are named one by one
    std::string destinationFolder;
    std::vector<RunLogFile> files;
    std::vector<std::string> notes;  // told after the last file
    RunLogTotals totals;
};

// The choices of a job: its types, layers, colour option, naming and
// destination folder.
void TakeChoices(const BatchJob& job, RunLogEntry& entry);

// A file's line from the report of RunFiles and the notes taken down for it.
RunLogFile LogFileOf(const FileReport& report, std::string source, std::string destination,
                     std::vector<std::string> notes);

// The totals of the files as logged: what a file was counted as is its
// outcome, and the entities removed and recoloured count for the files
// written (or, in a dry run, accepted) only.
RunLogTotals TotalsOf(const std::vector<RunLogFile>& files);

// The block's text, lines ended by LF, one empty line after it.
std::string RunLogBlock(const RunLogEntry& run);

// Appends `block` to the log at `path` (made when missing), written
// atomically, after dropping the oldest blocks while the log would be longer
// than maxBytes. A log that starts with no block (a file of something else)
// is not touched: AlreadyExists.
platform::FsStatus AppendRunLog(platform::FileSystem& fs, std::string_view path,
                                std::string_view block, std::size_t maxBytes = kRunLogMaxBytes);

// Passes every dialog on to `shown` and takes down its text (and the answer
// of a question) for the log, until TakeNotes.
class RunLogRecorder : public platform::Dialogs {
public:
    explicit RunLogRecorder(platform::Dialogs& shown) : shown_(shown) {}

    void ShowMessage(std::string_view text) override;
    void ShowFailure(std::string_view message, std::string_view reason) override;
    int AskYesNo(std::string_view text) override;
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override;

    // What was taken down since the last call.
    std::vector<std::string> TakeNotes();

private:
    platform::Dialogs& shown_;
    std::vector<std::string> notes_;
};

}  // namespace tolvaner::batch
