#pragma once
// The records of the ENTITIES section found 64 bytes at a time, where the
// file is CR LF throughout and its group codes are written as most CAD
// programs write them: right-aligned in three columns. Only the code-0 lines
// (and, under the colour option, the code-62 lines) are visited one by one;
// everything else is bit operations on the masks of a block. The pair walk
// (dxf_records.h) is the reference: the block walk stops, and says where the
// pair walk is to go on from, at anything else.
//
// Lines alternate between code and value from a code line on, so the line
// feeds alone say which lines are code lines: a line is a code line when an
// even number of line feeds lie between its start and the start of the walk.
// Each code line must be three bytes, then CR LF: blank, blank and a digit,
// blank and two digits, or three digits. With the CR before every LF (the
// file is CR LF throughout) a line feed four bytes after the start says that
// the line is five bytes long. Such a line reads as the pair walk reads it:
// "  0", " 00" and "000" are code 0, " 62" and "062" code 62, and no other
// is either. A code with a sign, padded, longer or shorter, with a tab or a
// blank between digits is another form and ends the walk.
//
// SSE2 where the build has it (every x86-64 processor); AVX2 with the
// carry-less multiply chosen at run time where the processor has them; the
// portable build classes the bytes one by one. All give the same masks.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/line_cursor.h"
#include "engine/simd.h"

#if defined(__GNUC__)
#define TOLVANER_ALWAYS_INLINE inline __attribute__((always_inline))
// The value is in a register, and the compiler knows nothing more of it.
#define TOLVANER_UNKNOWN_TO_COMPILER(value) __asm__("" : "+r"(value))
// A walk kept out of its caller's loop, whose registers it would crowd.
#define TOLVANER_OWN_FUNCTION __attribute__((noinline))
#else
#define TOLVANER_ALWAYS_INLINE inline
#define TOLVANER_UNKNOWN_TO_COMPILER(value) static_cast<void>(value)
#define TOLVANER_OWN_FUNCTION
#endif

namespace tolvaner::engine {

// Where the block walk stopped.
enum class BlockStop {
    Tail,      // at the code-0 line of the ENDSEC record
    PairWalk,  // at a record's code-0 line: read it and what follows by pairs
};

struct BlockWalkEnd {
    BlockStop stop = BlockStop::PairWalk;
    std::size_t at = 0;
};

namespace detail {

inline constexpr std::size_t kBlockBytes = 64;

// The bits of a block that the walk reads: bit k stands for byte k. Three
// classes tell a code line: a blank is a blank-or-zero that is not a digit,
// and a '0' one that is.
struct ByteClasses {
    std::uint64_t lineFeed = 0;
    std::uint64_t digit = 0;
    std::uint64_t blankOrZero = 0;  // ' ' or '0': a tab in a code line is another form
    std::uint64_t six = 0;          // with the colour option only: code 62
    std::uint64_t two = 0;
};

struct PlainBytes {
    template <bool kColours>
    static ByteClasses Classify(const char* d) {
        ByteClasses c;
        for (std::size_t k = 0; k < kBlockBytes; ++k) {
            const std::uint64_t bit = std::uint64_t{1} << k;
            const char b = d[k];
            if (b == '\n') c.lineFeed |= bit;
            if (b >= '0' && b <= '9') c.digit |= bit;
            if (b == ' ' || b == '0') c.blankOrZero |= bit;
            if (kColours && b == '6') c.six |= bit;
            if (kColours && b == '2') c.two |= bit;
        }
        return c;
    }
    // Bit k: the parity of bits 0 to k.
    static std::uint64_t PrefixXor(std::uint64_t x) {
        x ^= x << 1;
        x ^= x << 2;
        x ^= x << 4;
        x ^= x << 8;
        x ^= x << 16;
        x ^= x << 32;
        return x;
    }
};

#ifdef TOLVANER_SSE2
struct Sse2Bytes {
    template <bool kColours>
    static TOLVANER_ALWAYS_INLINE ByteClasses Classify(const char* d) {
        ByteClasses c;
        const __m128i lineFeed = _mm_set1_epi8('\n');
        const __m128i zero = _mm_set1_epi8('0');
        const __m128i nine = _mm_set1_epi8(9);
        // ' ' and '0' are the only bytes that bit 4 makes '0'.
        const __m128i bitFour = _mm_set1_epi8(0x10);
        for (int k = 0; k < 4; ++k) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * k));
            const __m128i fromZero = _mm_sub_epi8(b, zero);
            // A digit is at most 9 above '0', counted without sign.
            const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, nine), fromZero);
            const int shift = 16 * k;
            const auto bits = [shift](__m128i m) {
                return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(m))} << shift;
            };
            c.lineFeed |= bits(_mm_cmpeq_epi8(b, lineFeed));
            c.digit |= bits(digit);
            c.blankOrZero |= bits(_mm_cmpeq_epi8(_mm_or_si128(b, bitFour), zero));
            if constexpr (kColours) {
                c.six |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8('6')));
                c.two |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8('2')));
            }
        }
        return c;
    }
    static TOLVANER_ALWAYS_INLINE std::uint64_t PrefixXor(std::uint64_t x) {
        return PlainBytes::PrefixXor(x);
    }
};
#endif

