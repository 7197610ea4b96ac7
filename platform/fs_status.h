#pragma once
// Error policy of the platform layer: nothing throws. Every operation that can
// fail returns an FsStatus (or an FsResult carrying a value), with the reason
// as an FsError and the system's own error number where there is one.

#include <optional>
#include <string>
#include <utility>

namespace tolvaner::platform {

enum class FsError {
    None,
    InvalidPath,  // empty, malformed, or on a drive the table does not have
    NotFound,     // no such file or folder
    NotAFolder,
    AccessDenied,  // no right to read or write
    ReadOnly,      // the destination file is read-only and is not replaced
    AlreadyExists,
    NotEmpty,
    InUse,           // the folder is the current folder of the current drive
    NoSpace,         // the device is full
    TooLarge,        // more than the caller's limit, or than the machine can hold
    NoMemory,        // the memory to hold the file could not be had
    NotAFile,        // a device, a named pipe or a socket: no drawing to read or replace
    IsAFolder,       // a folder where a file was to be read
    Changed,         // the file's size or times changed while it was read
    CannotKeep,      // the replace could not keep the file's owner, group or attributes
    NotTheFileRead,  // the name no longer leads to the file that was read: not replaced
    Refused,         // the caller's rule refused the file found at the name (ReplaceRule)
    LinkLoop,        // symbolic links in a loop, or more in a row than the system follows
    UntrustedLink,   // another user's link in a folder everyone may write: not followed
    Busy,            // held by the system: a mount point (a bind mount on a file, say)
    Io,              // any other failure of the system
};

struct FsStatus {
    FsError error = FsError::None;
    int systemCode = 0;  // errno on POSIX, GetLastError() on Windows; 0 when none

    bool ok() const { return error == FsError::None; }
    explicit operator bool() const { return ok(); }
    static FsStatus Ok() { return {}; }
};

template <class T>
struct FsResult {
    T value{};
    FsStatus status;

    bool ok() const { return status.ok(); }
    explicit operator bool() const { return ok(); }
};

// A short English description, for logs of the tests and the command line.
const char* Describe(FsError error);

// Why an operation failed, for a person: the system's own text where it gave
// an error number (else Describe), then what the user can do about it.
std::string Explain(const FsStatus& status);
// The same for a file that was to be read: the advice is a reader's.
std::string ExplainRead(const FsStatus& status);

// One file as the system knows it, whatever name or link leads to it: equal
// identities are the same file (on a file system that folds case, "A.DXF"
// and "a.dxf" too).
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What one look at a path finds, links followed: whether something that is no
// folder is there (a file, readable by this user or not: FileExists), and the
// identity of whatever is there, a folder's too (IdentityOf). Nothing found:
// neither.
struct PathEntry {
    bool exists = false;
    std::optional<FileIdentity> identity;
};

}  // namespace tolvaner::platform
