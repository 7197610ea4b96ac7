// FileSystem: the Windows path rules, drives and current folders on top of
// the machine's operations in native_fs.h. Nothing here is specific to one
// operating system.

#include "platform/file_system.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/native_fs.h"
#include "platform/windows_path.h"

namespace tolvaner::platform {

namespace {

// The bytes go in as char8_t, which std::filesystem takes as UTF-8 on every platform; a plain char
// string would be read in the native narrow encoding, which on Windows is a code page and would
// garble names outside ASCII.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// Reverse of PathFromUtf8: u8string gives UTF-8 whatever the path's native encoding is, and the
// bytes are copied unchanged into the std::string that the rest of the class works with.
std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// How many elements of `root` begin `path`, when all of them do; -1 otherwise.
int RootDepth(const std::filesystem::path& root, const std::filesystem::path& path) {
    // Whole elements are compared, not characters, so root "/work" gives 2 for "/work/a" ("/" and
    // "work") but -1 for "/workshop".
    auto p = path.begin();
    int depth = 0;
    for (const auto& element : root) {
        if (element.empty()) continue;  // the empty name after a trailing separator
        if (p == path.end() || *p != element) return -1;
        ++p;
        ++depth;
    }
    return depth;
}

// The status of a folder that the system refuses to list, or Ok.
FsStatus FolderStatus(const std::filesystem::path& native) {
    // IsFolder alone decides success. The listing after it is made only to learn from the system
    // why the path failed.
    if (native::IsFolder(native)) return FsStatus::Ok();
    FsStatus status = native::ListFolder(native).status;
    // A listing that succeeds although IsFolder said no must still end as a failure, or the caller
    // would take the path as a folder.
    if (status.ok()) status.error = FsError::NotAFolder;
    return status;
}

// Compares what the two paths lead to, not their spelling, so a link to a folder equals the folder
// itself. An error, such as a path that does not exist, counts as not the same.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

// The names of a folder's entries that `keep` takes, sorted as the lists show them.
template <class Keep>
FsResult<std::vector<std::string>> ListNames(const FileSystem& files, std::string_view folder,
                                             Keep keep) {
    const auto native = files.NativePath(folder);
    if (!native) return {{}, {FsError::InvalidPath}};
    auto listing = native::ListFolder(*native);
    if (!listing) return {{}, listing.status};
    std::vector<std::string> names;
    for (auto& entry : listing.value) {
        // keep must see the entry before its name is moved out, since the wildcard test reads the
        // name.
        if (keep(entry)) names.push_back(std::move(entry.name));
    }
    SortByName(names);
    return {std::move(names), FsStatus::Ok()};
}

}  // namespace

// Puts each drive on its root first, then lets the process's working directory override one of
// them. With C: on /tmp/c, D: on /tmp/d and a working directory of /tmp/d/work, D: becomes current
// with the folder "D:\work" while C: stays on "C:\". FromNativePath can be called this early
// because it needs only drives_.
FileSystem::FileSystem(DriveTable drives) : drives_(std::move(drives)) {
    for (const DriveEntry& entry : drives_.Entries()) {
        currentFolders_.emplace_back(entry.letter, JoinNormal(entry.letter, {}));
    }
    // front() on an empty vector is undefined, so an empty table leaves here, with currentDrive_
    // still 0 and no current folders.
    if (drives_.Entries().empty()) return;
    currentDrive_ = drives_.Entries().front().letter;

    const std::filesystem::path cwd = native::CurrentWorkingDirectory();
    if (cwd.empty()) return;
    if (const auto current = FromNativePath(cwd)) {
        currentDrive_ = (*current)[0];
        for (auto& [letter, folder] : currentFolders_) {
            if (letter == currentDrive_) folder = *current;
        }
    }
}

std::string FileSystem::CurrentFolder(char drive) const {
    const char letter = DriveLetterOf(drive);
    for (const auto& [known, folder] : currentFolders_) {
        if (known == letter) return folder;
    }
    return {};
}

FsStatus FileSystem::SetCurrentDrive(char drive) {
    const DriveEntry* entry = drives_.Find(drive);
    if (entry == nullptr) return {FsError::InvalidPath};
    // The root is listed only for its status. A failure returns before currentDrive_ is touched,
    // so the old drive stays current.
    const FsStatus status = native::ListFolder(entry->root).status;
    if (!status) return status;
    // The table's own letter is stored rather than the argument, so that it compares equal to the
    // letters in currentFolders_.
    currentDrive_ = entry->letter;
    return FsStatus::Ok();
}

// All checks come before the loop, so a refused path leaves the old folder in place. With C:
// current and D: on its root, "D:work" sets D:'s folder to "D:\work", and C: is still the current
// drive.
FsStatus FileSystem::SetCurrentDirectory(std::string_view path) {
    const auto full = FullPath(path);
    if (!full) return {FsError::InvalidPath};
    const auto native = NativePath(*full);
    if (!native) return {FsError::InvalidPath};
    const FsStatus status = FolderStatus(*native);
    if (!status) return status;
    for (auto& [letter, folder] : currentFolders_) {
        if (letter == (*full)[0]) folder = *full;
    }
    return FsStatus::Ok();
}

std::optional<std::string> FileSystem::FullPath(std::string_view path) const {
    auto full = ResolveWindowsPath(path, currentDrive_,
                                   [this](char drive) { return CurrentFolder(drive); });
    // The drive is checked after resolving, when the letter is known even for a path that named
    // none. NativePath relies on this check: it uses the result of Find without testing for null.
    if (!full || drives_.Find((*full)[0]) == nullptr) return std::nullopt;
    return full;
}

std::optional<std::filesystem::path> FileSystem::NativePath(std::string_view path) const {
    const auto full = FullPath(path);
    if (!full) return std::nullopt;
    std::filesystem::path native = drives_.Find((*full)[0])->root;
    // Names are appended one at a time, so the machine's own separator joins them: with C: on "/",
    // "C:\a\b" becomes "/a/b".
    for (const std::string& name : ComponentsOf(*full)) native /= PathFromUtf8(name);
    return native;
}

std::optional<std::string> FileSystem::FromNativePath(const std::filesystem::path& native) const {
    if (!native.is_absolute()) return std::nullopt;
    // Normalizing is by text only: "." and ".." are folded without asking the disk, and links are
    // not followed.
    const std::filesystem::path normal = native.lexically_normal();
    const DriveEntry* best = nullptr;
    int bestDepth = -1;
    for (const DriveEntry& entry : drives_.Entries()) {
        const int depth = RootDepth(entry.root, normal);
        // The deepest root wins, so drives may lie inside one another: with roots "/" and
        // "/data/d", the path "/data/d/x" scores 1 and 3 and goes to the second. Between equal
        // depths the first drive in the table stays.
        if (depth > bestDepth) {
            best = &entry;
            bestDepth = depth;
        }
    }
    if (best == nullptr) return std::nullopt;

    std::vector<std::string> components;
    auto element = normal.begin();
    // bestDepth counts the root's elements, so this steps past them and leaves only the names
    // below the drive's root.
    std::advance(element, bestDepth);
    for (; element != normal.end(); ++element) {
        if (element->empty()) continue;
        components.push_back(Utf8FromPath(*element));
    }
    std::string program = JoinNormal(best->letter, components);
    // A machine name that a Windows path cannot hold has no program path.
    const auto parsed = ParseWindowsPath(program);
    // Parsing the joined text back must give the same names. A POSIX file name with a backslash in
    // it would come back as two components and is turned down here.
    if (!parsed || parsed->components != components) return std::nullopt;
    return program;
}

bool FileSystem::IsFolder(std::string_view path) const {
    const auto native = NativePath(path);
    return native && native::IsFolder(*native);
}

FsStatus FileSystem::CanOpenFolder(std::string_view path) const {
    const auto native = NativePath(path);
    if (!native) return {FsError::InvalidPath};
    // Lists the entries instead of asking IsFolder, because a folder can exist and still refuse to
    // be read.
    return native::ListFolder(*native).status;
}

FsResult<std::vector<std::string>> FileSystem::ListSubfolders(std::string_view folder) const {
    return ListNames(*this, folder, [](const native::DirEntry& entry) { return entry.isFolder; });
}

FsResult<std::vector<std::string>> FileSystem::ListFiles(std::string_view folder,
                                                         std::string_view pattern) const {
    return ListNames(*this, folder, [pattern](const native::DirEntry& entry) {
        return !entry.isFolder && MatchesWildcard(pattern, entry.name);
    });
}

FsStatus FileSystem::MakeDirectory(std::string_view path) {
    const auto native = NativePath(path);
    if (!native) return {FsError::InvalidPath};
    return native::MakeFolder(*native);
}

FsStatus FileSystem::RemoveDirectory(std::string_view path) {
    const auto full = FullPath(path);
    if (!full) return {FsError::InvalidPath};
    // A drive's root is never removed, as on Windows.
    if (ComponentsOf(*full).empty()) return {FsError::AccessDenied};
    const auto native = NativePath(*full);
    if (!native) return {FsError::InvalidPath};
    // Only the current folder of the current drive is the process's real
    // current directory on Windows; the other drives' folders are not locked.
    const auto current = NativePath(CurrentFolder(currentDrive_));
    // Two tests are needed: the text comparison holds even when the disk cannot be asked, and
    // SameFolder catches the current folder reached under another name, such as through a link.
    if (*full == CurrentFolder(currentDrive_) || (current && SameFolder(*native, *current))) {
        return {FsError::InUse};
    }
    return native::RemoveFolder(*native);
}

// Splits the text into folder and pattern before anything is resolved. "C:\a\*.*" gives "C:\a\"
// and "*.*", "C:*.bak" gives "C:" (that drive's current folder) and "*.bak", and a bare "*.bak"
// works in the current folder through ".".
int FileSystem::DeleteMatchingFiles(std::string_view pathWithPattern) {
    std::string_view folder = ".";
    std::string_view pattern = pathWithPattern;
    const auto separator = pathWithPattern.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        // Keep the separator, so that "C:\*.*" names the root and not "C:".
        folder = pathWithPattern.substr(0, separator + 1);
        pattern = pathWithPattern.substr(separator + 1);
    } else if (pathWithPattern.size() >= 2 && pathWithPattern[1] == ':') {
        folder = pathWithPattern.substr(0, 2);
        pattern = pathWithPattern.substr(2);
    }
    const auto native = NativePath(folder);
    if (!native) return 1;
    // "C:\a\" has no pattern and deletes nothing, with no failure counted. The folder is resolved
    // first, so an unknown drive still counts as one.
    if (pattern.empty()) return 0;
    // The list is complete before the first deletion, so removing files cannot disturb the walk
    // over them.
    auto listing = native::ListFolder(*native);
    if (!listing) return 1;

