#pragma once
// One DXF file as its bytes: lines 1 to Count(), each followed by its line
// end (line_ends.h says where lines end), the last one perhaps by none.
// The bytes are never decoded or changed: the filter walks them and builds
// the result as the bytes to write, and nothing asks for a line by its
// number. Nothing fails here.

#include <string>
#include <string_view>

namespace tolvaner::engine {

// The window's limit on the lines of a file, and tolvaner-batch's default.
inline constexpr int MaxLines = 64000;
// A limit of 0 lets a file of any length be read.
inline constexpr int kNoLineLimit = 0;

class DxfLineBuffer {
public:
    DxfLineBuffer() = default;
    DxfLineBuffer(const DxfLineBuffer&) = delete;
    DxfLineBuffer& operator=(const DxfLineBuffer&) = delete;

    int Count() const {
        if (count_ < 0) CountOwnLines();
        return count_;
    }

    // The lines, valid until the buffer next changes.
    std::string_view Text() const { return bytes_; }
    // Every LF in Text() has a CR before it.
    bool CrLfThroughout() const { return crLfThroughout_; }

    // For the reader and the filter, which build the bytes of a whole file:
    // fill SpareBytes() with lines and their line ends, then AdoptSpareBytes
    // makes those lines 1 to count (count must be how many they are, by the
    // rule of line_ends.h); without a count they are counted when
    // Count() is first asked. Adopting swaps the spare bytes with the
    // buffer's own, so that the capacity of the file before is used again:
    // over a run, the buffer's memory is that of the largest file twice.
    std::string& SpareBytes() { return spare_; }
    void AdoptSpareBytes(int count, bool crLfThroughout);
    void AdoptSpareBytes(bool crLfThroughout) { AdoptSpareBytes(-1, crLfThroughout); }
    // No file and no memory: after a file that the memory at hand could not
    // hold, so that the next one has it all.
    void ReleaseMemory();

private:
    void CountOwnLines() const;

    mutable int count_ = 0;  // -1: not counted yet
    std::string bytes_;
    std::string spare_;
    bool crLfThroughout_ = true;
};

}  // namespace tolvaner::engine
