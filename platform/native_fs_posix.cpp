// The native file system on POSIX: names are bytes, taken as UTF-8.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/native_fs.h"
#include "platform/pending_files.h"
#include "platform/placing_hook.h"
#include "platform/read_limit.h"

namespace tolvaner::platform::native {

namespace {

FsStatus FromErrno(int code) {
    FsError error = FsError::Io;
    switch (code) {
        case 0:
            return FsStatus::Ok();
        case ENOENT:
            error = FsError::NotFound;
            break;
        case ENOTDIR:
            error = FsError::NotAFolder;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            error = FsError::AccessDenied;
            break;
        case EEXIST:
            error = FsError::AlreadyExists;
            break;
        case ENOTEMPTY:
            error = FsError::NotEmpty;
            break;
        case EBUSY:
            error = FsError::Busy;
            break;
        case ETXTBSY:
            error = FsError::InUse;
            break;
        case ELOOP:
            error = FsError::LinkLoop;
            break;
        case ENOSPC:
        case EDQUOT:
            error = FsError::NoSpace;
            break;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            error = FsError::InvalidPath;
            break;
        case EFBIG:
            error = FsError::TooLarge;
            break;
        case ENXIO:  // opening a socket, or a device with nothing behind it
            error = FsError::NotAFile;
            break;
        default:
            break;
    }
    return {error, code};
}

FsStatus LastError() { return FromErrno(errno); }

// Owns an open file descriptor; -1 when none.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives the descriptor away: it is the caller's to close.
    int Release() { return std::exchange(fd_, -1); }
    // Closes now, so that a late write error (NFS, a full device) is seen.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Owns an open directory stream.
class DirStream {
public:
    explicit DirStream(DIR* dir) : dir_(dir) {}
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;
    ~DirStream() {
        if (dir_ != nullptr) ::closedir(dir_);
    }

    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

// Without waiting: opening a named pipe would otherwise wait for a writer
// for ever. A plain file reads as it would without the flag.
int OpenForReading(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// One read(2), begun again when a signal cut it short before anything came:
// the count of bytes read, 0 at the end, -1 on an error (errno tells it).
ssize_t ReadOnce(int fd, char* into, std::size_t room) {
    ssize_t n;
    do {
        n = ::read(fd, into, room);
    } while (n < 0 && errno == EINTR);
    return n;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

FsStatus WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return FsStatus::Ok();
}

constexpr int kMaxLinks = 40;  // as the kernel's own limit

// The kernel's rule for a link in a folder that everyone may write and only
// owners may delete from, as /tmp (fs.protected_symlinks): it is followed
// only by its own owner or by the folder's. The links of a path are read here,
// by the program, where the kernel's rule never sees them; so the rule is
// kept here too, whatever the machine's setting.
FsStatus MayFollowLink(const std::filesystem::path& folder, const struct stat& link) {
    if (link.st_uid == ::geteuid()) return FsStatus::Ok();
    struct stat holder {};
    if (::stat(folder.c_str(), &holder) != 0) return LastError();
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    if ((holder.st_mode & kShared) != kShared || holder.st_uid == link.st_uid) {
        return FsStatus::Ok();
    }
    return {FsError::UntrustedLink};
}

// The folder a path names, every link and ".." resolved as the system
// resolves them: "L/.." is the parent of L's target, not the folder holding
// L. Walked name by name, as realpath does, so that every link on the way
// meets the kernel's rule (MayFollowLink).
FsResult<std::filesystem::path> RealFolder(const std::filesystem::path& folder) {
    std::filesystem::path resolved = folder.is_absolute() ? "/" : CurrentWorkingDirectory();
    if (resolved.empty()) return {{}, LastError()};
    std::vector<std::filesystem::path> ahead;  // the names still to walk, the next one last
    const auto walkAlso = [&ahead](const std::filesystem::path& path) {
        const std::vector<std::filesystem::path> names(path.begin(), path.end());
        ahead.insert(ahead.end(), names.rbegin(), names.rend());
    };
    walkAlso(folder.relative_path());
    int links = 0;
    while (!ahead.empty()) {
        const std::filesystem::path name = std::move(ahead.back());
        ahead.pop_back();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            resolved = resolved.parent_path();  // resolved holds no link: its parent is real
            continue;
        }
        std::filesystem::path next = resolved / name;
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0) return {{}, LastError()};
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMaxLinks) return {{}, FromErrno(ELOOP)};
            if (const FsStatus may = MayFollowLink(resolved, info); !may) return {{}, may};
            std::error_code error;
            const std::filesystem::path target = std::filesystem::read_symlink(next, error);
            if (error) return {{}, FromErrno(error.value())};
            if (target.is_absolute()) resolved = "/";
            walkAlso(target.relative_path());
            continue;
        }
        if (!S_ISDIR(info.st_mode)) return {{}, FromErrno(ENOTDIR)};
        resolved = std::move(next);
    }
    return {std::move(resolved), FsStatus::Ok()};
}