    int failures = 0;
    for (const auto& entry : listing.value) {
        if (entry.isFolder || !MatchesWildcard(pattern, entry.name)) continue;
        // A file that cannot be deleted is counted and the loop goes on to the remaining matches.
        if (!native::DeleteFile(*native / PathFromUtf8(entry.name))) ++failures;
    }
    return failures;
}

bool FileSystem::CanOpenForReading(std::string_view path) const {
    const auto native = NativePath(path);
    return native && native::CanOpenForReading(*native);
}

bool FileSystem::FileExists(std::string_view path) const {
    const auto native = NativePath(path);
    return native && native::FileExists(*native);
}

PathEntry FileSystem::Examine(std::string_view path) const {
    const auto native = NativePath(path);
    // A path that does not resolve looks the same to the caller as one where nothing was found.
    if (!native) return {};
    return native::Examine(*native);
}

FsStatus FileSystem::ReadFile(std::string_view path, std::string& out, std::size_t maxBytes,
                              HeldFile* held) const {
    // Let go before the path is resolved, so that a read failing with InvalidPath does not leave
    // an earlier file in held, which a later replace could take for the file just read.
    if (held != nullptr) held->Release();
    const auto native = NativePath(path);
    if (!native) return {FsError::InvalidPath};
    return native::ReadWholeFile(*native, out, maxBytes, held);
}

