#include "engine/line_splitter.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TOLVANER_LINE_FEEDS_BY_SSE2
#endif

namespace tolvaner::engine {
namespace {

// Most lines of a drawing are a few bytes long, too short for a call to
// memchr each. The line feeds are found a block at a time: 16 bytes with SSE2
// (every x86-64 processor has it), else 8 bytes in a 64-bit word; a block's
// mask has one bit set for each line feed in it.

#ifdef TOLVANER_LINE_FEEDS_BY_SSE2

constexpr std::size_t kBlockBytes = 16;
using BlockMask = std::uint32_t;

BlockMask LineFeedMask(const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    return static_cast<BlockMask>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
}

BlockMask CarriageReturnMask(const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    return static_cast<BlockMask>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
}

// Bit k stands for byte k.
int ByteOfLowestBit(BlockMask mask) { return std::countr_zero(mask); }

std::size_t CountLineFeeds(const char* blocks, std::size_t count) {
    std::size_t lineFeeds = 0;
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (count > 0) {
        // Each byte of the sum counts the line feeds of its column, up to 255.
        const std::size_t run = std::min<std::size_t>(count, 255);
        __m128i sum = _mm_setzero_si128();
        for (std::size_t b = 0; b < run; ++b, blocks += kBlockBytes) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks));
            sum = _mm_sub_epi8(sum, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        const __m128i halves = _mm_sad_epu8(sum, _mm_setzero_si128());
        lineFeeds += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
                     static_cast<std::size_t>(_mm_extract_epi16(halves, 4));
        count -= run;
    }
    return lineFeeds;
}

#else

constexpr std::size_t kBlockBytes = 8;
using BlockMask = std::uint64_t;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

// The high bit of each byte that is a line feed, and of no other: adding 0x7F
// to the low seven bits of a byte carries into its high bit for every value
// but 0, and never into the next byte.
BlockMask LineFeedMask(const char* block) {
    // Byte k at bits 8k to 8k + 7 whatever the machine's byte order; one load
    // where it is little-endian.
    std::uint64_t word = 0;
    for (int k = 0; k < 8; ++k) {
        word |= std::uint64_t{static_cast<unsigned char>(block[k])} << (8 * k);
    }
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ ('\n' * kOnes);  // line feeds become 0
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Bit 8k + 7 stands for byte k.
int ByteOfLowestBit(BlockMask mask) { return std::countr_zero(mask) / 8; }

std::size_t CountLineFeeds(const char* blocks, std::size_t count) {
    std::size_t lineFeeds = 0;
    for (std::size_t b = 0; b < count; ++b, blocks += kBlockBytes) {
        // The product adds the eight bytes up in its top byte.
        lineFeeds += static_cast<std::size_t>(((LineFeedMask(blocks) >> 7) * kOnes) >> 56);
    }
    return lineFeeds;
}

#endif

}  // namespace

int CountLines(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const std::size_t blocks = bytes.size() / kBlockBytes;
    const std::size_t tail = blocks * kBlockBytes;
    const std::size_t ends =
        CountLineFeeds(bytes.data(), blocks) +
        static_cast<std::size_t>(
            std::count(bytes.begin() + static_cast<std::ptrdiff_t>(tail), bytes.end(), '\n')) +
        (bytes.back() != '\n' ? 1 : 0);  // unterminated last line
    // A file this large is refused anyway; the clamp keeps the count an int.
    return static_cast<int>(std::min<std::size_t>(ends, MaxLines + 1));
}

bool AdoptSpareBytesAsLines(DxfLineBuffer& buffer) {
    // Counted before adopting, so that a refused file leaves the buffer as it was.
    const int n = CountLines(buffer.SpareBytes());
    if (n > MaxLines) return false;
    // Split only after the swap: views into a short string's inline storage
    // would not follow it from one member to the other.
    buffer.AdoptSpareBytes();
    const std::string& bytes = buffer.Bytes();
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* lineStart = begin;
    int i = 0;
    const auto endLineAt = [&](const char* lf) {
        const char* lineEnd = lf != lineStart && lf[-1] == '\r' ? lf - 1 : lf;
        buffer.SetLine(++i,
                       std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)));
        lineStart = lf + 1;
    };

    const char* block = begin;
#ifdef TOLVANER_LINE_FEEDS_BY_SSE2
    // The carriage returns are found with the line feeds: bit k of crBefore is
    // set when byte k - 1 (of this block or the one before) is a CR.
    BlockMask crBefore = 0;
    for (; static_cast<std::size_t>(end - block) >= kBlockBytes; block += kBlockBytes) {
        const BlockMask returns = CarriageReturnMask(block);
        crBefore |= returns << 1;
        for (BlockMask found = LineFeedMask(block); found != 0; found &= found - 1) {
            const int k = ByteOfLowestBit(found);
            const char* lf = block + k;
            const char* lineEnd = lf - ((crBefore >> k) & 1);
            buffer.SetLine(
                ++i, std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)));
            lineStart = lf + 1;
        }
        crBefore = (returns >> (kBlockBytes - 1)) & 1;
    }
#else
    for (; static_cast<std::size_t>(end - block) >= kBlockBytes; block += kBlockBytes) {
        for (BlockMask found = LineFeedMask(block); found != 0; found &= found - 1) {
            endLineAt(block + ByteOfLowestBit(found));
        }
    }
#endif
    for (const char* p = block; p != end; ++p) {
        if (*p == '\n') endLineAt(p);
    }
    if (lineStart != end) {
        buffer.SetLine(++i, std::string_view(lineStart, static_cast<std::size_t>(end - lineStart)));
    }
    buffer.SetCount(i);
    return true;
}

}  // namespace tolvaner::engine
