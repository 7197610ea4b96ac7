#pragma once
// The File menu's 実行の記録: the run log beside the settings file
// (batch/run_log.h) opened in the system's viewer. Error policy: nothing
// reaches the caller; a log not written yet, or one the system cannot open,
// is told with ShowMessage.

namespace tolvaner::ui {

class frmdxf;

void OpenRunLog(frmdxf& window);

}  // namespace tolvaner::ui
