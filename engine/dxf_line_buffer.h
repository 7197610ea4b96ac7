#pragma once
// One DXF file as its bytes: lines 1 to Count(), each followed by its line
// end (line_ends.h says where lines end), the last one perhaps by none.
// The bytes are never decoded or changed: the filter walks them and builds
// the result as the bytes to write, and nothing asks for a line by its
// number. Nothing fails here; a mapped file says whether it changed
// (SourceStillAsRead).

#include <string>
#include <string_view>

#include "platform/fs_status.h"
#include "platform/mapped_source.h"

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
    std::string_view Text() const { return mapped_.mapped() ? mapped_.Bytes() : bytes_; }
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

    // A file mapped instead of read (ReadDxfFile): the spare bytes are then
    // the spare mapping's, and adopting them makes the mapping the buffer's
    // lines, which live until the buffer next changes, the writing of the
    // result from them included.
    platform::MappedSource& SpareMapping() { return spareMapped_; }
    std::string_view SpareText() const {
        return spareMapped_.mapped() ? spareMapped_.Bytes() : spare_;
    }
    // Whether the lines are still the file as it was opened: asked after
    // they are walked and after the result is written from them, since a
    // mapped file shows each change another program makes (Ok for bytes
    // that were read, which were checked as they were read).
    platform::FsStatus SourceStillAsRead() const { return mapped_.StillAsRead(); }
    // No mapped file held open once the buffer's work is done (a run's end):
    // its lines go with it, and the buffer is empty. Bytes that were read stay.
    void LetGoOfMapping();

private:
    void CountOwnLines() const;

    mutable int count_ = 0;  // -1: not counted yet
    std::string bytes_;
    std::string spare_;
    platform::MappedSource mapped_;       // set: the lines, in place of bytes_
    platform::MappedSource spareMapped_;  // set: the spare bytes, in place of spare_
    bool crLfThroughout_ = true;
};

}  // namespace tolvaner::engine
