// The machine's file system on Windows: the wide-character Win32 API
// throughout, so that no path or name passes through the ANSI code page.
// Paths arrive as std::filesystem::path, whose native form here is UTF-16.

#include "platform/folder_memo.h"
#include "platform/native_fs.h"

#include "platform/win32_api_win.h"
// windows.h renames DeleteFile to DeleteFileW; ours is native::DeleteFile.
#undef DeleteFile

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/pending_files.h"
#include "platform/placing_hook.h"
#include "platform/read_limit.h"
#include "platform/wide_text_win.h"

namespace tolvaner::platform::native {

namespace {

FsError ErrorOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return FsError::NotFound;
        case ERROR_DIRECTORY:
            return FsError::NotAFolder;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FsError::AccessDenied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FsError::AlreadyExists;
        case ERROR_DIR_NOT_EMPTY:
            return FsError::NotEmpty;
        // Another program holds the file or folder open without sharing it.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FsError::InUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FsError::NoSpace;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return FsError::InvalidPath;
        case ERROR_FILE_TOO_LARGE:
            return FsError::TooLarge;
        case ERROR_CANT_RESOLVE_FILENAME:  // a chain of reparse points too long, or a loop
            return FsError::LinkLoop;
        default:
            return FsError::Io;
    }
}

FsStatus Failure(DWORD code) { return {ErrorOf(code), static_cast<int>(code)}; }
FsStatus LastFailure() { return Failure(GetLastError()); }

// Owns one open file handle, closed when it goes; INVALID_HANDLE_VALUE when
// the open failed. Move-only.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(FileHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle& operator=(FileHandle&&) = delete;
    ~FileHandle() { Close(); }

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes now; false when the system reports a failure (of a late write).
    bool Close() {
        if (!IsOpen()) return true;
        return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE;
    }

private:
    HANDLE handle_;
};

// Owns one directory search of FindFirstFileExW. Move-only.
class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

DWORD AttributesOf(const std::filesystem::path& path) { return GetFileAttributesW(path.c_str()); }

bool HasFolderAttribute(DWORD attributes) {
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An existing entry that is not a folder: the system's own error for this
// varies (ERROR_DIRECTORY, ERROR_PATH_NOT_FOUND under wine), so ask.
bool IsNonFolder(const std::filesystem::path& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Opens an existing file (not a folder) for reading, sharing it as the C
// runtime's fopen does.
FileHandle OpenForReading(const std::filesystem::path& path) {
    if (HasFolderAttribute(AttributesOf(path))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FileHandle(INVALID_HANDLE_VALUE);
    }
    return FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// What a read compares before and after: the size, the last write and the
// last change of the file's metadata.
struct FileStamp {
    std::uint64_t size = 0;
    LONGLONG written = 0;
    LONGLONG changed = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> StampOf(HANDLE file) {
    LARGE_INTEGER size;
    FILE_BASIC_INFO basic;
    if (!GetFileSizeEx(file, &size) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
        return std::nullopt;
    }
    return FileStamp{static_cast<std::uint64_t>(size.QuadPart > 0 ? size.QuadPart : 0),
                     basic.LastWriteTime.QuadPart, basic.ChangeTime.QuadPart};
}

DWORD ChunkOf(std::size_t remaining) {
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    return static_cast<DWORD>(remaining < kChunk ? remaining : kChunk);
}

FsStatus WriteAll(HANDLE file, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, ChunkOf(content.size() - done), &written,
                       nullptr)) {
            return LastFailure();
        }
        done += written;
    }
    return FsStatus::Ok();
}

struct TemporaryFile {
    std::filesystem::path path;
    FileHandle file;
    FsStatus status;
};

// A temporary file beside the destination, so that the final rename stays on
// one volume, under a name that no other writer of this process or another
// one picks at the same time. Created new, never over an existing entry, and
// registered in `pending` before it exists, so that the console handler
// removes it if the program is ended meanwhile (signals.h).
TemporaryFile CreateTemporaryBeside(const std::filesystem::path& destination,
                                    std::optional<PendingFile>& pending) {
    static std::atomic<unsigned> counter{0};
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && code == ERROR_FILE_EXISTS; ++attempt) {
        const std::wstring name = L".tolvaner-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(counter.fetch_add(1)) + L".tmp";
        std::filesystem::path temporary = destination.parent_path() / name;
        pending.reset();
        pending.emplace(temporary);
        // Shared for deleting, so that the console handler can take the name away.
        HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return {std::move(temporary), FileHandle(handle), FsStatus::Ok()};
        }
        code = GetLastError();
        if (code == ERROR_ALREADY_EXISTS) code = ERROR_FILE_EXISTS;
    }
    pending.reset();
    return {{}, FileHandle(INVALID_HANDLE_VALUE), Failure(code)};
}

