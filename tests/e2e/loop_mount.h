#pragma once
// A small ext4 file system in an image file, mounted through a loop device
// on a folder for the length of a test, so that a test can see what reached
// the device: the loop device counts the sectors written to it. Mounting
// needs the right to (CAP_SYS_ADMIN) and mkfs.ext4; where either is missing,
// Error() says why and the test skips. Unmounted and detached at the end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvaner::e2e {

class LoopMount {
public:
    // Makes `image` of `bytes`, an ext4 file system in it, and mounts it on
    // `folder` (made when missing) with the journal committed only every
    // minute, so that only an explicit flush puts new data on the device.
    // `features` go to mkfs.ext4 ("-O casefold").
    LoopMount(std::filesystem::path folder, std::filesystem::path image, std::uintmax_t bytes,
              const std::vector<std::string>& features = {});
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;
    ~LoopMount();

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }
    // Sectors (512 bytes) written to the device since it was attached, from
    // /sys/block/loopN/stat; none where that cannot be read (a root without
    // /sys), with StatError() saying why.
    std::optional<std::uint64_t> SectorsWritten() const;
    std::string StatError() const;

private:
    std::filesystem::path folder_;
    std::string device_;  // "loop3"
    int deviceFd_ = -1;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace tolvaner::e2e