// The file that opening the path reaches: its folder resolved as the system
// does, then a chain of symbolic links followed, each target taken from the
// folder its link lies in. The end need not exist.
FsResult<std::filesystem::path> FollowLinks(std::filesystem::path path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        const auto folder = RealFolder(path.parent_path());
        if (!folder) return folder;
        const std::filesystem::path name = path.filename();
        if (name.empty() || name == "." || name == "..") {
            return {(folder.value / name).lexically_normal(), FsStatus::Ok()};
        }
        std::filesystem::path candidate = folder.value / name;
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {std::move(candidate), FsStatus::Ok()};
        }
        if (const FsStatus may = MayFollowLink(folder.value, info); !may) return {{}, may};
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(candidate, error);
        if (error) return {{}, FromErrno(error.value())};
        path = target.is_absolute() ? target : folder.value / target;
    }
    return {{}, FromErrno(ELOOP)};
}

void SyncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());  // only for durability; a failure changes nothing
}

// Gives the new file what the replaced one had: owner and group, mode, and
// every extended attribute (access control lists are the attribute
// "system.posix_acl_access"). Anything that cannot be kept refuses the
// replace (CannotKeep): a user who may not give a file to its owner must not
// leave it theirs.
FsStatus KeepAttributes(int fd, const std::filesystem::path& old, const struct stat& was) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return LastError();
    if ((now.st_uid != was.st_uid || now.st_gid != was.st_gid) &&
        ::fchown(fd, was.st_uid, was.st_gid) != 0) {
        return {FsError::CannotKeep, errno};
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (::fchmod(fd, was.st_mode & 07777) != 0) return LastError();

    std::string names;
    for (;;) {
        const ssize_t size = ::listxattr(old.c_str(), nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return FsStatus::Ok();  // no attributes on this file system
            return {FsError::CannotKeep, errno};
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(old.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        // ERANGE: the list grew between the two calls; ask again.
        if (errno != ERANGE) return {FsError::CannotKeep, errno};
    }
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.c_str() + at;
        at += std::strlen(name) + 1;
        const ssize_t size = ::getxattr(old.c_str(), name, nullptr, 0);
        if (size < 0) return {FsError::CannotKeep, errno};
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(old.c_str(), name, value.data(), value.size());
        if (got < 0) return {FsError::CannotKeep, errno};
        if (::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return {FsError::CannotKeep, errno};
        }
    }
    return FsStatus::Ok();
}

FileIdentity IdentityOfStat(const struct stat& info) {
    return {static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino)};
}

