#pragma once
// --list-layers: each file's layers in its ENTITIES section, their names
// read in the file's encoding as the filter reads them, with the number of
// entity records of each type on each, as the engine's census counts them.
// With listed names (-l, or a settings file's), each layer also shows the
// names that take it, by the run's own comparison (wildcards and the Jw_cad
// form included unless --exact-layers), and each file ends with the names
// that take none of its layers. A file that cannot be read, or that the
// filter would reject, gets the engine's message on standard error and the
// listing goes on.

#include "cli/run_plan.h"
#include "platform/file_system.h"

namespace tolvaner::cli {

// kExitOk, or kExitFileFailed when any file failed (exit_status.h).
int ListLayers(const RunPlan& plan, platform::FileSystem& fs);

}  // namespace tolvaner::cli
