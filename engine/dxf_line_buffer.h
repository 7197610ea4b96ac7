#pragma once
// One DXF file as numbered lines, 1 to Count(), each without its line end.
// Lines are the file's bytes, never decoded: views into the bytes the buffer
// keeps (or into string literals the filter puts in), so that reading a file
// allocates nothing per line. The table has its full capacity of MaxLines
// lines from the start and is never resized.

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::engine {

inline constexpr int MaxLines = 64000;

class DxfLineBuffer {
public:
    DxfLineBuffer() { lines_.resize(MaxLines + 1); }
    DxfLineBuffer(const DxfLineBuffer&) = delete;
    DxfLineBuffer& operator=(const DxfLineBuffer&) = delete;

    int Count() const { return count_; }
    std::string_view Line(int i) const {
        assert(i >= 1 && i <= count_);
        return lines_[static_cast<std::size_t>(i)];
    }

    // For the filter: line i (1 to MaxLines) becomes a view of text, which
    // must outlive the buffer's use of it.
    void SetLine(int i, std::string_view text) {
        assert(i >= 1 && i <= MaxLines);
        lines_[static_cast<std::size_t>(i)] = text;
    }
    void SetCount(int n) {
        assert(n >= 0 && n <= MaxLines);
        count_ = n;
    }

    // For the reader: the bytes the lines point into. Taking them in
    // (AdoptSpareBytes) swaps them with the buffer's own, so that the capacity
    // of the previous file is used again by the next read.
    std::string& SpareBytes() { return spare_; }
    void AdoptSpareBytes() { bytes_.swap(spare_); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::vector<std::string_view> lines_;  // slot 0 unused: lines count from 1
    int count_ = 0;
    std::string bytes_;
    std::string spare_;
};

}  // namespace tolvaner::engine
