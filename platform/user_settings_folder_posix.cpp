// The settings folder of an installed program on POSIX: the XDG base
// directory rules, and the marker under the install prefix's share/ (the
// programs' bin/ holds programs only).

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/user_settings_folder.h"

namespace tolvaner::platform {

namespace {

// An unset, empty or relative value gives nothing, so the caller moves on to its next source.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> RunningProgramFile() {
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return file;
}

bool IsInstalledProgram(const std::filesystem::path& programFile) {
    // Two parents up drop the program's name and its folder: /usr/bin/x looks for
    // /usr/share/tolvaner/installed.txt.
    const std::filesystem::path marker =
        programFile.parent_path().parent_path() / "share" / "tolvaner" / kInstalledMarker;
    std::error_code error;
    // With the error argument, a missing marker or a failed lookup gives false instead of an
    // exception.
    return std::filesystem::is_regular_file(marker, error);
}

std::optional<std::filesystem::path> UserSettingsFolder() {
    if (auto config = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return *config / "tolvaner";
    std::optional<std::filesystem::path> home = AbsoluteFromEnvironment("HOME");
    if (!home) {
        // Reached only without an absolute HOME. The record belongs to the C library and a later
        // call may overwrite it, so pw_dir is copied into a path.
        const passwd* account = ::getpwuid(::getuid());
        if (account == nullptr || account->pw_dir == nullptr || account->pw_dir[0] != '/') {
            return std::nullopt;
        }
        home = std::filesystem::path(account->pw_dir);
    }
    return *home / ".config" / "tolvaner";
}

bool MakeUserFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    const std::filesystem::path parent = folder.parent_path();
    // mkdir makes one level only, so parents come first; the recursion stops at an existing folder
    // or at the root, its own parent.
    if (parent != folder && !MakeUserFolder(parent)) return false;
    // EEXIST passes because another process may have made the folder meanwhile; the check below
    // still turns down a plain file of that name.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return std::filesystem::is_directory(folder, error);
}

}  // namespace tolvaner::platform
