#pragma once
// The file system as the program sees it: Windows paths (UTF-8 text) on the
// drives of a DriveTable, one current drive and one current folder per drive.
// The object keeps the current drive and folders itself and never changes the
// process's working directory, so that several can live side by side in tests.
//
// Paths may be absolute ("C:\a"), relative to a drive's current folder ("C:a",
// "a\b", "C:"), or rooted on the current drive ("\a"). Every operation
// resolves its path first; one that does not resolve fails with InvalidPath.
// Error policy: see fs_status.h; nothing throws.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_table.h"
#include "platform/file_content.h"
#include "platform/fs_status.h"
#include "platform/held_file.h"
#include "platform/mapped_source.h"
#include "platform/replace_rule.h"

namespace tolvaner::platform {

class FileSystem {
public:
    // The current drive and folder come from the process's working directory
    // when it lies on a drive of the table; otherwise the first drive's root
    // is current. Every other drive starts on its root.
    explicit FileSystem(DriveTable drives);

    // --- drives and current folders ---
    const DriveTable& Drives() const { return drives_; }
    char CurrentDrive() const { return currentDrive_; }
    // The current folder of a drive in normal form ("D:\work"); empty for an
    // unknown drive.
    std::string CurrentFolder(char drive) const;
    // Makes a drive current. Fails when the table has no such drive or its
    // root cannot be read (a removable drive with no medium).
    FsStatus SetCurrentDrive(char drive);
    // Makes an existing folder the current folder of its own drive; the
    // current drive stays as it is (as Windows' chdir does).
    FsStatus SetCurrentDirectory(std::string_view path);

    // --- paths ---
    // The absolute normal-form path, or nothing for a malformed path or an
    // unknown drive.
    std::optional<std::string> FullPath(std::string_view path) const;
    // The machine's path for a program path.
    std::optional<std::filesystem::path> NativePath(std::string_view path) const;
    // The program path for a machine path that lies on one of the drives.
    std::optional<std::string> FromNativePath(const std::filesystem::path& native) const;

    // --- folders ---
    bool IsFolder(std::string_view path) const;
    // A folder that exists and whose entries can be read.
    FsStatus CanOpenFolder(std::string_view path) const;
    // Names (no folder part) of the subfolders, sorted by NameLess.
    FsResult<std::vector<std::string>> ListSubfolders(std::string_view folder) const;
    // Names of the files (not folders) that match the wildcard, sorted by
    // NameLess. The folder is read once.
    FsResult<std::vector<std::string>> ListFiles(std::string_view folder,
                                                 std::string_view pattern) const;
    FsStatus MakeDirectory(std::string_view path);
    // Fails with NotEmpty when the folder holds entries, and with InUse when
    // it is the current folder of the current drive (Windows refuses to
    // remove the process's current directory).
    FsStatus RemoveDirectory(std::string_view path);
    // Deletes every file (not folder, never through a link out of the folder)
    // that "folder\pattern" matches, such as "C:\a\*.*". Returns how many
    // could not be deleted (a folder that cannot be read counts as one); the
    // caller decides whether that matters.
    int DeleteMatchingFiles(std::string_view pathWithPattern);

    // --- files ---
    // The file can be opened for reading.
    bool CanOpenForReading(std::string_view path) const;
    // The existence test of the program: something that is no folder is at
    // the path (links followed), whether this user may read it or not.
    bool FileExists(std::string_view path) const;
    // FileExists and IdentityOf answered by one look at the path, for a
    // caller that asks both of the same name at the same moment.
    PathEntry Examine(std::string_view path) const;
    // The whole file in one read where it fits. Fails with TooLarge past
    // maxBytes or past what the machine can hold, and with NotAFile for a
    // device, a named pipe or a socket, before reading. The content goes into
    // `out`, reusing its capacity. With `held`, the file read stays known
    // there, for a replace of that file (ReplaceRule::fileRead).
    FsStatus ReadFile(std::string_view path, std::string& out,
                      std::size_t maxBytes = static_cast<std::size_t>(-1),
                      HeldFile* held = nullptr) const;
    // The same for a source to walk once: a regular file of at least
    // kMapFromBytes is mapped into `mapped` instead of read (POSIX), `out`
    // then left as it was; whoever uses the bytes asks
    // MappedSource::StillAsRead after, as the read itself asks before it
    // returns. Otherwise `mapped` holds nothing after.
    FsStatus ReadFile(std::string_view path, std::string& out, MappedSource& mapped,
                      std::size_t maxBytes, HeldFile* held) const;
    // Replaces (or creates) the file with `content` atomically: a temporary
    // file in the same folder is written, flushed (to the device when a file
    // is replaced), and renamed over the destination. A replaced file keeps
    // its mode, owner, group, access control lists and extended attributes
    // (on Windows, ReplaceFileW keeps its attributes and access rights);
    // where they cannot all be kept, the file is not replaced (CannotKeep).
    // A read-only destination is refused (ReadOnly), and so is what is no
    // regular file (NotAFile). Links are followed as opening the path
    // follows them: the file replaced is the file that reading it reads, and
    // the link stays. What may be at the name when the new file takes it is
    // the rule's (ReplaceRule: never replace, only the file read, the
    // caller's refusal). On any failure the destination is as it was and no
    // temporary file remains.
    FsStatus ReplaceFile(std::string_view path, const FileContent& content,
                         const ReplaceRule& rule = {});
    FsStatus ReplaceFile(std::string_view path, std::string_view content,
                         const ReplaceRule& rule = {}) {
        return ReplaceFile(path, WholeContent(content), rule);
    }

    // The file a path leads to (links followed); nothing when there is none.
    std::optional<FileIdentity> IdentityOf(std::string_view path) const;
    // Puts the written files on the device through what is held of them (see
    // native::FlushToDevice), never opening a name: the files that failed,
    // by their index, with the reason.
    std::vector<std::pair<std::size_t, FsStatus>> FlushToDevice(
        const std::vector<const HeldFile*>& files) const;

private:
    DriveTable drives_;
    char currentDrive_ = 0;
    std::vector<std::pair<char, std::string>> currentFolders_;  // per drive, normal form
};

// For the command line's native paths: UntrustedLink when a link on the way to
// the native folder is another user's in a folder everyone may write, which
// the program does not follow (native_fs_posix.cpp); Ok otherwise.
FsStatus CheckLinksOnTheWay(const std::filesystem::path& nativeFolder);

}  // namespace tolvaner::platform
