/*
 * Holds the current file and a spare one side by side, so that a reader can fill the spare while
 * the current lines stay usable, and then swaps, empties or unmaps them.
 */
#include "engine/dxf_line_buffer.h"

#include <cassert>
#include <utility>

#include "engine/line_ends.h"

namespace tolvaner::engine {

void DxfLineBuffer::CountOwnLines() const { count_ = ScanLineEnds(Text()).lines; }

void DxfLineBuffer::ReleaseMemory() {
    mapped_.Release();
    spareMapped_.Release();
    // Swapping with a temporary gives the capacity back, which clear() would keep.
    std::string().swap(bytes_);
    std::string().swap(spare_);
    count_ = 0;
    crLfThroughout_ = true;
}

void DxfLineBuffer::AdoptSpareBytes(int count, bool crLfThroughout) {
    assert(count >= -1);
    bytes_.swap(spare_);
    // The file before goes; a mapped one is unmapped and closed.
    mapped_ = std::move(spareMapped_);
    count_ = count;
    crLfThroughout_ = crLfThroughout;
}

void DxfLineBuffer::LetGoOfMapping() {
    spareMapped_.Release();
    if (!mapped_.mapped()) return;
    mapped_.Release();
    // Without the mapping Text() falls back to bytes_, so these must be empty to agree with a
    // count of 0.
    bytes_.clear();
    count_ = 0;
    crLfThroughout_ = true;
}

}  // namespace tolvaner::engine