#ifdef TOLVANER_AVX2_AT_RUN_TIME
struct Avx2Bytes {
    template <bool kColours>
    static TOLVANER_AVX2_TARGET ByteClasses Classify(const char* d) {
        ByteClasses c;
        const __m256i lineFeed = _mm256_set1_epi8('\n');
        const __m256i zero = _mm256_set1_epi8('0');
        const __m256i nine = _mm256_set1_epi8(9);
        const __m256i bitFour = _mm256_set1_epi8(0x10);
        for (int h = 0; h < 2; ++h) {
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 32 * h));
            const __m256i fromZero = _mm256_sub_epi8(b, zero);
            const __m256i digit = _mm256_cmpeq_epi8(_mm256_min_epu8(fromZero, nine), fromZero);
            const int shift = 32 * h;
            const auto bits = [shift](__m256i m) TOLVANER_AVX2_TARGET {
                return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(m))} << shift;
            };
            c.lineFeed |= bits(_mm256_cmpeq_epi8(b, lineFeed));
            c.digit |= bits(digit);
            c.blankOrZero |= bits(_mm256_cmpeq_epi8(_mm256_or_si256(b, bitFour), zero));
            if constexpr (kColours) {
                c.six |= bits(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('6')));
                c.two |= bits(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('2')));
            }
        }
        return c;
    }
    // The carry-less product with all ones is the running parity.
    static TOLVANER_AVX2_TARGET std::uint64_t PrefixXor(std::uint64_t x) {
        const __m128i product = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)),
                                                     _mm_set1_epi8(-1), 0);
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
    }
};
#endif

// Code lines are looked at where they start in the first kBlockStep bytes
// of a block, so that their five bytes lie in it; the next block starts
// right after.
inline constexpr std::size_t kBlockStep = kBlockBytes - 4;
inline constexpr std::uint64_t kStepBits = (std::uint64_t{1} << kBlockStep) - 1;

// Where the line that starts at `from` ends: the position of its LF, or
// npos without one. A type is short: its LF is mostly in the 16 bytes from
// its start.
TOLVANER_ALWAYS_INLINE std::size_t LineFeedFrom(std::string_view text, std::size_t from) {
#ifdef TOLVANER_SSE2
    if (text.size() - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const auto bits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        if (bits != 0) return from + static_cast<std::size_t>(std::countr_zero(bits));
    }
#endif
    return text.find('\n', from);
}

// Whether the type line from typeStart, its CR at typeEnd, is ENDSEC. Where
// eight bytes can be read, "ENDSEC" CR LF is compared at once: the many
// types of six letters then take no branch of their own, which the drawing
// would decide.
TOLVANER_ALWAYS_INLINE bool IsEndSection(std::string_view text, std::size_t typeStart,
                                         std::size_t typeEnd) {
    constexpr std::string_view kEndSection = "ENDSEC";
    constexpr std::string_view kLine = "ENDSEC\r\n";
    std::uint64_t line;
    std::uint64_t bytes;
    if (text.size() - typeStart >= sizeof bytes) {
        std::memcpy(&line, kLine.data(), sizeof line);
        std::memcpy(&bytes, text.data() + typeStart, sizeof bytes);
        return bytes == line;
    }
    return typeEnd - typeStart == kEndSection.size() &&
           std::memcmp(text.data() + typeStart, kEndSection.data(), kEndSection.size()) == 0;
}