FileState StateOfStat(const struct stat& info) {
    return {static_cast<unsigned long long>(info.st_size),
            static_cast<long long>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

// Whether what stat found is the held file, unchanged since it was read.
bool IsAsRead(const struct stat& info, const HeldFile& read) {
    return IdentityOfStat(info) == read.Identity() && StateOfStat(info) == read.State();
}

// What the name in the folder is itself (a link not followed): the entry a
// rename over the name would replace. Nothing when there is none.
std::optional<FileIdentity> IdentityAt(int folder, const char* name) {
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return IdentityOfStat(info);
}

// renameat2 with RENAME_NOREPLACE: the name is taken only where it is free.
int RenameNoReplace(int folder, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
#else
    errno = EINVAL;
    return -1;
#endif
}

// The file the new content is written to before it takes the destination's
// place, in the destination's folder (open as `folder`): unnamed where the
// file system allows (O_TMPFILE), so that nothing is left behind whatever
// ends the program, else a named file beside the destination that a signal
// handler removes (signals.h). `folderPath` names the folder for that
// handler only; every operation goes through the open folder.
class TemporaryFile {
public:
    FsStatus Open(int folder, const std::filesystem::path& folderPath, mode_t mode) {
        folder_ = folder;
        folderPath_ = folderPath;
#ifdef O_TMPFILE
        // The unnamed file is named later through /proc (linkat).
        static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
        if (procMounted) {
            fd_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd_ >= 0) return FsStatus::Ok();
        } else {
            errno = EOPNOTSUPP;
        }
        // Any other failure (no right, no space) would be the named file's too.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            return LastError();
        }
#endif
        for (int attempt = 0; attempt < 100; ++attempt) {
            NameBeside();
            fd_ = ::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) return FsStatus::Ok();
            if (errno != EEXIST && errno != EINTR) break;
        }
        const FsStatus failed = LastError();
        Forget();
        return failed;
    }

    int fd() const { return fd_; }

    // Gives the written file its name beside the destination (an unnamed one
    // is linked in under a fresh name) and closes it, so that a late write
    // error is seen; with `written`, a descriptor of it stays held there.
    FsStatus Name(HeldFile* written) {
        if (name_.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            bool linked = false;
            for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
                NameBeside();
                linked = ::linkat(AT_FDCWD, self.c_str(), folder_, name_.c_str(),
                                  AT_SYMLINK_FOLLOW) == 0;
                if (!linked && errno != EEXIST) break;
            }
            if (!linked) {
                // The name is not ours: it must not be removed.
                const FsStatus failed = LastError();
                Forget();
                return failed;
            }
        }
        struct stat info {};
        if (written != nullptr) {
            if (::fstat(fd_, &info) != 0) return LastError();
            Descriptor kept(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
            if (!kept.valid()) return LastError();
            const int closed = ::close(std::exchange(fd_, -1));
            if (closed != 0) return LastError();
            written->Hold(kept.Release(), HeldFile::kNone, {}, IdentityOfStat(info));
            return FsStatus::Ok();
        }
        const int closed = ::close(std::exchange(fd_, -1));
        if (closed != 0) return LastError();
        return FsStatus::Ok();
    }

    // Puts the named file in place as `name`: over what is there, or only
    // where the name is free (AlreadyExists, and nothing changes).
    FsStatus Place(const char* name, bool replaceExisting) {
        if (replaceExisting) {
            if (::renameat(folder_, name_.c_str(), folder_, name) != 0) return LastError();
        } else if (RenameNoReplace(folder_, name_.c_str(), name) != 0) {
            // A file system without RENAME_NOREPLACE: a second link is made
            // only where the name is free, then the temporary name goes.
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return LastError();
            if (::linkat(folder_, name_.c_str(), folder_, name, 0) == 0) {
                ::unlinkat(folder_, name_.c_str(), 0);
            } else if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS) {
                // Nor links (a network share): the free name is claimed by an
                // empty file made only where there is none, then replaced.
                Descriptor claimed(
                    ::openat(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
                if (!claimed.valid()) return LastError();
                claimed.Close();
                if (::renameat(folder_, name_.c_str(), folder_, name) != 0) {
                    const FsStatus failed = LastError();
                    ::unlinkat(folder_, name, 0);
                    return failed;
                }
            } else {
                return LastError();
            }
        }
        name_.clear();
        pending_.reset();
        return FsStatus::Ok();
    }

    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }

