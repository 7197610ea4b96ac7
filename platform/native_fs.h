#pragma once
// The machine's side of the file system: the few operations on native paths
// that differ between POSIX and Windows. FileSystem does the Windows path
// rules, the drives and the current folders on top of these; each platform
// implements this header in its own file (native_fs_posix.cpp,
// native_fs_win.cpp). Error policy: see fs_status.h.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_content.h"
#include "platform/fs_status.h"
#include "platform/held_file.h"
#include "platform/mapped_source.h"
#include "platform/replace_rule.h"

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
// Something that is no folder is there, links followed, readable or not.
bool FileExists(const std::filesystem::path& path);
// FileExists and IdentityOf from one look at the path (POSIX: one stat).
PathEntry Examine(const std::filesystem::path& path);
// Refuses what is no regular file (NotAFile; a folder: AccessDenied) before
// reading, and a file larger than maxBytes or than the machine can hold
// (TooLarge). With `held`, the file read stays known there (see HeldFile).
// With `mapped`, a regular file of at least kMapFromBytes is mapped there
// instead (POSIX; `out` is then left as it was), to be checked with
// MappedSource::StillAsRead once its bytes have been used; else `mapped`
// holds nothing after.
FsStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes,
                       HeldFile* held = nullptr, MappedSource* mapped = nullptr);
// The atomic replace described at FileSystem::ReplaceFile.
FsStatus ReplaceFileAtomically(const std::filesystem::path& path, const FileContent& content,
                               const ReplaceRule& rule);
// The file a path leads to, links followed; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);
// Puts what was written to these held files on the device: one flush of
// each file system they lie on, through the descriptor held (Linux); on
// Windows each file was flushed before it took its name. The files that
// could not be flushed come back, by their index, with the reason.
std::vector<std::pair<std::size_t, FsStatus>> FlushToDevice(
    const std::vector<const HeldFile*>& files);
// The system's own text for one of its error numbers, in UTF-8.
std::string SystemErrorText(int systemCode);
// The process's working directory.
std::filesystem::path CurrentWorkingDirectory();

// UntrustedLink when a link on the way to the folder is one the system's rule
// for shared sticky folders does not let the running user follow (POSIX).
FsStatus CheckLinksOnTheWay(const std::filesystem::path& folder);

}  // namespace tolvaner::platform::native
