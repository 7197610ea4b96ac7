#pragma once
// A small tmpfs mounted on a folder for the length of a test: a device that
// fills up after a few kilobytes, or one that is remounted read-only. Root
// writes whatever the permission bits say, so these are the ways to make a
// full or read-only destination that the program really cannot write.
// Mounting needs the right to (CAP_SYS_ADMIN); where it is refused, Error()
// says why and the test skips. Unmounted (lazily) when it goes out of scope.

#include <cstddef>
#include <filesystem>
#include <string>

namespace tolvaner::e2e {

class TmpfsMount {
public:
    // Makes the folder when missing and mounts a tmpfs of `bytes` on it.
    TmpfsMount(std::filesystem::path folder, std::size_t bytes);
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    ~TmpfsMount();

    bool Mounted() const { return mounted_; }
    // Why mounting (or the last remount) failed; empty when it did not.
    const std::string& Error() const { return error_; }
    // From now on nothing on it can be written, not even by root.
    bool RemountReadOnly();

private:
    std::filesystem::path folder_;
    std::size_t bytes_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace tolvaner::e2e
