#pragma once
// The run's loop over the chosen files of a checked job: for each file its
// full source path, its destination (asked for in mode 4), then reading,
// filtering and writing it. The engine reports each failure to the user
// through the dialogs; the loop then goes on with the next file. The window
// and the command-line tool both run this, and learn per file what happened
// through the observer. Nothing here fails as a whole.

#include <functional>
#include <string>
#include <string_view>

#include "batch/batch_job.h"
#include "batch/run_ledger.h"
#include "engine/delete_selection.h"
#include "engine/dxf_line_buffer.h"
#include "engine/entity_filter.h"
#include "engine/record_tally.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace tolvaner::batch {

inline constexpr std::string_view kFileNamePrompt = "ﾌｧｲﾙ名を入力してください";
inline constexpr std::string_view kFileNameTitle = "New File Name";

enum class FileOutcome {
    Written,
    Declined,     // the destination exists and the user said No
    Skipped,      // mode 4: the name question was answered with the empty text
    ReadFailed,   // not filtered (or, out of memory, not filtered whole), not written
    Rejected,     // the filter found no usable DXF; not written
    WriteFailed,  // the destination is as it was
    Filtered,     // a run without writing: accepted by the filter, not written
};

// The views point into the job's SosFullName and DstFullName: valid for the
// length of the afterFile call.
struct FileReport {
    int index = 0;  // 1 to count
    int count = 0;
    std::string_view sosFullName;
    std::string_view dstFullName;  // as written to, or as answered in mode 4
    FileOutcome outcome = FileOutcome::Skipped;
    engine::FilterResult filter;  // zero counts when the file was not filtered
    // With RunOptions::countRecords: the file's records by layer and type,
    // the dropped ones as removed (empty when the file was not filtered).
    engine::RecordTally records;
};

struct RunObserver {
    // Before a file is asked for, read or written.
    std::function<void(int index, int count, std::string_view sosFullName)> beforeFile;
    std::function<void(const FileReport& report)> afterFile;
};

struct RunOptions {
    bool write = true;          // false: read and filter only
    bool countRecords = false;  // true: FileReport::records is filled
    bool jwcadForm =
        engine::kJwcadFormByDefault;  // see engine::DeleteSelection; off with --exact-layers
    bool wildcards = engine::kWildcardsByDefault;  // the same
    int maxLines = engine::MaxLines;               // engine::kNoLineLimit: files of any length
    // How the user changes the line limit, said after the reason of a file
    // over it; the window has no way to, and says nothing.
    std::string_view lineLimitAdvice;
    // The ledger of a run made of several jobs, whose caller expects every
    // source and flushes the written files at the end. Without one, RunFiles
    // keeps its own for the job and flushes before it returns.
    RunLedger* ledger = nullptr;
};

struct RunSummary {
    int written = 0;
    int declined = 0;
    int skipped = 0;
    int readFailed = 0;
    int rejected = 0;
    int writeFailed = 0;
    int filtered = 0;  // accepted but not written, in a run without writing
    int removedRecords = 0;
    int recolouredRecords = 0;
};

// The full path of a chosen file: the folder, "\" and the name, joined as
// text. Every reading of a job's files takes its path from here.
std::string SourcePath(std::string_view folder, std::string_view name);

// The reason shown for a written file that the final flush could not put on
// the device.
std::string NotOnDeviceReason(const platform::FsStatus& status);

// Runs files 1 to the count of SosFile (taken once) of a job that CheckJob
// passed and whose DstFile BuildDestinationNames built. A destination that is
// a source still to be read or a result already written (RunLedger) is not
// written: the write message with the reason, WriteFailed (also in a run
// without writing, which would fail so). Written files are
// on the device before the run's end is reported; one that cannot be put
// there counts as a failed write, with the write message. Sets SosFullName,
// DstFullName and writeAllowed for each file as it goes; writeAllowed is
// kAllowed before and after every file. The two buffers are the window's,
// used again by every file.

RunSummary RunFiles(BatchJob& job, platform::FileSystem& fs, platform::Dialogs& dialogs,
                    engine::DxfLineBuffer& sourceLines, engine::ResultRuns& resultRuns,
                    const RunObserver& observer = {}, const RunOptions& options = {});

}  // namespace tolvaner::batch
