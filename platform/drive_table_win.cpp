// The drives of a Windows machine: every letter that GetLogicalDrives names,
// each rooted at its own root ("C:\").

#include "platform/drive_table.h"

#include "platform/win32_api_win.h"

namespace tolvaner::platform {

DriveTable DriveTable::System() {
    DriveTable table;
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((drives & (DWORD{1} << i)) == 0) continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        table.Add(static_cast<char>('A' + i), std::filesystem::path(root));
    }
    return table;
}

}  // namespace tolvaner::platform
