#pragma once
// Walking a file's bytes one line at a time, where line_ends.h says the
// lines end. The line feeds are found 64 bytes at a time and kept as the bits
// of a word, so that each line is a step to the next bit rather than a
// search. Nothing fails.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/simd.h"

namespace tolvaner::engine {

// One line of a file's bytes: bytes start to end, without its line end; the
// next line starts at next (the size of the bytes after the last line).
struct TextLine {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;

    // Unchecked: the line lies in text.
    std::string_view In(std::string_view text) const {
        return std::string_view(text.data() + start, end - start);
    }
};

namespace detail {

inline constexpr std::size_t kCursorBlock = 64;

// Bit k set: byte k of the 64 at d is LF.
inline std::uint64_t LineFeedBits(const char* d) {
#ifdef TOLVANER_SSE2
    const __m128i lineFeed = _mm_set1_epi8('\n');
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * k));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
        bits |= std::uint64_t{mask} << (16 * k);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kCursorBlock; ++k) {
        bits |= std::uint64_t{d[k] == '\n'} << k;
    }
    return bits;
#endif
}

}  // namespace detail

class LineCursor {
public:
    // From the line that starts at from (a line start, at most text.size()).
    LineCursor(std::string_view text, std::size_t from)
        : text_(text), next_(from), block_(from - from % detail::kCursorBlock) {
        bits_ = BitsOfBlock() & (~std::uint64_t{0} << (from % detail::kCursorBlock));
    }

    bool AtEnd() const { return next_ >= text_.size(); }
    // Where the next line starts.
    std::size_t Position() const { return next_; }

    // Where the next line ends: the position of its LF, or the size of the
    // bytes for a last line without one; the cursor moves past it. Not AtEnd().
    std::size_t NextLineFeed() {
        while (bits_ == 0) {
            block_ += detail::kCursorBlock;
            if (block_ >= text_.size()) {
                next_ = text_.size();
                return next_;
            }
            bits_ = BitsOfBlock();
        }
        const std::size_t lineFeed = block_ + static_cast<std::size_t>(std::countr_zero(bits_));
        bits_ &= bits_ - 1;
        next_ = lineFeed + 1;
        return lineFeed;
    }

    // The next two line ends at once, where the block at hand holds both;
    // false, the cursor unmoved, where it does not.
    bool NextTwoLineFeeds(std::size_t& first, std::size_t& second) {
        const std::uint64_t rest = bits_ & (bits_ - 1);
        if (rest == 0) return false;
        first = block_ + static_cast<std::size_t>(std::countr_zero(bits_));
        second = block_ + static_cast<std::size_t>(std::countr_zero(rest));
        bits_ = rest & (rest - 1);
        next_ = second + 1;
        return true;
    }

    // The line that starts at start and whose LF is at lineFeed (NextLineFeed).
    TextLine LineEndingAt(std::size_t start, std::size_t lineFeed) const {
        if (lineFeed == text_.size()) return {start, lineFeed, lineFeed};
        const bool crBefore = lineFeed > start && text_[lineFeed - 1] == '\r';
        return {start, crBefore ? lineFeed - 1 : lineFeed, lineFeed + 1};
    }

private:
    // The line feeds of the block at block_.
    std::uint64_t BitsOfBlock() const {
        const std::size_t size = text_.size();
        if (block_ >= size) return 0;
        if (size - block_ >= detail::kCursorBlock)
            return detail::LineFeedBits(text_.data() + block_);
        std::uint64_t bits = 0;
        for (std::size_t k = 0; block_ + k < size; ++k) {
            bits |= std::uint64_t{text_[block_ + k] == '\n'} << k;
        }
        return bits;
    }

    std::string_view text_;
    std::size_t next_;
    std::size_t block_;       // a multiple of 64
    std::uint64_t bits_ = 0;  // the LFs of the block from next_ on
};

}  // namespace tolvaner::engine