// Where the search for code-0 lines stands between blocks.
struct CodeLineScan {
    std::size_t base = 0;         // the next block starts here
    std::uint64_t starts = 1;     // bit 0: a line starts at base
    std::uint64_t oddBefore = 0;  // all ones: odd line feeds since the start
};

enum class ScanStop {
    Full,       // the positions found fill the room given
    OtherForm,  // at a code line of another form, or near the end
};

// Marks a position in found as a code-62 line's (FindCodeZeroLines).
inline constexpr std::size_t kColourLine = std::size_t{1} << (8 * sizeof(std::size_t) - 1);

// The most positions one block gives: a code line and the value line after
// it take seven bytes at least (five, and the value's CR LF).
inline constexpr std::size_t kMostFoundOfABlock = (kBlockStep + 6) / 7;

// One block, the bytes at `bytes` standing for those from scan.base on: the
// code-0 lines (and with kColours the code-62 lines) that start in its first
// kBlockStep bytes go into found from found[n] on, and scan moves on to the
// next block. False at a code line of another form, with the lines before
// it given and scan left at this block. found has room for
// kMostFoundOfABlock from n on.
template <typename Bytes, bool kColours>
TOLVANER_ALWAYS_INLINE bool ScanBlock(const char* bytes, CodeLineScan& scan, std::size_t* found,
                                      std::size_t& n) {
    const ByteClasses c = Bytes::template Classify<kColours>(bytes);
    const std::uint64_t lf = c.lineFeed;
    // Bit k: a line starts at byte k; an odd number of line feeds lie before
    // byte k since the walk's start.
    const std::uint64_t lineStarts = (lf << 1) | scan.starts;
    const std::uint64_t oddBefore = Bytes::PrefixXor(lf << 1) ^ scan.oddBefore;
    const std::uint64_t codeLines = lineStarts & ~oddBefore & kStepBits;
    const std::uint64_t digit = c.digit;
    const std::uint64_t blankOrZero = c.blankOrZero;
    const std::uint64_t blankOrDigit = blankOrZero | digit;
    // Blank, blank, digit; blank, digit, digit; or three digits (a digit
    // only before a digit); then CR LF (the CR comes with the LF).
    const std::uint64_t digitBeforeOther = digit & ~(digit >> 1);
    const std::uint64_t threeColumns =
        blankOrDigit & (blankOrDigit >> 1) & (digit >> 2) & (lf >> 4) & ~digitBeforeOther;
    const std::uint64_t otherForm = codeLines & ~threeColumns;
    // Of the code lines in three columns, "  0", " 00" and "000" are code 0:
    // the last column is a digit, so a '0'.
    std::uint64_t visits = codeLines & blankOrZero & (blankOrZero >> 1) & (blankOrZero >> 2);
    std::uint64_t codeColour = 0;
    if constexpr (kColours) {
        codeColour = codeLines & blankOrZero & (c.six >> 1) & (c.two >> 2);
        visits |= codeColour;
    }
    // Code lines after one in another form are not known to be code lines
    // (none is in another form: all ones).
    visits &= (otherForm & (0 - otherForm)) - 1;
    const std::size_t base = scan.base;
    const auto place = [base, codeColour](std::uint64_t bits) {
        // Bit 63 stands for no code line (kStepBits): none gives a place
        // past the count, with no test for none.
        const auto bit = static_cast<unsigned>(std::countr_zero(bits | ~kStepBits));
        return (base + bit) | (((codeColour >> bit) & 1) != 0 ? kColourLine : 0);
    };
    std::uint64_t more = visits & (visits - 1);
    // Else the compiler tests for none first, to skip the rest: a branch that
    // the drawing decides.
    TOLVANER_UNKNOWN_TO_COMPILER(more);
    found[n] = place(visits);
    n += visits != 0 ? 1 : 0;
    for (; more != 0; more &= more - 1) found[n++] = place(more);
    if (otherForm != 0) return false;
    scan.base = base + kBlockStep;
    scan.oddBefore = 0 - ((oddBefore >> kBlockStep) & 1);
    scan.starts = (lineStarts >> kBlockStep) & 1;
    return true;
}

