#pragma once
// The machine's side of the file system: the few operations on native paths
// that differ between POSIX and Windows. FileSystem does the Windows path
// rules, the drives and the current folders on top of these; each platform
// implements this header in its own file (native_fs_posix.cpp,
// native_fs_win.cpp). Error policy: see fs_status.h.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs_status.h"

namespace tolvaner::platform::native {

struct DirEntry {
    std::string name;  // UTF-8
    bool isFolder;     // a folder, or a link to one
};

// Every entry of a folder but "." and "..", in the order the system gives.
FsResult<std::vector<DirEntry>> ListFolder(const std::filesystem::path& folder);
bool IsFolder(const std::filesystem::path& path);
FsStatus MakeFolder(const std::filesystem::path& path);
FsStatus RemoveFolder(const std::filesystem::path& path);
// Deletes a regular file; a link is removed itself, never what it points to.
FsStatus DeleteFile(const std::filesystem::path& path);
bool CanOpenForReading(const std::filesystem::path& path);
FsStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes);
// The atomic replace described at FileSystem::ReplaceFile.
FsStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content);
// The process's working directory.
std::filesystem::path CurrentWorkingDirectory();

}  // namespace tolvaner::platform::native
