/*
 * Mounts a tmpfs of limited size in the constructor and detaches it in the destructor. A step that
 * fails leaves its reason in error_ instead of throwing, and mounted_, set last, decides whether
 * there is anything to unmount.
 */
#include "tests/e2e/tmpfs_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tolvaner::e2e {

namespace {

std::string Options(std::size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0755"; }

}  // namespace

TmpfsMount::TmpfsMount(std::filesystem::path folder, std::size_t bytes)
    : folder_(std::move(folder)), bytes_(bytes) {
    std::error_code made;
    std::filesystem::create_directories(folder_, made);
    if (made) {
        error_ = "cannot make " + folder_.string() + ": " + made.message();
        return;
    }
    const std::string options = Options(bytes_);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        error_ = std::string("mount of a tmpfs refused: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

TmpfsMount::~TmpfsMount() {
    // Detaching succeeds even while a file on the mount is still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool TmpfsMount::RemountReadOnly() {
    const std::string options = Options(bytes_);
    // A remount sets the mount's flags anew, so nosuid and nodev are given again; left out, they
    // would be dropped.
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
        error_ = std::string("read-only remount refused: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tolvaner::e2e
