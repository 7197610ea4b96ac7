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
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/folder_memo.h"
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
// for ever. A plain file reads as it would without the flag. `flags` adds to
// them (O_NOFOLLOW).
int OpenForReading(const std::filesystem::path& path, int flags = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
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
FsResult<std::filesystem::path> WalkToRealFolder(const std::filesystem::path& folder) {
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

// The folders resolved while a FolderMemo lives on this thread, by their
// absolute paths as given, and the real folders opened (O_PATH) for the
// replaces, by their real paths: held until the last memo ends.
struct ResolvedFolders {
    int memos = 0;
    std::unordered_map<std::string, std::filesystem::path> byPath;
    std::unordered_map<std::string, int> opened;

    void Forget() {
        byPath.clear();
        for (const auto& entry : opened) ::close(entry.second);
        opened.clear();
    }
};
thread_local ResolvedFolders resolvedFolders;

// A run that writes into more folders than this opens the others for each
// file, so that descriptors stay for the files themselves.
constexpr std::size_t kMaxOpenedFolders = 64;

FsResult<std::filesystem::path> RealFolder(const std::filesystem::path& folder) {
    ResolvedFolders& memo = resolvedFolders;
    if (memo.memos == 0 || !folder.is_absolute()) return WalkToRealFolder(folder);
    if (const auto found = memo.byPath.find(folder.native()); found != memo.byPath.end()) {
        return {found->second, FsStatus::Ok()};
    }
    auto walked = WalkToRealFolder(folder);
    if (walked) memo.byPath.emplace(folder.native(), walked.value);
    return walked;
}

// A folder open for the steps of a replace: one that the memo holds for the
// whole run, or one opened for this use alone and closed with the object.
class OpenFolder {
public:
    OpenFolder() = default;
    OpenFolder(int fd, bool owned) : fd_(fd), owned_(owned) {}
    OpenFolder(OpenFolder&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), owned_(other.owned_) {}
    OpenFolder& operator=(OpenFolder&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
            owned_ = other.owned_;
        }
        return *this;
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder() { Close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool held() const { return fd_ >= 0 && !owned_; }
    // A descriptor of the folder that is the caller's to close: this one
    // when it was opened for this use, else a copy of the memo's.
    int Take() {
        if (owned_) return std::exchange(fd_, -1);
        return fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1;
    }

private:
    void Close() {
        if (owned_ && fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    bool owned_ = false;
};

// A real folder (RealFolder's answer) opened as a place to work in, not to
// read: while a FolderMemo lives, once, and the same descriptor for every
// file after, so that the folder first opened is the one written into.
OpenFolder OpenRealFolder(const std::filesystem::path& real) {
    ResolvedFolders& memo = resolvedFolders;
    if (memo.memos > 0) {
        if (const auto found = memo.opened.find(real.native()); found != memo.opened.end()) {
            return {found->second, false};
        }
    }
    const int fd = ::open(real.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || memo.memos == 0 || memo.opened.size() >= kMaxOpenedFolders) return {fd, true};
    memo.opened.emplace(real.native(), fd);
    return {fd, false};
}

// A folder held open that has been removed since (no name leads to it): the
// memo lets it go and forgets the paths resolved to it, so that the next use
// resolves them again (each link meeting the rule) and opens what they name
// then.
bool LetGoIfRemoved(const OpenFolder& folder, const std::filesystem::path& real) {
    struct stat info {};
    if (!folder.held() || ::fstat(folder.get(), &info) != 0 || info.st_nlink != 0) return false;
    ResolvedFolders& memo = resolvedFolders;
    if (const auto found = memo.opened.find(real.native()); found != memo.opened.end()) {
        ::close(found->second);
        memo.opened.erase(found);
    }
    std::erase_if(memo.byPath, [&real](const auto& entry) { return entry.second == real; });
    return true;
}

// Where opening a path leads: the real folder (open) and the name in it,
// after a chain of symbolic links, each target taken from the folder its link
// lies in; and what that name is now, a link no more (nothing when it is
// free: the end need not exist). One look at each name, through its open
// folder, tells both whether it is a link to follow and what is there.
struct Reached {
    std::filesystem::path folderPath;
    OpenFolder folder;
    std::string name;
    std::optional<struct stat> there;

    std::filesystem::path Path() const { return folderPath / name; }
};

FsResult<Reached> Reach(std::filesystem::path path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        auto real = RealFolder(path.parent_path());
        if (!real) return {{}, real.status};
        const std::filesystem::path name = path.filename();
        // "." and ".." name a folder, which is no file to reach.
        if (name.empty() || name == "." || name == "..") return {{}, FromErrno(EISDIR)};
        OpenFolder folder = OpenRealFolder(real.value);
        if (!folder.valid()) return {{}, LastError()};
        struct stat info {};
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return {{}, LastError()};
            return {{std::move(real.value), std::move(folder), name.string(), std::nullopt},
                    FsStatus::Ok()};
        }
        if (!S_ISLNK(info.st_mode)) {
            return {{std::move(real.value), std::move(folder), name.string(), info},
                    FsStatus::Ok()};
        }
        if (const FsStatus may = MayFollowLink(real.value, info); !may) return {{}, may};
        std::error_code error;
        const std::filesystem::path target =
            std::filesystem::read_symlink(real.value / name, error);
        if (error) return {{}, FromErrno(error.value())};
        path = target.is_absolute() ? target : real.value / target;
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
    // error is seen; with `written`, its identity is kept there, and a
    // descriptor of it too unless `holdOpen` says none is needed.
    FsStatus Name(HeldFile* written, const std::function<bool(const FileIdentity&)>& holdOpen) {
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
            const FileIdentity identity = IdentityOfStat(info);
            if (holdOpen && !holdOpen(identity)) {
                const int closed = ::close(std::exchange(fd_, -1));
                if (closed != 0) return LastError();
                written->Hold(HeldFile::kNone, HeldFile::kNone, {}, identity);
                return FsStatus::Ok();
            }
            Descriptor kept(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
            if (!kept.valid()) return LastError();
            const int closed = ::close(std::exchange(fd_, -1));
            if (closed != 0) return LastError();
            written->Hold(kept.Release(), HeldFile::kNone, {}, identity);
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
    // same time, registered before the file can exist under it. The process
    // never forks, so its id is asked once; a name taken all the same is met
    // by the exclusive create or link, which tries the next one.
    void NameBeside() {
        static std::atomic<unsigned> counter{0};
        static const std::string prefix = ".tolvaner-" + std::to_string(::getpid()) + "-";
        pending_.reset();
        name_ = prefix + std::to_string(counter.fetch_add(1)) + ".tmp";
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
// can tell that the name still leads to it. A name that leads elsewhere, as
// seen through the open folder, leaves no folder held: that file is not
// replaced.
void HoldSource(const std::filesystem::path& path, Descriptor& file, const struct stat& info,
                HeldFile& held) {
    const FileIdentity identity = IdentityOfStat(info);
    HeldFile::Handle folder = HeldFile::kNone;
    std::filesystem::path name;
    if (auto reached = Reach(path)) {
        name = reached.value.name;
        if (reached.value.there && IdentityOfStat(*reached.value.there) == identity) {
            if (const int kept = reached.value.folder.Take(); kept >= 0) folder = kept;
        }
    }
    held.Hold(file.Release(), folder, std::move(name), identity, StateOfStat(info));
}

// Maps the open regular file where it is large enough to pay for it and
// small enough to be read (ReadLimit), the descriptor then the mapping's
// (a copy of it for `held`); false: nothing mapped, the file is to be read.
// Whether it changed meanwhile is asked once its bytes have been used
// (MappedSource::StillAsRead), against the fstat of the open.
bool MapSource(const std::filesystem::path& path, Descriptor& fd, const struct stat& info,
               std::size_t maxBytes, HeldFile* held, MappedSource& mapped) {
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    if (size < kMapFromBytes || size > ReadLimit(maxBytes)) return false;
    const MappedSource::Opened opened{info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
                                      info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
    if (held == nullptr) {
        if (!mapped.Map(fd.get(), size, opened)) return false;
        fd.Release();
        return true;
    }
    Descriptor copy(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!copy.valid() || !mapped.Map(copy.get(), size, opened)) return false;
    copy.Release();
    HoldSource(path, fd, info, *held);
    return true;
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

PathEntry Examine(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {!S_ISDIR(info.st_mode), IdentityOfStat(info)};
}

bool FileExists(const std::filesystem::path& path) { return Examine(path).exists; }

bool CanOpenForReading(const std::filesystem::path& path) {
    Descriptor fd(OpenForReading(path));
    if (!fd.valid()) return false;
    struct stat info {};
    // A folder opens on POSIX, but is no file the program can read.
    return ::fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

FsStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes,
                       HeldFile* held, MappedSource* mapped) {
    if (mapped != nullptr) mapped->Release();
    const auto fail = [&out](FsStatus status) {
        out.clear();
        // Memory that could not be had: what the string holds goes back too.
        if (status.error == FsError::NoMemory) std::string().swap(out);
        return status;
    };
    // A link the kernel's rule would not follow is not read either, also where
    // the machine's setting lets the open below follow it. The folder's links
    // meet the rule as the folder is resolved (once a run, RealFolder); the
    // name's own link only when the open says that the name is one.
    if (const auto folder = RealFolder(path.parent_path());
        !folder && folder.status.error == FsError::UntrustedLink) {
        return fail(folder.status);
    }
    int opened = OpenForReading(path, O_NOFOLLOW);
    if (opened < 0 && errno == ELOOP) {
        if (const auto reached = Reach(path);
            !reached && reached.status.error == FsError::UntrustedLink) {
            return fail(reached.status);
        }
        opened = OpenForReading(path);
    }
    Descriptor fd(opened);
    if (!fd.valid()) return fail(LastError());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(LastError());
    if (S_ISDIR(info.st_mode)) return fail({FsError::IsAFolder, EISDIR});
    // A device, a named pipe or a socket holds no file's bytes: what it gives
    // depends on a writer or has no end (/dev/zero).
    if (!S_ISREG(info.st_mode)) return fail({FsError::NotAFile});
    if (mapped != nullptr && MapSource(path, fd, info, maxBytes, held, *mapped)) {
        return FsStatus::Ok();
    }

    const auto readSome = [&fd](char* into, std::size_t room) -> FsResult<std::size_t> {
        const ssize_t n = ReadOnce(fd.get(), into, room);
        if (n < 0) return {0, LastError()};
        return {static_cast<std::size_t>(n), FsStatus::Ok()};
    };
    const auto expected = static_cast<unsigned long long>(info.st_size > 0 ? info.st_size : 0);
    if (const FsStatus read = ReadToEnd(expected, maxBytes, readSome, out); !read) {
        return fail(read);
    }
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

namespace {

// One attempt of ReplaceFileAtomically. `folderRemoved` is set when the
// run's held folder turned out to be removed before anything was made in it.
FsStatus ReplaceThroughFolder(const std::filesystem::path& path, const FileContent& content,
                              const ReplaceRule& rule, bool& folderRemoved) {
    // The file that reading the path opens is the one replaced; a link stays.
    auto reached = Reach(path);
    if (!reached) return reached.status;
    const std::filesystem::path& folderPath = reached.value.folderPath;
    const std::filesystem::path destination = reached.value.Path();

    // Every step from here goes through the open folder: the one the file
    // read lay in, when that file is the one to replace.
    int folder = reached.value.folder.get();
    std::string name = reached.value.name;
    std::optional<struct stat> there = reached.value.there;
    if (rule.fileRead != nullptr) {
        const HeldFile& read = *rule.fileRead;
        struct stat now {};
        if (read.Folder() == HeldFile::kNone || ::stat(path.c_str(), &now) != 0 ||
            !IsAsRead(now, read)) {
            return {FsError::NotTheFileRead};
        }
        folder = static_cast<int>(read.Folder());
        name = read.Name().string();
        if (::fstatat(folder, name.c_str(), &now, 0) == 0) {
            there = now;
        } else if (errno == ENOENT) {
            there.reset();
        } else {
            return LastError();
        }
    }

    const bool replacing = there.has_value();
    struct stat old {};
    if (replacing) old = *there;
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
        folderRemoved =
            rule.fileRead == nullptr && LetGoIfRemoved(reached.value.folder, folderPath);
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
    if (const FsStatus named =
            temporary.Name(rule.written != nullptr ? &written : nullptr, rule.holdOpen);
        !named) {
        return named;
    }

    // The last look at the name, just before the new file takes it. A name
    // that must be free needs none: it is taken by an operation that fails
    // where anything is there (Place), and what was made there meanwhile
    // comes back as AlreadyExists, for the caller to ask about.
    BeforePlacing(destination);
    if (rule.replaceExisting || rule.fileRead != nullptr) {
        struct stat now {};
        const bool found = ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (rule.fileRead != nullptr && (!found || !IsAsRead(now, *rule.fileRead))) {
            return {FsError::NotTheFileRead};
        }
        if (found && rule.mayReplace && !rule.mayReplace(IdentityOfStat(now))) {
            return {FsError::Refused};
        }
    }
    if (const FsStatus placed = temporary.Place(name.c_str(), rule.replaceExisting); !placed) {
        return placed;
    }
    if (replacing) SyncFolder(folderPath);
    if (rule.written != nullptr) *rule.written = std::move(written);
    return FsStatus::Ok();
}

}  // namespace

FsStatus ReplaceFileAtomically(const std::filesystem::path& path, const FileContent& content,
                               const ReplaceRule& rule) {
    bool folderRemoved = false;
    const FsStatus replaced = ReplaceThroughFolder(path, content, rule, folderRemoved);
    // A destination folder removed during the run (and perhaps made again):
    // once more through its path, which fails as a missing folder does or
    // reaches the new one.
    if (!folderRemoved) return replaced;
    return ReplaceThroughFolder(path, content, rule, folderRemoved);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    return Examine(path).identity;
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

FolderMemo::FolderMemo() { ++native::resolvedFolders.memos; }

FolderMemo::~FolderMemo() {
    if (--native::resolvedFolders.memos == 0) native::resolvedFolders.Forget();
}

void HeldFile::Release() {
    for (Handle* handle : {&file_, &folder_}) {
        if (*handle != kNone) ::close(static_cast<int>(std::exchange(*handle, kNone)));
    }
    name_.clear();
    known_ = false;
}

}  // namespace tolvaner::platform
