#include "engine/line_ends.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

#include "engine/simd.h"

namespace tolvaner::engine {
namespace {

// Each form matches the bytes a block at a time from the start and leaves
// the bytes after its last whole block to Scan, one by one.

// Of the bytes from the start to `scanned`: the number of line feeds, and
// whether one of them has no CR before it.
struct BlockScan {
    std::size_t lineFeeds = 0;
    bool bare = false;
    std::size_t scanned = 0;
};

// The portable form: 8 bytes in a 64-bit word. Built everywhere, so that
// every build can hold the others to it.
namespace portable {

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

BlockScan ScanBlocks(std::string_view bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    BlockScan scan;
    const char* blocks = bytes.data();
    const std::size_t count = bytes.size() / kBlockBytes;
    scan.scanned = count * kBlockBytes;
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

}  // namespace portable

#ifdef TOLVANER_SSE2
// 64 bytes a step, 16 at a time; every x86-64 processor runs it. As in the
// AVX2 form below, the bytes are taken from the second on, the byte before
// each read by a second load one byte back.
namespace sse2 {

constexpr std::size_t kBlockBytes = 64;

inline __m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

BlockScan ScanBlocks(std::string_view bytes) {
    BlockScan scan;
    if (bytes.size() <= kBlockBytes) return scan;
    scan.lineFeeds = bytes[0] == '\n' ? 1 : 0;
    scan.bare = bytes[0] == '\n';
    const char* blocks = bytes.data() + 1;
    std::size_t count = (bytes.size() - 1) / kBlockBytes;
    scan.scanned = 1 + count * kBlockBytes;
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    __m128i bare = _mm_setzero_si128();
    while (count > 0) {
        // Each byte of a sum counts the line feeds of two columns, up to 255.
        const std::size_t run = std::min<std::size_t>(count, 127);
        __m128i lowSum = _mm_setzero_si128();
        __m128i highSum = _mm_setzero_si128();
        for (std::size_t b = 0; b < run; ++b, blocks += kBlockBytes) {
            __m128i feeds[4];
            __m128i unreturned = _mm_setzero_si128();
            for (int q = 0; q < 4; ++q) {
                feeds[q] = _mm_cmpeq_epi8(Load(blocks + 16 * q), lineFeed);
                const __m128i afterCr = _mm_cmpeq_epi8(Load(blocks + 16 * q - 1), carriageReturn);
                unreturned = _mm_or_si128(unreturned, _mm_andnot_si128(afterCr, feeds[q]));
            }
            bare = _mm_or_si128(bare, unreturned);
            lowSum = _mm_sub_epi8(_mm_sub_epi8(lowSum, feeds[0]), feeds[1]);
            highSum = _mm_sub_epi8(_mm_sub_epi8(highSum, feeds[2]), feeds[3]);
        }
        const __m128i sums = _mm_add_epi64(_mm_sad_epu8(lowSum, _mm_setzero_si128()),
                                           _mm_sad_epu8(highSum, _mm_setzero_si128()));
        scan.lineFeeds += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                          static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
        count -= run;
    }
    scan.bare = scan.bare || _mm_movemask_epi8(bare) != 0;
    return scan;
}

}  // namespace sse2
#endif

#ifdef TOLVANER_AVX2_AT_RUN_TIME
// 64 bytes a step, where the processor has AVX2 (HasAvx2). The bytes are
// taken from the second on, so that the byte before each is read by a
// second load one byte back: the CR before an LF is a plain compare, with
// nothing carried from block to block. As in the SSE2 form, each byte of a
// sum counts the line feeds of its column, up to 255.
namespace avx2 {

constexpr std::size_t kBlockBytes = 64;

TOLVANER_AVX2_TARGET inline __m256i Load(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

TOLVANER_AVX2_TARGET BlockScan ScanBlocks(std::string_view bytes) {
    BlockScan scan;
    if (bytes.size() <= kBlockBytes) return scan;
    // The first byte has none before it.
    scan.lineFeeds = bytes[0] == '\n' ? 1 : 0;
    scan.bare = bytes[0] == '\n';
    const char* blocks = bytes.data() + 1;
    std::size_t count = (bytes.size() - 1) / kBlockBytes;
    scan.scanned = 1 + count * kBlockBytes;
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    __m256i bare = _mm256_setzero_si256();
    while (count > 0) {
        const std::size_t run = std::min<std::size_t>(count, 255);
        __m256i lowSum = _mm256_setzero_si256();
        __m256i highSum = _mm256_setzero_si256();
        for (std::size_t b = 0; b < run; ++b, blocks += kBlockBytes) {
            const __m256i lowFeeds = _mm256_cmpeq_epi8(Load(blocks), lineFeed);
            const __m256i highFeeds = _mm256_cmpeq_epi8(Load(blocks + 32), lineFeed);
            const __m256i lowAfterCr = _mm256_cmpeq_epi8(Load(blocks - 1), carriageReturn);
            const __m256i highAfterCr = _mm256_cmpeq_epi8(Load(blocks + 31), carriageReturn);
            bare =
                _mm256_or_si256(bare, _mm256_or_si256(_mm256_andnot_si256(lowAfterCr, lowFeeds),
                                                      _mm256_andnot_si256(highAfterCr, highFeeds)));
            lowSum = _mm256_sub_epi8(lowSum, lowFeeds);
            highSum = _mm256_sub_epi8(highSum, highFeeds);
        }
        const __m256i sums = _mm256_add_epi64(_mm256_sad_epu8(lowSum, _mm256_setzero_si256()),
                                              _mm256_sad_epu8(highSum, _mm256_setzero_si256()));
        const __m128i halves =
            _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        scan.lineFeeds += static_cast<std::size_t>(_mm_cvtsi128_si64(halves)) +
                          static_cast<std::size_t>(_mm_extract_epi64(halves, 1));
        count -= run;
    }
    scan.bare = scan.bare || _mm256_movemask_epi8(bare) != 0;
    return scan;
}

}  // namespace avx2
#endif

// The scan of whole blocks by one form, then of the bytes after them one by
// one.
LineEnds Scan(std::string_view bytes, BlockScan (*scanBlocks)(std::string_view)) {
    if (bytes.empty()) return {};
    BlockScan scan = scanBlocks(bytes);
    for (std::size_t p = scan.scanned; p < bytes.size(); ++p) {
        if (bytes[p] != '\n') continue;
        ++scan.lineFeeds;
        if (p == 0 || bytes[p - 1] != '\r') scan.bare = true;
    }
    const std::size_t lines =
        scan.lineFeeds + (bytes.back() != '\n' ? 1 : 0);  // unterminated last line
    // The clamp keeps the count an int; no buffer holds such a file anyway.
    return {static_cast<int>(std::min<std::size_t>(lines, INT_MAX)), !scan.bare};
}

}  // namespace

bool CanScanBy(LineEndScan form) {
    switch (form) {
        case LineEndScan::Portable:
            return true;
        case LineEndScan::Sse2:
#ifdef TOLVANER_SSE2
            return true;
#else
            return false;
#endif
        case LineEndScan::Avx2:
#ifdef TOLVANER_AVX2_AT_RUN_TIME
            return HasAvx2();
#else
            return false;
#endif
    }
    return false;
}

LineEnds ScanLineEnds(std::string_view bytes, LineEndScan form) {
    switch (form) {
#ifdef TOLVANER_AVX2_AT_RUN_TIME
        case LineEndScan::Avx2:
            if (HasAvx2()) return Scan(bytes, &avx2::ScanBlocks);
            break;
#endif
#ifdef TOLVANER_SSE2
        case LineEndScan::Sse2:
            return Scan(bytes, &sse2::ScanBlocks);
#endif
        default:
            break;
    }
    return Scan(bytes, &portable::ScanBlocks);
}

LineEnds ScanLineEnds(std::string_view bytes) {
#ifdef TOLVANER_AVX2_AT_RUN_TIME
    if (HasAvx2()) return Scan(bytes, &avx2::ScanBlocks);
#endif
#ifdef TOLVANER_SSE2
    return Scan(bytes, &sse2::ScanBlocks);
#else
    return Scan(bytes, &portable::ScanBlocks);
#endif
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