FsStatus FileSystem::ReadFile(std::string_view path, std::string& out, MappedSource& mapped,
                              std::size_t maxBytes, HeldFile* held) const {
    // Both holders are emptied before the first possible return, so after InvalidPath neither
    // still refers to an earlier source.
    mapped.Release();
    if (held != nullptr) held->Release();
    const auto native = NativePath(path);
    if (!native) return {FsError::InvalidPath};
    return native::ReadWholeFile(*native, out, maxBytes, held, &mapped);
}

FsStatus FileSystem::ReplaceFile(std::string_view path, const FileContent& content,
                                 const ReplaceRule& rule) {
    const auto full = FullPath(path);
    if (!full) return {FsError::InvalidPath};
    // A root has no name that a new file could take, so it is refused before the machine is asked.
    if (ComponentsOf(*full).empty()) return {FsError::AccessDenied};  // a drive's root
    const auto native = NativePath(*full);
    if (!native) return {FsError::InvalidPath};
    return native::ReplaceFileAtomically(*native, content, rule);
}

}  // namespace tolvaner::platform

namespace tolvaner::platform {

std::optional<FileIdentity> FileSystem::IdentityOf(std::string_view path) const {
    const auto native = NativePath(path);
    if (!native) return std::nullopt;
    return native::IdentityOf(*native);
}

std::vector<std::pair<std::size_t, FsStatus>> FileSystem::FlushToDevice(
    const std::vector<const HeldFile*>& files) const {
    // Works on files already held, so no path is resolved and neither the drives nor the current
    // folders matter.
    return native::FlushToDevice(files);
}

// Takes a machine path rather than a program path, so it needs no drive table and stands outside
// the class.
FsStatus CheckLinksOnTheWay(const std::filesystem::path& nativeFolder) {
    return native::CheckLinksOnTheWay(nativeFolder);
}

}  // namespace tolvaner::platform
