// The settings folder of an installed program on Windows: the user's roaming
// application data folder (%APPDATA%), and the marker beside the program,
// which the installer writes and its uninstaller removes.

#include <vector>

#include "platform/user_settings_folder.h"
#include "platform/win32_api_win.h"
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

namespace tolvaner::platform {

std::optional<std::filesystem::path> RunningProgramFile() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return std::nullopt;
        if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length));
        name.resize(name.size() * 2);
    }
}

bool IsInstalledProgram(const std::filesystem::path& programFile) {
    std::error_code error;
    return std::filesystem::is_regular_file(programFile.parent_path() / kInstalledMarker, error);
}

std::optional<std::filesystem::path> UserSettingsFolder() {
    PWSTR folder = nullptr;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) != S_OK) {
        ::CoTaskMemFree(folder);
        return std::nullopt;
    }
    std::filesystem::path path(folder);
    ::CoTaskMemFree(folder);
    return path / L"Tolvaner";
}

bool MakeUserFolder(const std::filesystem::path& folder) {
    // The folder inherits the access rights of the user's profile.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace tolvaner::platform
