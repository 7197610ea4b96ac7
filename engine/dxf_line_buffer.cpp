#include "engine/dxf_line_buffer.h"

#include "engine/line_splitter.h"

namespace tolvaner::engine {

void DxfLineBuffer::CountOwnLines() const { count_ = ScanLineEnds(bytes_).lines; }

void DxfLineBuffer::MakeTable() const {
    if (table_.empty()) table_.resize(MaxLines + 1);
    if (bytesCurrent_) SplitLines(bytes_, table_.data());
    tableCurrent_ = true;
}

void DxfLineBuffer::SetLine(int i, std::string_view text) {
    assert(i >= 1 && i <= MaxLines);
    if (!tableCurrent_ || table_.empty()) MakeTable();
    table_[static_cast<std::size_t>(i)] = text;
    // The table's views may point into bytes_, which therefore stays as it is.
    bytesCurrent_ = false;
    joinedCurrent_ = false;
}

void DxfLineBuffer::SetCount(int n) {
    assert(n >= 0 && n <= MaxLines);
    if (!tableCurrent_ || table_.empty()) MakeTable();
    count_ = n;
    bytesCurrent_ = false;
    joinedCurrent_ = false;
}

std::string_view DxfLineBuffer::Text() const {
    if (bytesCurrent_) return bytes_;
    if (!joinedCurrent_) {
        joined_.clear();
        for (int i = 1; i <= Count(); ++i) {
            joined_ += table_[static_cast<std::size_t>(i)];
            joined_ += "\r\n";
        }
        joinedCurrent_ = true;
    }
    return joined_;
}

void DxfLineBuffer::AdoptSpareBytes(int count, bool crLfThroughout) {
    assert(count >= -1 && count <= MaxLines);
    bytes_.swap(spare_);
    count_ = count;
    crLfThroughout_ = crLfThroughout;
    bytesCurrent_ = true;
    tableCurrent_ = false;
    joinedCurrent_ = false;
}

}  // namespace tolvaner::engine
