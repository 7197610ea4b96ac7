// The native file system on POSIX: names are bytes, taken as UTF-8.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/native_fs.h"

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
        case ETXTBSY:
            error = FsError::InUse;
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

// The file a chain of symbolic links ends at (the path itself when it is no
// link). The end need not exist.
FsResult<std::filesystem::path> FollowLinks(std::filesystem::path path) {
    constexpr int kMaxLinks = 40;  // as the kernel's own limit
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {std::move(path), FsStatus::Ok()};
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return {{}, FromErrno(error.value())};
        path = target.is_absolute() ? target : (path.parent_path() / target).lexically_normal();
    }
    return {{}, FromErrno(ELOOP)};
}

// A name for the temporary file that no other writer of this process or
// another one picks at the same time.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& destination) {
    static std::atomic<unsigned> counter{0};
    const std::string name = ".tolvaner-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1)) + ".tmp";
    return destination.parent_path() / name;
}

void SyncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());  // only for durability; a failure changes nothing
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

bool CanOpenForReading(const std::filesystem::path& path) {
    Descriptor fd(OpenForReading(path));
    if (!fd.valid()) return false;
    struct stat info {};
    // A folder opens on POSIX, but is no file the program can read.
    return ::fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

FsStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
    const auto fail = [&out](FsStatus status) {
        out.clear();
        return status;
    };
    Descriptor fd(OpenForReading(path));
    if (!fd.valid()) return fail(LastError());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(LastError());
    if (S_ISDIR(info.st_mode)) return fail({FsError::AccessDenied, EISDIR});
    // A named pipe holds no file's bytes: what it gives depends on a writer.
    if (S_ISFIFO(info.st_mode)) return fail({FsError::AccessDenied});

    const auto expected = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    if (expected > maxBytes) return fail({FsError::TooLarge});
    // One read for the size the system gave; the loop copes with a file that
    // changes meanwhile and with files whose size is not known beforehand.
    // The old content is overwritten, not cleared first: only bytes beyond
    // its size are zeroed by the resize.
    out.resize(expected);
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() >= maxBytes) {
                char extra;
                ssize_t more;
                do {
                    more = ::read(fd.get(), &extra, 1);
                } while (more < 0 && errno == EINTR);
                if (more < 0) return fail(LastError());
                if (more > 0) return fail({FsError::TooLarge});
                break;
            }
            // All that was expected is in. A small read tells whether the file
            // ends there, before the string grows (and zeroes its new bytes)
            // for a file that grew meanwhile or gave no size.
            char probe[4096];
            const std::size_t room = std::min(sizeof probe, maxBytes - got);
            ssize_t more;
            do {
                more = ::read(fd.get(), probe, room);
            } while (more < 0 && errno == EINTR);
            if (more < 0) return fail(LastError());
            if (more == 0) break;
            const auto probed = static_cast<std::size_t>(more);
            const std::size_t grown = out.size() < 4096 ? 4096 : out.size() * 2;
            out.resize(std::min(std::max(grown, got + probed), maxBytes));
            std::memcpy(out.data() + got, probe, probed);
            got += probed;
            continue;
        }
        const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(LastError());
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return FsStatus::Ok();
}

FsStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content) {
    // Through a symbolic link the file it points to is replaced; the link stays.
    const auto followed = FollowLinks(path);
    if (!followed) return followed.status;
    const std::filesystem::path& destination = followed.value;

    struct stat old {};
    const bool replacing = ::stat(destination.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return LastError();
    if (replacing) {
        if (S_ISDIR(old.st_mode)) return {FsError::AccessDenied, EISDIR};
        // A device or a named pipe is no drawing: renaming over it would put a
        // plain file in the place of, say, /dev/null.
        if (!S_ISREG(old.st_mode)) return {FsError::AccessDenied};
        // The program's own check: root may write anything, but a file that
        // nobody may write is not the program's to replace.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return {FsError::ReadOnly};
    }

    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryNameBeside(destination);
        const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST && errno != EINTR) return LastError();
    }
    if (fd < 0) return LastError();
    Descriptor file(fd);

    const auto fail = [&](FsStatus status) {
        if (file.valid()) file.Close();
        ::unlink(temporary.c_str());
        return status;
    };

    if (replacing) {
        // The umask may have taken bits off the old mode; the owner is kept
        // where the system lets us (root editing another user's drawing).
        if (::fchmod(file.get(), old.st_mode & 07777) != 0) return fail(LastError());
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
            // Not permitted for an ordinary user on a file of another group: keep going.
        }
    }
    if (const FsStatus written = WriteAll(file.get(), content); !written) return fail(written);
    if (replacing && ::fsync(file.get()) != 0) return fail(LastError());
    if (file.Close() != 0) return fail(LastError());
    if (::rename(temporary.c_str(), destination.c_str()) != 0) return fail(LastError());
    if (replacing) SyncFolder(destination.parent_path());
    return FsStatus::Ok();
}

std::filesystem::path CurrentWorkingDirectory() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) return {};
    return cwd;
}

}  // namespace tolvaner::platform::native
