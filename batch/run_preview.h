#pragma once
// What a run of a job would do, without writing: RunFiles itself with
// writing off, so that the counts are the run's own. For each file its
// destination and whether that exists (the run then asks before replacing
// it), what the run would remove by layer and type, how many kept records
// would get colour 7, and for a file that would fail the message the run
// would show and its reason. The window's 実行前の確認 shows this and runs the
// job only while a new preview still equals the one shown.
// Nothing is shown to the user and nothing fails as a whole.

#include <string>
#include <vector>

#include "batch/batch_job.h"
#include "batch/drawing_layers.h"
#include "batch/run_files.h"
#include "engine/delete_selection.h"
#include "engine/dxf_line_buffer.h"
#include "platform/file_system.h"

namespace tolvaner::batch {

enum class PreviewState {
    Writes,         // the destination does not exist: written without a question
    AsksToReplace,  // the destination exists: the run asks before replacing it
    AsksForName,    // mode 4: the run asks for the destination, offering dstFullName
    ReadFails,      // not read: neither filtered nor written
    Rejected,       // the filter would refuse it: not written
    WriteRefused,   // the destination is one the run may not replace
};

struct FilePreview {
    std::string sosFullName;
    std::string dstFullName;  // in mode 4 the name the question offers
    PreviewState state = PreviewState::Writes;
    std::string message;  // for a file that would fail: what the run would show
    std::string reason;   // and the reason behind it, when there is one
    int removedRecords = 0;
    int recolouredRecords = 0;
    std::vector<NamedLayer> layers;  // the file's layer table, with what would go

    bool WouldFail() const;
    bool operator==(const FilePreview&) const = default;
};

struct RunPreview {
    // The choices it was made with.
    std::vector<std::string> types;
    std::vector<std::string> layers;
    int blackMode = 0;
    int saveMode = 0;
    bool jwcadForm = engine::kJwcadFormByDefault;
    bool wildcards = engine::kWildcardsByDefault;
    std::string sosPath;
    std::string dstPath;
    std::vector<FilePreview> files;

    int RemovedRecords() const;
    int RecolouredRecords() const;
    int Count(PreviewState state) const;
    bool operator==(const RunPreview&) const = default;
};

// For a job that CheckJob passed and whose DstFile BuildDestinationNames
// built, with the options a run would take (write is turned off). The job's
// file in hand and the buffers are used as a run uses them.
RunPreview PreviewRun(BatchJob& job, platform::FileSystem& fs, engine::DxfLineBuffer& sourceLines,
                      engine::ResultRuns& resultRuns, RunOptions options);

}  // namespace tolvaner::batch
