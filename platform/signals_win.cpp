#include "platform/win32_api_win.h"

#include "platform/pending_files.h"
#include "platform/signals.h"

namespace tolvaner::platform {

namespace {

// The temporary file is open with FILE_SHARE_DELETE, so the name goes now
// and the file with the process's last handle.
void RemoveName(const wchar_t* name) { DeleteFileW(name); }

BOOL WINAPI OnConsoleEvent(DWORD) {
    native::ForEachPendingFile(RemoveName);
    return FALSE;  // the system's own handler then ends the process
}

}  // namespace

void PrepareForSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

}  // namespace tolvaner::platform
