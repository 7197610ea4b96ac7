/*
 * Records the edits to a source text as compact changes and replays them to build the output.
 * After Start, Drop and ReplaceWithColourSeven append changes through Add, each measured from
 * end_, so they must come in source order. WriteTo walks the changes with a cursor over the source
 * and sends kept lines and replacements through PieceSink; Text collects the same walk in a
 * string.
 */
#include "engine/result_runs.h"

#include <cstdint>

#include "engine/dxf_records.h"
#include "engine/line_ends.h"

namespace tolvaner::engine {
namespace {

// Gathers small pieces into the buffer and hands them on when it is full;
// a long run that needs no change passes straight through.
class PieceSink {
public:
    PieceSink(const platform::FileContent::Put& put, std::string& buffer)
        : put_(put), buffer_(buffer) {
        buffer_.clear();
        buffer_.reserve(ResultRuns::kPieceBytes);
    }

    void Add(std::string_view bytes) {
        if (!status_) return;
        // A piece of kPieceBytes or more meets an empty buffer below, since even one held byte
        // takes the sum over the limit; so passing it straight on keeps the order.
        if (buffer_.size() + bytes.size() > ResultRuns::kPieceBytes) Flush();
        if (bytes.size() >= ResultRuns::kPieceBytes) {
            if (status_) status_ = put_(bytes);
            return;
        }
        buffer_ += bytes;
    }
    platform::FsStatus Finish() {
        Flush();
        return status_;
    }

private:
    void Flush() {
        // After a failed put the buffer is only emptied, and the first failure stays in status_.
        if (status_ && !buffer_.empty()) status_ = put_(buffer_);
        buffer_.clear();
    }

    const platform::FileContent::Put& put_;
    std::string& buffer_;
    platform::FsStatus status_ = platform::FsStatus::Ok();
};

// Whole source lines, each followed by CR LF.
void AddLines(std::string_view lines, bool crLfThroughout, PieceSink& sink) {
    EachPieceWithCrLf(lines, crLfThroughout, [&sink](std::string_view piece) { sink.Add(piece); });
}

}  // namespace

void ResultRuns::Start(std::string_view source, bool crLfThroughout) {
    source_ = source;
    crLf_ = crLfThroughout;
    for (std::size_t b = 0; b < usedBlocks_; ++b) blocks_[b].clear();
    usedBlocks_ = 0;
    end_ = 0;
}

void ResultRuns::Clear() {
    Start({}, true);
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<std::vector<Change>>().swap(blocks_);
    std::string().swap(piece_);
}

void ResultRuns::Add(std::size_t from, std::size_t to, bool replaced) {
    constexpr std::size_t kMostKept = UINT32_MAX;
    constexpr std::size_t kMostLength = kReplaced - 1;
    const auto push = [this](std::size_t kept, std::size_t length, bool isReplaced) {
        // A block is taken into use only to receive a change at once, so the last used block is
        // never empty and Add may call back() on it.
        if (usedBlocks_ == 0 || blocks_[usedBlocks_ - 1].size() == kBlockChanges) {
            if (usedBlocks_ == blocks_.size()) blocks_.emplace_back();
            blocks_[usedBlocks_].reserve(kBlockChanges);
            ++usedBlocks_;
        }
        blocks_[usedBlocks_ - 1].push_back(
            {static_cast<std::uint32_t>(kept),
             static_cast<std::uint32_t>(length) | (isReplaced ? kReplaced : 0)});
    };
    std::size_t kept = from - end_;
    // Records dropped one after another are one run.
    if (!replaced && kept == 0 && usedBlocks_ > 0) {
        Change& last = blocks_[usedBlocks_ - 1].back();
        // Drops of 100 to 150 and then 150 to 180 become one change of length 80. The limit keeps
        // the sum out of the top bit.
        if ((last.length & kReplaced) == 0 && last.length + (to - from) <= kMostLength) {
            last.length += static_cast<std::uint32_t>(to - from);
            end_ = to;
            return;
        }
    }
    // A kept run too long for 32 bits is split: 5000000000 bytes become 4294967295 with nothing
    // dropped, then 705032705.
    for (; kept > kMostKept; kept -= kMostKept) push(kMostKept, 0, false);
    std::size_t length = to - from;
    // Only the last part carries the replaced flag, so a split line still puts out one value.
    for (; length > kMostLength; length -= kMostLength, kept = 0) push(kept, kMostLength, false);
    push(kept, length, replaced);
    end_ = to;
}

void ResultRuns::Drop(std::size_t from, std::size_t to) {
    if (from < to) Add(from, to, false);
}

void ResultRuns::ReplaceWithColourSeven(std::size_t from, std::size_t to) {
    // A value that is "     7" already stays as it is: its line end is made
    // CR LF with the rest.
    std::string_view line = source_.substr(from, to - from);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == kColourSeven) return;
    Add(from, to, true);
}

template <typename Visit>
void ResultRuns::EachChange(Visit visit) const {
    for (std::size_t b = 0; b < usedBlocks_; ++b) {
        for (const Change& change : blocks_[b]) visit(change);
    }
}

// The calls share piece_ although the method is const, so put must not start another WriteTo on
// this object.
platform::FsStatus ResultRuns::WriteTo(const Put& put) const {
    PieceSink sink(put, piece_);
    std::size_t at = 0;  // source lines from here on go out unless changed
    EachChange([&](const Change& change) {
        AddLines(source_.substr(at, change.kept), crLf_, sink);
        at += change.kept;
        if ((change.length & kReplaced) != 0) {
            sink.Add(kColourSeven);
            sink.Add(kLineEnd);
        }
        // With kept 100 and length 50, bytes 0 to 99 go out and the next run starts at 150.
        at += change.length & ~kReplaced;
    });
    AddLines(source_.substr(at), crLf_, sink);
    return sink.Finish();
}

std::string ResultRuns::Text() const {
    std::string text;
    WriteTo([&text](std::string_view piece) {
        text += piece;
        return platform::FsStatus::Ok();
    });
    return text;
}

}  // namespace tolvaner::engine
