#pragma once
// Where an installed program keeps each user's settings. The Debian package
// and the Windows installer put a marker file beside the program they
// install (kInstalledMarker); a program started from a build folder or an
// unpacked zip has none and keeps its settings in the folder it starts in.
// An installed one keeps them in the user's own folder: $XDG_CONFIG_HOME
// (else ~/.config) /tolvaner on POSIX, %APPDATA%\Tolvaner on Windows. Each
// platform implements this header in its own file
// (user_settings_folder_posix.cpp, user_settings_folder_win.cpp).
//
// Error policy: what the system does not tell comes back as nothing; a folder
// that cannot be made is left to the settings' own save to report.

#include <filesystem>
#include <optional>

namespace tolvaner::platform {

// The marker's name: in <prefix>/share/tolvaner/ beside the program's
// <prefix>/bin/ on POSIX, beside tolvaner.exe on Windows.
inline constexpr const char* kInstalledMarker = "installed.txt";

// The running program's own file, links resolved; nothing when the system
// does not say.
std::optional<std::filesystem::path> RunningProgramFile();

// Whether the program at `programFile` was installed: its marker is there.
bool IsInstalledProgram(const std::filesystem::path& programFile);

// The user's folder for an installed program's settings: on POSIX
// $XDG_CONFIG_HOME/tolvaner when that is an absolute path, else
// $HOME/.config/tolvaner, else the account's home's; on Windows the
// roaming application data folder's Tolvaner. Nothing when neither is known.
std::optional<std::filesystem::path> UserSettingsFolder();

// Makes `folder` and its missing parents, the new ones for the user alone
// (0700 on POSIX, as the XDG base directories ask). True when it is a folder
// afterwards.
bool MakeUserFolder(const std::filesystem::path& folder);

}  // namespace tolvaner::platform