private:
    // A name that no other writer of this process or another one picks at the
    // same time, registered before the file can exist under it.
    void NameBeside() {
        static std::atomic<unsigned> counter{0};
        pending_.reset();
        name_ = ".tolvaner-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1)) + ".tmp";
        pending_.emplace(folderPath_ / name_);
    }

    void Forget() {
        name_.clear();
        pending_.reset();
    }

    int fd_ = -1;
    int folder_ = AT_FDCWD;
    std::filesystem::path folderPath_;
    std::string name_;  // in the folder; empty while unnamed or once placed
    std::optional<PendingFile> pending_;
};

// Keeps the file just read open in `held`, with the folder it lies in and its
// name there (links followed as the open followed them), so that a replace
// can tell that the name still leads to it. A name that led elsewhere by the
// time the folder was opened leaves no folder held: that file is not replaced.
void HoldSource(const std::filesystem::path& path, Descriptor& file, const struct stat& info,
                HeldFile& held) {
    const FileIdentity identity = IdentityOfStat(info);
    HeldFile::Handle folder = HeldFile::kNone;
    std::filesystem::path name;
    if (const auto followed = FollowLinks(path)) {
        Descriptor dir(
            ::open(followed.value.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        name = followed.value.filename();
        if (dir.valid() && IdentityAt(dir.get(), name.c_str()) == identity) folder = dir.Release();
    }
    held.Hold(file.Release(), folder, std::move(name), identity, StateOfStat(info));
}

}  // namespace

FsResult<std::vector<DirEntry>> ListFolder(const std::filesystem::path& folder) {
    DirStream dir(::opendir(folder.c_str()));
    if (dir.get() == nullptr) return {{}, LastError()};
    std::vector<DirEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) return {{}, LastError()};
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        entries.push_back({name, isFolder});
    }
    return {std::move(entries), FsStatus::Ok()};
}

bool IsFolder(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FsStatus MakeFolder(const std::filesystem::path& path) {
    if (::mkdir(path.c_str(), 0777) != 0) return LastError();
    return FsStatus::Ok();
}

FsStatus RemoveFolder(const std::filesystem::path& path) {
    if (::rmdir(path.c_str()) != 0) {
        // POSIX allows EEXIST for a folder that still holds entries.
        if (errno == EEXIST) return {FsError::NotEmpty, errno};
        return LastError();
    }
    return FsStatus::Ok();
}

FsStatus DeleteFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return LastError();
    if (S_ISDIR(info.st_mode)) return {FsError::AccessDenied, EISDIR};
    if (::unlink(path.c_str()) != 0) return LastError();
    return FsStatus::Ok();
}

