#pragma once
// A source file's bytes mapped into memory instead of copied by a read
// (POSIX; on Windows nothing is mapped and the file is read). A mapping shows
// the file as it is at each touch, not as it was: another program that
// writes it meanwhile changes the bytes, and one that cuts it short takes
// the pages past its new end away. Those pages are guarded (a bus error on
// them gives zero bytes instead of ending the program) and StillAsRead tells
// whether what was walked is the file that was opened. Move-only; owns the
// mapping and a descriptor of the file, and gives both back when it goes.

#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/fs_status.h"

namespace tolvaner::platform {

// Files from this size on are mapped; below it a read into a buffer that is
// reused from file to file costs less than setting up and taking down a
// mapping (docs/performance.md, the tenth round).
inline constexpr std::size_t kMapFromBytes = 128 * 1024;

class MappedSource {
public:
    MappedSource() = default;
    MappedSource(MappedSource&& other) noexcept { *this = std::move(other); }
    MappedSource& operator=(MappedSource&& other) noexcept;
    MappedSource(const MappedSource&) = delete;
    MappedSource& operator=(const MappedSource&) = delete;
    ~MappedSource() { Release(); }

    bool mapped() const { return data_ != nullptr; }
    std::string_view Bytes() const { return {data_, size_}; }
    // Ok while the file is as it was opened: the same size and times, and no
    // page of it found gone. Otherwise FsError::Changed, the read's own
    // failure for a file changed while it was read. Ok when nothing is mapped.
    FsStatus StillAsRead() const;
    // Unmaps and closes; nothing is mapped after.
    void Release();

    // --- for the native layer (native_fs_posix.cpp) ---
    // What the open's fstat gave, compared again by StillAsRead.
    struct Opened {
        long long size = 0;
        long long modifiedSeconds = 0, modifiedNanoseconds = 0;
        long long changedSeconds = 0, changedNanoseconds = 0;
    };
    // Maps all `size` bytes of the open file `fd` (regular, size > 0) and
    // guards them; takes the descriptor only where it succeeds, else leaves
    // it to the caller and nothing is mapped.
    bool Map(int fd, std::size_t size, const Opened& opened);

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    int fd_ = -1;
    int guard_ = -1;  // the slot of the bus-error guard that covers the pages
    Opened opened_;
};

}  // namespace tolvaner::platform
