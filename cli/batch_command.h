#pragma once
// The run of tolvaner-batch: the files of a plan passed through the batch
// layer's loop, as the window's run button does, in groups that share a
// source folder (a job has one) and fit a job's table of files. Each file
// that fails is reported on standard error by the engine's own message; the
// run goes on, and ends with one summary line on standard output. A dry run
// also prints, per file, what would be removed and recoloured.

#include "cli/run_plan.h"
#include "platform/file_system.h"

namespace tolvaner::cli {

// kExitOk, or kExitFileFailed when any file failed (exit_status.h).
int RunBatchCommand(const RunPlan& plan, platform::FileSystem& fs);

}  // namespace tolvaner::cli
