#pragma once
// --list-layers: each file's layers in its ENTITIES section, their names
// read in the file's encoding as the filter reads them, with the number of
// entity records of each type on each, as the engine's census counts them. A file that cannot be
// read, or that the filter would reject, gets the engine's message on standard error and the
// listing goes on.

#include "cli/run_plan.h"
#include "platform/file_system.h"

namespace tolvaner::cli {

// kExitOk, or kExitFileFailed when any file failed (exit_status.h).
int ListLayers(const RunPlan& plan, platform::FileSystem& fs);

}  // namespace tolvaner::cli
