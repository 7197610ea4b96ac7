#include "engine/dxf_line_buffer.h"

#include <cassert>

#include "engine/line_ends.h"

namespace tolvaner::engine {

void DxfLineBuffer::CountOwnLines() const { count_ = ScanLineEnds(bytes_).lines; }

void DxfLineBuffer::ReleaseMemory() {
    std::string().swap(bytes_);
    std::string().swap(spare_);
    count_ = 0;
    crLfThroughout_ = true;
}

void DxfLineBuffer::AdoptSpareBytes(int count, bool crLfThroughout) {
    assert(count >= -1);
    bytes_.swap(spare_);
    count_ = count;
    crLfThroughout_ = crLfThroughout;
}

}  // namespace tolvaner::engine