// Puts the written temporary file in the destination's place. An existing
// destination goes through ReplaceFileW, which keeps its attributes and access
// rights; its old content is moved to a backup name meanwhile, so that every
// failure can leave it where it was. A new one is a plain rename.
// Without `replaceExisting` the move fails when the name is taken
// (AlreadyExists), however short ago that happened.
FsStatus MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& path,
                       bool replacing, bool replaceExisting) {
    if (!replacing || !replaceExisting) {
        const DWORD flags =
            MOVEFILE_WRITE_THROUGH | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
        if (MoveFileExW(temporary.c_str(), path.c_str(), flags)) return FsStatus::Ok();
        return LastFailure();
    }
    const std::filesystem::path backup = temporary.native() + L".old";
    if (ReplaceFileW(path.c_str(), temporary.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        DeleteFileW(backup.c_str());
        return FsStatus::Ok();
    }
    const DWORD code = GetLastError();
    // Only here has the old file left its name (for the backup's): it goes back.
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        MoveFileExW(backup.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    return Failure(code);
}

std::optional<FileIdentity> IdentityOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

struct IdentityAndState {
    FileIdentity identity;
    FileState state;
};

std::optional<IdentityAndState> IdentityAndStateOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    const auto high = [](DWORD h, DWORD l) {
        return (static_cast<unsigned long long>(h) << 32) | l;
    };
    return IdentityAndState{
        {info.dwVolumeSerialNumber, high(info.nFileIndexHigh, info.nFileIndexLow)},
        {high(info.nFileSizeHigh, info.nFileSizeLow),
         static_cast<long long>(
             high(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100)}};
}

// Whether the path leads to the held file, unchanged since it was read.
bool IsAsRead(const std::filesystem::path& path, const HeldFile& read) {
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.IsOpen()) return false;
    const auto now = IdentityAndStateOf(file.Get());
    return now && now->identity == read.Identity() && now->state == read.State();
}

// The entry at the path itself, a link or junction not followed: what a
// rename over the path would replace.
std::optional<FileIdentity> IdentityOfEntry(const std::filesystem::path& path) {
    FileHandle file(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) return std::nullopt;
    return IdentityOfHandle(file.Get());
}

}  // namespace

FsResult<std::vector<DirEntry>> ListFolder(const std::filesystem::path& folder) {
    FsResult<std::vector<DirEntry>> result;
    std::wstring pattern = folder.native();
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';

    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find.IsOpen()) {
        const DWORD code = GetLastError();
        // The root of an empty drive has no "." entry, so nothing matches.
        if (code == ERROR_FILE_NOT_FOUND && HasFolderAttribute(AttributesOf(folder))) {
            return result;
        }
        result.status = IsNonFolder(folder) ? FsStatus{FsError::NotAFolder, static_cast<int>(code)}
                                            : Failure(code);
        return result;
    }
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        result.value.push_back(
            {win::Utf8FromWide(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(find.Get(), &data));
    const DWORD code = GetLastError();
    if (code != ERROR_NO_MORE_FILES) {
        result.value.clear();
        result.status = Failure(code);
    }
    return result;
}

bool IsFolder(const std::filesystem::path& path) { return HasFolderAttribute(AttributesOf(path)); }

FsStatus MakeFolder(const std::filesystem::path& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) return FsStatus::Ok();
    return LastFailure();
}

FsStatus RemoveFolder(const std::filesystem::path& path) {
    if (IsNonFolder(path)) return {FsError::NotAFolder, ERROR_DIRECTORY};
    if (RemoveDirectoryW(path.c_str())) return FsStatus::Ok();
    return LastFailure();
}

FsStatus DeleteFile(const std::filesystem::path& path) {
    if (HasFolderAttribute(AttributesOf(path))) return {FsError::AccessDenied, ERROR_ACCESS_DENIED};
    // DeleteFileW removes a symbolic link itself, never its target.
    if (DeleteFileW(path.c_str())) return FsStatus::Ok();
    return LastFailure();
}

bool CanOpenForReading(const std::filesystem::path& path) { return OpenForReading(path).IsOpen(); }

bool FileExists(const std::filesystem::path& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

PathEntry Examine(const std::filesystem::path& path) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == kNoAttributes) return {};
    // The identity needs a handle; a file another program holds shut to
    // others still exists.
    return {(attributes & FILE_ATTRIBUTE_DIRECTORY) == 0, IdentityOf(path)};
}

FsStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes,
                       HeldFile* held, MappedSource* mapped) {
    // Read, never mapped (mapped_source_win.cpp says why).
    if (mapped != nullptr) mapped->Release();
    out.clear();
    const auto fail = [&out](FsStatus status) {
        out.clear();
        // Memory that could not be had: what the string holds goes back too.
        if (status.error == FsError::NoMemory) std::string().swap(out);
        return status;
    };
    if (HasFolderAttribute(AttributesOf(path))) return {FsError::IsAFolder};
    FileHandle file = OpenForReading(path);
    if (!file.IsOpen()) return LastFailure();
    // A device ("NUL", "COM1"), a pipe or a console holds no file's bytes.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) return {FsError::NotAFile};
    const auto before = StampOf(file.Get());
    if (!before) return LastFailure();
    const auto readSome = [&file](char* into, std::size_t room) -> FsResult<std::size_t> {
        DWORD read = 0;
        if (!ReadFile(file.Get(), into, ChunkOf(room), &read, nullptr)) return {0, LastFailure()};
        return {read, FsStatus::Ok()};
    };
    if (const FsStatus read = ReadToEnd(before->size, maxBytes, readSome, out); !read) {
        return fail(read);
    }
    // A file that another program is still writing (a copy under way) gives
    // only what was there: its size or times differ from before the read.
    const auto after = StampOf(file.Get());
    if (!after) return fail(LastFailure());
    if (!(*after == *before)) return fail({FsError::Changed});
    // Known by its identity only: a handle held open would keep the file
    // from being replaced by its own result.
    if (held != nullptr) {
        if (const auto known = IdentityAndStateOf(file.Get())) {
            held->Hold(HeldFile::kNone, HeldFile::kNone, path.filename(), known->identity,
                       known->state);
        }
    }
    return FsStatus::Ok();
}

FsStatus ReplaceFileAtomically(const std::filesystem::path& path, const FileContent& content,
                               const ReplaceRule& rule) {
    const DWORD attributes = AttributesOf(path);
    const bool replacing = attributes != kNoAttributes;
    if (HasFolderAttribute(attributes)) return {FsError::AccessDenied, ERROR_ACCESS_DENIED};
    if (replacing && !rule.replaceExisting) return {FsError::AlreadyExists, ERROR_FILE_EXISTS};
    // The program's own check: a rename over a read-only file is not refused
    // everywhere (wine allows it), and the program must not do it.
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return {FsError::ReadOnly};
    }
    if (rule.fileRead != nullptr && !IsAsRead(path, *rule.fileRead)) {
        return {FsError::NotTheFileRead};
    }

    std::optional<PendingFile> pending;
    auto [temporary, file, created] = CreateTemporaryBeside(path, pending);
    if (!created) return created;

    FsStatus status =
        content.WriteTo([&](std::string_view piece) { return WriteAll(file.Get(), piece); });
    // Every written file is on the device before it takes its name: a
    // replaced one must not be lost to a crash, and a handle kept open for a
    // flush at the end of the run would hold the file from being moved.
    if (status.ok() && !FlushFileBuffers(file.Get())) status = LastFailure();
    std::optional<FileIdentity> writtenIdentity;
    if (status.ok()) writtenIdentity = IdentityOfHandle(file.Get());
    if (!file.Close() && status.ok()) status = LastFailure();
    if (status.ok()) {
        // The last look at the name, just before the new file takes it.
        BeforePlacing(path);
        if (rule.fileRead != nullptr && !IsAsRead(path, *rule.fileRead)) {
            status = {FsError::NotTheFileRead};
        } else if (const auto found = IdentityOfEntry(path);
                   found && rule.mayReplace && !rule.mayReplace(*found)) {
            status = {FsError::Refused};
        }
    }
    if (status.ok()) status = MoveIntoPlace(temporary, path, replacing, rule.replaceExisting);
    if (!status.ok()) {
        DeleteFileW(temporary.c_str());
        return status;
    }
    if (rule.written != nullptr && writtenIdentity) {
        rule.written->Hold(HeldFile::kNone, HeldFile::kNone, path.filename(), *writtenIdentity);
    }
    return status;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    // Attributes only, so that a file another program holds open is still seen.
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.IsOpen()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::vector<std::pair<std::size_t, FsStatus>> FlushToDevice(const std::vector<const HeldFile*>&) {
    // Each file was flushed, data and entry, before it took its name
    // (ReplaceFileAtomically): nothing is left to put on the device.
    return {};
}

// Windows has no such rule: a link is followed by whoever may reach it.
FsStatus CheckLinksOnTheWay(const std::filesystem::path&) { return FsStatus::Ok(); }

std::string SystemErrorText(int systemCode) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(systemCode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return "system error " + std::to_string(systemCode);
    std::wstring message(text, length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    return win::Utf8FromWide(message);
}

std::size_t PhysicalMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return static_cast<std::size_t>(status.ullTotalPhys);
}

std::filesystem::path CurrentWorkingDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);  // the size needed, with the terminator
    }
}

}  // namespace tolvaner::platform::native

namespace tolvaner::platform {

// Windows resolves a path's links itself as it opens it: nothing to keep.
FolderMemo::FolderMemo() = default;
FolderMemo::~FolderMemo() = default;

void HeldFile::Release() {
    for (Handle* handle : {&file_, &folder_}) {
        if (*handle != kNone) CloseHandle(reinterpret_cast<HANDLE>(std::exchange(*handle, kNone)));
    }
    name_.clear();
    known_ = false;
}

}  // namespace tolvaner::platform