bool FileExists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool CanOpenForReading(const std::filesystem::path& path) {
    Descriptor fd(OpenForReading(path));
    if (!fd.valid()) return false;
    struct stat info {};
    // A folder opens on POSIX, but is no file the program can read.
    return ::fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

FsStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes,
                       HeldFile* held) {
    const auto fail = [&out](FsStatus status) {
        out.clear();
        // Memory that could not be had: what the string holds goes back too.
        if (status.error == FsError::NoMemory) std::string().swap(out);
        return status;
    };
    // A link the kernel's rule would not follow is not read either, also where
    // the machine's setting lets the open below follow it.
    if (const auto followed = FollowLinks(path);
        !followed && followed.status.error == FsError::UntrustedLink) {
        return fail(followed.status);
    }
    Descriptor fd(OpenForReading(path));
    if (!fd.valid()) return fail(LastError());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(LastError());
    if (S_ISDIR(info.st_mode)) return fail({FsError::IsAFolder, EISDIR});
    // A device, a named pipe or a socket holds no file's bytes: what it gives
    // depends on a writer or has no end (/dev/zero).
    if (!S_ISREG(info.st_mode)) return fail({FsError::NotAFile});

    maxBytes = ReadLimit(maxBytes);
    const auto expected = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    if (expected > maxBytes) return fail({FsError::TooLarge});
    // One read for the size the system gave; the loop copes with a file that
    // changes meanwhile and with files whose size is not known beforehand.
    // The old content is overwritten, not cleared first: only bytes beyond
    // its size are zeroed by the resize.
    if (const FsError resized = TryResize(out, expected); resized != FsError::None) {
        return fail({resized});
    }
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() >= maxBytes) {
                char extra;
                const ssize_t more = ReadOnce(fd.get(), &extra, 1);
                if (more < 0) return fail(LastError());
                if (more > 0) return fail({FsError::TooLarge});
                break;
            }
            // All that was expected is in. A small read tells whether the file
            // ends there, before the string grows (and zeroes its new bytes)
            // for a file that grew meanwhile or gave no size.
            char probe[4096];
            const std::size_t room = std::min(sizeof probe, maxBytes - got);
            const ssize_t more = ReadOnce(fd.get(), probe, room);
            if (more < 0) return fail(LastError());
            if (more == 0) break;
            const auto probed = static_cast<std::size_t>(more);
            const std::size_t grown = out.size() < 4096 ? 4096 : out.size() * 2;
            if (const FsError resized =
                    TryResize(out, std::min(std::max(grown, got + probed), maxBytes));
                resized != FsError::None) {
                return fail({resized});
            }
            std::memcpy(out.data() + got, probe, probed);
            got += probed;
            continue;
        }
        const ssize_t n = ReadOnce(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) return fail(LastError());
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    // A file that another program is still writing (a copy under way) gives
    // only what was there: its size or times differ from before the read.
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0) return fail(LastError());
    if (after.st_size != info.st_size || !SameTime(after.st_mtim, info.st_mtim) ||
        !SameTime(after.st_ctim, info.st_ctim)) {
        return fail({FsError::Changed});
    }
    if (held != nullptr) HoldSource(path, fd, info, *held);
    return FsStatus::Ok();
}

