#include "engine/line_ends.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/simd.h"

namespace tolvaner::engine {
namespace {

// Bytes are matched a block at a time: 16 bytes with SSE2 (engine/simd.h),
// else 8 bytes in a 64-bit word.

// ScanBlocks: the number of line feeds in `count` blocks, and whether one of
// them has no CR before it.
struct BlockScan {
    std::size_t lineFeeds = 0;
    bool bare = false;
};

#ifdef TOLVANER_SSE2

constexpr std::size_t kBlockBytes = 16;

BlockScan ScanBlocks(const char* blocks, std::size_t count) {
    BlockScan scan;
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    __m128i bare = _mm_setzero_si128();
    // Byte k of `previous` is the byte before byte k of the block.
    __m128i previous = _mm_setzero_si128();
    while (count > 0) {
        // Each byte of the sum counts the line feeds of its column, up to 255.
        const std::size_t run = std::min<std::size_t>(count, 255);
        __m128i sum = _mm_setzero_si128();
        for (std::size_t b = 0; b < run; ++b, blocks += kBlockBytes) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks));
            const __m128i feeds = _mm_cmpeq_epi8(bytes, lineFeed);
            const __m128i before =
                _mm_or_si128(_mm_slli_si128(bytes, 1), _mm_srli_si128(previous, 15));
            bare =
                _mm_or_si128(bare, _mm_andnot_si128(_mm_cmpeq_epi8(before, carriageReturn), feeds));
            sum = _mm_sub_epi8(sum, feeds);
            previous = bytes;
        }
        const __m128i halves = _mm_sad_epu8(sum, _mm_setzero_si128());
        scan.lineFeeds += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
                          static_cast<std::size_t>(_mm_extract_epi16(halves, 4));
        count -= run;
    }
    scan.bare = _mm_movemask_epi8(bare) != 0;
    return scan;
}

#else

constexpr std::size_t kBlockBytes = 8;
using BlockMask = std::uint64_t;

// The high bit of each byte that equals `byte`, and of no other: adding 0x7F
// to the low seven bits of a byte carries into its high bit for every value
// but 0, and never into the next byte.
BlockMask ByteMask(const char* block, char byte) {
    // Byte k at bits 8k to 8k + 7 whatever the machine's byte order; one load
    // where it is little-endian.
    std::uint64_t word = 0;
    for (int k = 0; k < 8; ++k) {
        word |= std::uint64_t{static_cast<unsigned char>(block[k])} << (8 * k);
    }
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (static_cast<unsigned char>(byte) * kOnes);  // matches become 0
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

BlockScan ScanBlocks(const char* blocks, std::size_t count) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    BlockScan scan;
    BlockMask previousCr = 0;
    for (std::size_t b = 0; b < count; ++b, blocks += kBlockBytes) {
        const BlockMask returns = ByteMask(blocks, '\r');
        const BlockMask feeds = ByteMask(blocks, '\n');
        const BlockMask crBeforeByte = returns << 8 | previousCr >> 56;
        if ((feeds & ~crBeforeByte) != 0) scan.bare = true;
        // The product adds the eight bytes up in its top byte.
        scan.lineFeeds += static_cast<std::size_t>(((feeds >> 7) * kOnes) >> 56);
        previousCr = returns;
    }
    return scan;
}

#endif

}  // namespace

LineEnds ScanLineEnds(std::string_view bytes) {
    if (bytes.empty()) return {};
    const std::size_t blocks = bytes.size() / kBlockBytes;
    BlockScan scan = ScanBlocks(bytes.data(), blocks);
    for (std::size_t p = blocks * kBlockBytes; p < bytes.size(); ++p) {
        if (bytes[p] != '\n') continue;
        ++scan.lineFeeds;
        if (p == 0 || bytes[p - 1] != '\r') scan.bare = true;
    }
    const std::size_t lines =
        scan.lineFeeds + (bytes.back() != '\n' ? 1 : 0);  // unterminated last line
    // The clamp keeps the count an int; no buffer holds such a file anyway.
    return {static_cast<int>(std::min<std::size_t>(lines, INT_MAX)), !scan.bare};
}

void AppendWithCrLf(std::string_view bytes, bool crLfThroughout, std::string& out) {
    EachPieceWithCrLf(bytes, crLfThroughout, [&out](std::string_view piece) { out += piece; });
}

bool AdoptSpareBytesAsLines(DxfLineBuffer& buffer, int maxLines) {
    // Counted before adopting, so that a refused file leaves the buffer as it was.
    const LineEnds ends = ScanLineEnds(buffer.SpareBytes());
    if (maxLines != kNoLineLimit && ends.lines > maxLines) return false;
    buffer.AdoptSpareBytes(ends.lines, ends.crLfThroughout);
    return true;
}

}  // namespace tolvaner::engine