// The starts of the code-0 lines from scan.base on, into found from
// found[count]; it stops with room left for one block's worth, or where the
// blocks no longer tell (a code line in another form, the end of the
// bytes). The first line at scan.base must be a code line. With kColours,
// the starts of the code-62 lines (" 62", "062") too, in their place among
// them, marked with kColourLine.
template <typename Bytes, bool kColours>
TOLVANER_ALWAYS_INLINE ScanStop FindCodeZeroLines(std::string_view text, CodeLineScan& scan,
                                                  std::size_t* found, std::size_t& count,
                                                  std::size_t room) {
    const char* const d = text.data();
    const std::size_t size = text.size();
    // The blocks that start before this lie whole in the text.
    const std::size_t wholeEnd = size >= kBlockBytes ? size - kBlockBytes + 1 : 0;
    CodeLineScan at = scan;
    std::size_t n = count;
    ScanStop stop = ScanStop::OtherForm;
    for (;;) {
        // So many blocks fit in the room left, whatever they hold: one test
        // a block.
        const std::size_t blocks = (room - n) / kMostFoundOfABlock;
        if (blocks == 0) {
            stop = ScanStop::Full;
            break;
        }
        const std::size_t end = std::min(wholeEnd, at.base + blocks * kBlockStep);
        while (at.base < end && ScanBlock<Bytes, kColours>(d + at.base, at, found, n)) {
        }
        if (at.base < end) break;  // a code line of another form
        if (at.base < wholeEnd) continue;
        // The last bytes, fewer than a block, are classed from a copy that
        // zeros fill: no code line runs into them.
        char last[kBlockBytes];
        while (at.base < size) {
            if (room - n < kMostFoundOfABlock) {
                stop = ScanStop::Full;
                break;
            }
            std::memset(last, 0, sizeof last);
            std::memcpy(last, d + at.base, size - at.base);
            if (!ScanBlock<Bytes, kColours>(last, at, found, n)) break;
        }
        break;
    }
    scan = at;
    count = n;
    return stop;
}

// The walk from the code-0 line at `from` (a record's start) to the ENDSEC
// record, or to where the pair walk must go on. Each record found whole is
// handed on as visit(start, end, typeStart, typeEnd, colours): from its
// code-0 line up to the next, its type the value of that line without CR
// LF, and the value lines of its code-62 pairs where find gives them (else
// null, so that the visit tests for none only under the colour option). A
// record is handed on only once its end is found; the one that the walk
// stops in is not. Text must be CR LF throughout. find(scan, found, count,
// room) is FindCodeZeroLines of one instruction set, kColours as its;
// colours is room for the values, reused from call to call.
template <bool kColours, typename Find, typename Visit>
TOLVANER_OWN_FUNCTION BlockWalkEnd WalkRecordsByBlocks(std::string_view text, std::size_t from,
                                                       const Find& find,
                                                       std::vector<TextLine>& colours,
                                                       Visit& visit) {
    constexpr std::size_t kRoom = 512;
    std::size_t found[kRoom];
    CodeLineScan scan;
    scan.base = from;
    // The record whose end is still to be found: none yet.
    std::size_t recordStart = from;
    std::size_t typeStart = 0;
    std::size_t typeEnd = 0;
    bool inRecord = false;
    colours.clear();
    for (;;) {
        std::size_t count = 0;
        const ScanStop stop = find(scan, found, count, kRoom);
        for (std::size_t i = 0; i < count; ++i) {
            if (kColours && (found[i] & kColourLine) != 0) {
                const std::size_t value = (found[i] & ~kColourLine) + 5;
                const std::size_t valueLineFeed = LineFeedFrom(text, value);
                if (valueLineFeed == std::string_view::npos) {
                    return {BlockStop::PairWalk, recordStart};
                }
                colours.push_back({value, valueLineFeed - 1, valueLineFeed + 1});
                continue;
            }
            const std::size_t at = found[i];
            if (inRecord) visit(recordStart, at, typeStart, typeEnd, kColours ? &colours : nullptr);
            if constexpr (kColours) colours.clear();
            recordStart = at;
            typeStart = at + 5;
            const std::size_t typeLineFeed = LineFeedFrom(text, typeStart);
            if (typeLineFeed == std::string_view::npos) return {BlockStop::PairWalk, at};
            typeEnd = typeLineFeed - 1;  // CR LF throughout
            inRecord = true;
            if (IsEndSection(text, typeStart, typeEnd)) {
                return {BlockStop::Tail, at};
            }
        }
        if (stop != ScanStop::Full) return {BlockStop::PairWalk, recordStart};
    }
}

}  // namespace detail
}  // namespace tolvaner::engine
