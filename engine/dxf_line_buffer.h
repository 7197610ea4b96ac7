#pragma once
// One DXF file as numbered lines, 1 to Count(), each without its line end.
// Lines are the file's bytes, never decoded. The buffer keeps them as one run
// of bytes, each line followed by its line end, which is what the filter
// walks and the writer writes; a table of views, one per line, is made from
// those bytes only when a line is asked for by number. Setting a line by
// number works on the table, and the bytes are joined again from it when they
// are next asked for. A buffer holds at most MaxLines lines.

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::engine {

inline constexpr int MaxLines = 64000;

class DxfLineBuffer {
public:
    DxfLineBuffer() = default;
    DxfLineBuffer(const DxfLineBuffer&) = delete;
    DxfLineBuffer& operator=(const DxfLineBuffer&) = delete;

    int Count() const {
        if (count_ < 0) CountOwnLines();
        return count_;
    }

    // Line i as a view, valid until the buffer next changes.
    std::string_view Line(int i) const {
        assert(i >= 1 && i <= Count());
        if (!tableCurrent_) MakeTable();
        return table_[static_cast<std::size_t>(i)];
    }

    // Line i (1 to MaxLines) becomes a view of text, which must outlive the
    // buffer's use of it. Lines past the count keep what they last held.
    void SetLine(int i, std::string_view text);
    void SetCount(int n);
    // For the filter, which walks Text() by bytes: each line that starts at
    // one of the byte offsets of Text() (in ascending order) becomes text.
    void SetLinesStartingAt(const std::vector<std::size_t>& offsets, std::string_view text);

    // Lines 1 to Count(), each followed by its line end (LF or CR LF; the last
    // line may have none), valid until the buffer next changes. After SetLine
    // or SetCount the lines as they now stand, each followed by CR LF.
    std::string_view Text() const;
    // Every LF in Text() has a CR before it.
    bool CrLfThroughout() const { return bytesCurrent_ ? crLfThroughout_ : true; }

    // For the reader and the filter, which build the bytes of a whole file:
    // fill SpareBytes() with lines and their line ends, then AdoptSpareBytes
    // makes those lines 1 to count (count must be how many they are, by the
    // rule of line_splitter.h, and at most MaxLines); without a count they
    // are counted when Count() is first asked. Adopting swaps the spare bytes
    // with the buffer's own, so that the capacity of the file before is used
    // again.
    std::string& SpareBytes() { return spare_; }
    void AdoptSpareBytes(int count, bool crLfThroughout);
    void AdoptSpareBytes(bool crLfThroughout) { AdoptSpareBytes(-1, crLfThroughout); }

private:
    void CountOwnLines() const;
    void MakeTable() const;

    mutable int count_ = 0;  // -1: not counted yet
    std::string bytes_;      // the lines while bytesCurrent_
    std::string spare_;
    bool bytesCurrent_ = true;
    bool crLfThroughout_ = true;

    // Slot 0 unused: lines count from 1. Sized MaxLines + 1 on first use.
    mutable std::vector<std::string_view> table_;
    mutable bool tableCurrent_ = true;
    // Lines set before the table was made, by number or (number 0) by the
    // offset their bytes start at; made part of the table with it.
    struct PendingLine {
        int number = 0;
        std::size_t offset = 0;
        std::string_view text;
    };
    mutable std::vector<PendingLine> pending_;
    mutable std::string joined_;  // Text() once lines were set by number
    mutable bool joinedCurrent_ = false;
};

}  // namespace tolvaner::engine