FsStatus ReplaceFileAtomically(const std::filesystem::path& path, const FileContent& content,
                               const ReplaceRule& rule) {
    // The file that reading the path opens is the one replaced; a link stays.
    const auto followed = FollowLinks(path);
    if (!followed) return followed.status;
    const std::filesystem::path& destination = followed.value;
    const std::filesystem::path folderPath = destination.parent_path();
    std::string name = destination.filename().string();

    // Every step from here goes through the open folder: the one the file
    // read lay in, when that file is the one to replace.
    Descriptor openedFolder(rule.fileRead != nullptr
                                ? -1
                                : ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    int folder = openedFolder.get();
    if (rule.fileRead != nullptr) {
        const HeldFile& read = *rule.fileRead;
        struct stat now {};
        if (read.Folder() == HeldFile::kNone || ::stat(path.c_str(), &now) != 0 ||
            !IsAsRead(now, read)) {
            return {FsError::NotTheFileRead};
        }
        folder = static_cast<int>(read.Folder());
        name = read.Name().string();
    } else if (!openedFolder.valid()) {
        return LastError();
    }

    struct stat old {};
    const bool replacing = ::fstatat(folder, name.c_str(), &old, 0) == 0;
    if (!replacing && errno != ENOENT) return LastError();
    if (replacing) {
        if (S_ISDIR(old.st_mode)) return {FsError::AccessDenied, EISDIR};
        // A device or a named pipe is no drawing: renaming over it would put a
        // plain file in the place of, say, /dev/null.
        if (!S_ISREG(old.st_mode)) return {FsError::NotAFile};
        if (!rule.replaceExisting) return {FsError::AlreadyExists, EEXIST};
        // The program's own check: root may write anything, but a file that
        // nobody may write is not the program's to replace.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return {FsError::ReadOnly};
    }

    TemporaryFile temporary;
    if (const FsStatus opened =
            temporary.Open(folder, folderPath, replacing ? (old.st_mode & 0777) : 0666);
        !opened) {
        return opened;
    }
    if (replacing) {
        if (const FsStatus kept = KeepAttributes(temporary.fd(), folderPath / name, old); !kept) {
            return kept;
        }
    }
    if (const FsStatus written = content.WriteTo(
            [&](std::string_view piece) { return WriteAll(temporary.fd(), piece); });
        !written)
        return written;
    // A replaced file must not be lost to a crash: its new content is on the
    // device before the old one goes. New files are flushed once at the end
    // of the run (FlushToDevice).
    if (replacing && ::fsync(temporary.fd()) != 0) return LastError();
    HeldFile written;
    if (const FsStatus named = temporary.Name(rule.written != nullptr ? &written : nullptr);
        !named) {
        return named;
    }

    // The last look at the name, just before the new file takes it.
    BeforePlacing(destination);
    const std::optional<FileIdentity> found = IdentityAt(folder, name.c_str());
    if (rule.fileRead != nullptr) {
        struct stat now {};
        if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            !IsAsRead(now, *rule.fileRead)) {
            return {FsError::NotTheFileRead};
        }
    }
    if (found && rule.mayReplace && !rule.mayReplace(*found)) return {FsError::Refused};
    if (const FsStatus placed = temporary.Place(name.c_str(), rule.replaceExisting); !placed) {
        return placed;
    }
    if (replacing) SyncFolder(folderPath);
    if (rule.written != nullptr) *rule.written = std::move(written);
    return FsStatus::Ok();
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return IdentityOfStat(info);
}

std::vector<std::pair<std::size_t, FsStatus>> FlushToDevice(
    const std::vector<const HeldFile*>& files) {
    std::vector<std::pair<std::size_t, FsStatus>> failed;
    std::vector<std::pair<unsigned long long, FsStatus>> flushed;  // per file system, as met
    for (std::size_t i = 0; i < files.size(); ++i) {
        const HeldFile& file = *files[i];
        if (file.File() == HeldFile::kNone) continue;  // nothing of it is held: nothing to flush
        const unsigned long long device = file.Identity().device;
        auto done = std::find_if(flushed.begin(), flushed.end(),
                                 [&](const auto& entry) { return entry.first == device; });
        if (done == flushed.end()) {
            FsStatus status = FsStatus::Ok();
#ifdef __linux__
            // One call puts every file and folder entry of the file system on its device.
            if (::syncfs(static_cast<int>(file.File())) != 0) status = LastError();
#else
            if (::fsync(static_cast<int>(file.File())) != 0) status = LastError();
            ::sync();
#endif
            flushed.emplace_back(device, status);
            done = std::prev(flushed.end());
        }
        if (!done->second.ok()) failed.emplace_back(i, done->second);
    }
    return failed;
}

FsStatus CheckLinksOnTheWay(const std::filesystem::path& folder) {
    const auto real = RealFolder(folder);
    return real.status.error == FsError::UntrustedLink ? real.status : FsStatus::Ok();
}

std::string SystemErrorText(int systemCode) { return std::strerror(systemCode); }

std::size_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

std::filesystem::path CurrentWorkingDirectory() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) return {};
    return cwd;
}

}  // namespace tolvaner::platform::native

namespace tolvaner::platform {

void HeldFile::Release() {
    for (Handle* handle : {&file_, &folder_}) {
        if (*handle != kNone) ::close(static_cast<int>(std::exchange(*handle, kNone)));
    }
    name_.clear();
    known_ = false;
}

}  // namespace tolvaner::platform
