/*
 * Builds an ext4 image, attaches it to a free loop device and mounts it, all in the constructor.
 * Each step that fails stores its reason in error_ and returns, leaving mounted_ false. The
 * destructor undoes only as much as was reached, judging by mounted_ and deviceFd_. The device
 * name kept from attaching leads to the kernel's write counter for that device.
 */
#include "tests/e2e/loop_mount.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "tests/support/child_process.h"

namespace tolvaner::e2e {

namespace {

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

LoopMount::LoopMount(std::filesystem::path folder, std::filesystem::path image,
                     std::uintmax_t bytes, const std::vector<std::string>& features)
    : folder_(std::move(folder)) {
    std::error_code made;
    std::filesystem::create_directories(folder_, made);
    { std::ofstream(image, std::ios::binary); }
    // Sets the image's size without writing its data; mkfs.ext4 then takes the file system's size
    // from the file.
    std::filesystem::resize_file(image, bytes, made);
    if (made) {
        error_ = "cannot make the image " + image.string() + ": " + made.message();
        return;
    }
    const char* mkfs = "/sbin/mkfs.ext4";
    if (::access(mkfs, X_OK) != 0) {
        error_ = "no mkfs.ext4 to make a file system";
        return;
    }
    support::ChildProcess format(support::ChildProcess::Input::kNull);
    std::string out, err;
    // -F makes mkfs.ext4 accept a regular file, which is not a block device.
    std::vector<std::string> arguments = {"-q", "-F"};
    arguments.insert(arguments.end(), features.begin(), features.end());
    arguments.push_back(image.string());
    if (!format.ready() || !format.Start(mkfs, arguments, {})) {
        error_ = "mkfs.ext4 did not start";
        return;
    }
    format.ReadToEnd(out, err);
    if (format.Wait() != 0) {
        error_ = "mkfs.ext4 failed: " + err;
        return;
    }

    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
        error_ = SystemError("no loop devices (/dev/loop-control)");
        return;
    }
    const int imageFd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    // Another process may take the free device first: then the next one.
    bool attached = false;
    // At most five tries, and none when the image did not open; errno then still holds that reason
    // for the message after the loop.
    for (int attempt = 0; attempt < 5 && !attached && imageFd >= 0; ++attempt) {
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) break;
        device_ = "loop" + std::to_string(number);
        deviceFd_ = ::open(("/dev/" + device_).c_str(), O_RDWR | O_CLOEXEC);
        attached = deviceFd_ >= 0 && ::ioctl(deviceFd_, LOOP_SET_FD, imageFd) == 0;
        if (!attached && deviceFd_ >= 0) {
            ::close(deviceFd_);
            deviceFd_ = -1;
        }
    }
    if (!attached) error_ = SystemError("cannot attach the image to a loop device");
    // An attached loop device holds its own reference to the image, so this descriptor is no
    // longer needed.
    if (imageFd >= 0) ::close(imageFd);
    ::close(control);
    if (!attached) return;
    if (::mount(("/dev/" + device_).c_str(), folder_.c_str(), "ext4", MS_NOSUID | MS_NODEV,
                "commit=60") != 0) {
        // The device stays attached here; deviceFd_ is still set, so the destructor detaches it
        // without unmounting.
        error_ = SystemError("mount of an ext4 loop device refused");
        return;
    }
    mounted_ = true;
}

LoopMount::~LoopMount() {
    // Unmounting comes first, because a mounted file system keeps the device in use.
    if (mounted_) ::umount2(folder_.c_str(), 0);
    if (deviceFd_ >= 0) {
        ::ioctl(deviceFd_, LOOP_CLR_FD, 0);
        ::close(deviceFd_);
    }
}

std::optional<std::uint64_t> LoopMount::SectorsWritten() const {
    // /sys/block/loopN/stat: reads (4 fields), then writes: ios, merges, sectors.
    std::ifstream stat("/sys/block/" + device_ + "/stat");
    std::uint64_t field[7] = {};
    for (auto& value : field) stat >> value;
    // A file that did not open or holds fewer than seven numbers fails the stream. From "5 0 40 1
    // 9 2 72" the result is 72.
    if (!stat) return std::nullopt;
    return field[6];
}

std::string LoopMount::StatError() const {
    return "cannot read the write count of the device in /sys/block/" + device_ + "/stat";
}

}  // namespace tolvaner::e2e
