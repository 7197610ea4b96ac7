#pragma once
// A file the program keeps open after it is done with its name: the source a
// run read, so that its result replaces that file and no other, and a file a
// run wrote, so that the end of the run puts it on the device without opening
// any name again. Owns what it holds (move-only) and closes it when it goes.
// Filled and read by the native file system only (native_fs_*.cpp).

#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/fs_status.h"

namespace tolvaner::platform {

// What a file's content was when it was opened: a file changed in place
// since (same identity) has another size or change time.
struct FileState {
    unsigned long long size = 0;
    long long changeTime = 0;  // nanoseconds (POSIX ctime; Windows last write time)
    friend bool operator==(const FileState&, const FileState&) = default;
};

class HeldFile {
public:
    // A POSIX descriptor, or a Windows HANDLE; kNone when nothing is held.
    using Handle = std::intptr_t;
    static constexpr Handle kNone = -1;

    HeldFile() = default;
    HeldFile(HeldFile&& other) noexcept { *this = std::move(other); }
    HeldFile& operator=(HeldFile&& other) noexcept {
        if (this != &other) {
            Release();
            file_ = std::exchange(other.file_, kNone);
            folder_ = std::exchange(other.folder_, kNone);
            name_ = std::move(other.name_);
            identity_ = other.identity_;
            state_ = other.state_;
            known_ = std::exchange(other.known_, false);
        }
        return *this;
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() { Release(); }

    // Whether a file is known: its identity at least (on Windows a read file
    // is known by its identity alone, so that it stays free to be replaced).
    bool known() const { return known_; }
    const FileIdentity& Identity() const { return identity_; }
    const FileState& State() const { return state_; }

    // --- for the native layer ---
    Handle File() const { return file_; }
    // The folder the file lay in when it was opened, and its name there.
    Handle Folder() const { return folder_; }
    const std::filesystem::path& Name() const { return name_; }
    void Hold(Handle file, Handle folder, std::filesystem::path name, FileIdentity identity,
              FileState state = {}) {
        Release();
        file_ = file;
        folder_ = folder;
        name_ = std::move(name);
        identity_ = identity;
        state_ = state;
        known_ = true;
    }
    // Closes what is held; the file is known no more.
    void Release();

private:
    Handle file_ = kNone;
    Handle folder_ = kNone;
    std::filesystem::path name_;
    FileIdentity identity_;
    FileState state_;
    bool known_ = false;
};

}  // namespace tolvaner::platform
