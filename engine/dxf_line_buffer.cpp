#include "engine/dxf_line_buffer.h"

#include <algorithm>

#include "engine/line_splitter.h"

namespace tolvaner::engine {

void DxfLineBuffer::CountOwnLines() const { count_ = ScanLineEnds(bytes_).lines; }

void DxfLineBuffer::MakeTable() const {
    if (table_.empty()) table_.resize(MaxLines + 1);
    if (!tableCurrent_) {
        SplitLines(bytes_, table_.data());
        // Lines placed by offset are found while the table is still in the
        // order of its bytes, before any line is set; then all are set in turn.
        const auto first = table_.begin() + 1;
        const auto last = first + Count();
        for (PendingLine& line : pending_) {
            if (line.number != 0) continue;
            const char* const start = bytes_.data() + line.offset;
            const auto at = std::partition_point(
                first, last, [start](std::string_view l) { return l.data() < start; });
            assert(at != last && at->data() == start);
            line.number = static_cast<int>(at - table_.begin());
        }
        for (const PendingLine& line : pending_) {
            table_[static_cast<std::size_t>(line.number)] = line.text;
        }
        pending_.clear();
        tableCurrent_ = true;
    }
}

void DxfLineBuffer::SetLine(int i, std::string_view text) {
    assert(i >= 1 && i <= MaxLines);
    // Lines set before the table is made (the colour values the filter
    // replaces in a file just read) wait for it, so that setting a few lines
    // does not cost a table of the whole file.
    if (!tableCurrent_) {
        pending_.push_back({i, 0, text});
    } else {
        MakeTable();
        table_[static_cast<std::size_t>(i)] = text;
    }
    // The table's views may point into bytes_, which therefore stays as it is.
    bytesCurrent_ = false;
    joinedCurrent_ = false;
}

void DxfLineBuffer::SetLinesStartingAt(const std::vector<std::size_t>& offsets,
                                       std::string_view text) {
    if (offsets.empty()) return;
    if (!tableCurrent_) {
        // Text() is bytes_ until the table is made, which places the lines.
        for (const std::size_t offset : offsets) pending_.push_back({0, offset, text});
        bytesCurrent_ = false;
        joinedCurrent_ = false;
        return;
    }
    // Numbered from Text() as it stands before the first is set.
    const std::string_view before = Text();
    std::vector<int> numbers;
    numbers.reserve(offsets.size());
    int number = 1;
    std::size_t counted = 0;
    for (const std::size_t offset : offsets) {
        number += static_cast<int>(CountLineFeeds(before.substr(counted, offset - counted)));
        counted = offset;
        numbers.push_back(number);
    }
    for (const int i : numbers) SetLine(i, text);
}

void DxfLineBuffer::SetCount(int n) {
    assert(n >= 0 && n <= MaxLines);
    MakeTable();
    count_ = n;
    bytesCurrent_ = false;
    joinedCurrent_ = false;
}

std::string_view DxfLineBuffer::Text() const {
    if (bytesCurrent_) return bytes_;
    if (!joinedCurrent_) {
        MakeTable();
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
    pending_.clear();
    count_ = count;
    crLfThroughout_ = crLfThroughout;
    bytesCurrent_ = true;
    tableCurrent_ = false;
    joinedCurrent_ = false;
}

}  // namespace tolvaner::engine
