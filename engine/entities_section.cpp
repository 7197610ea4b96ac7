/*
 * Scans a text once for the marker lines of codes 0, 8 and 62 and keeps them as bitmaps, one group
 * of 64-bit words for each 64 bytes. A bit stands for the LF before a marker, not for the marker
 * itself, so a marker on the very first line gets none. The search for the ENTITIES line works on
 * the text directly and hands over to FindRecordEnd.
 */
#include "engine/entities_section.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TOLVANER_MARKERS_BY_SSE2
#endif

namespace tolvaner::engine {
namespace {

using detail::kMarkerBytes;
using detail::MarkerAt;
using detail::NextAfter;

}  // namespace

EntitiesText::EntitiesText(std::string_view text) : text_(text), words_(text.size() / 64 + 1) {
    const std::size_t size = text.size();
    std::size_t q = 0;
#ifdef TOLVANER_MARKERS_BY_SSE2
    const char* const d = text.data();
    const auto load = [d](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at));
    };
    const auto equal = [](__m128i bytes, char c) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
    };
    // One bit for each of 16 bytes, the lowest first, in 64 bits so that a shift by up to 48 loses
    // none.
    const auto mask = [](__m128i bits) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bits)));
    };
    // LF, the marker's three bytes, then LF or CR LF. The loads for 64 LFs
    // read up to q + 63 + kMarkerBytes + 2.
    for (; size - q >= 64 + kMarkerBytes + 2; q += 64) {
        MarkerWords& word = words_[q / 64];
        word = {};
        for (std::size_t k = 0; k < 64; k += 16) {
            const __m128i c2 = load(q + k + 2);
            const __m128i c3 = load(q + k + 3);
            const __m128i c4 = load(q + k + 4);
            const __m128i ended = _mm_or_si128(
                equal(c4, '\n'), _mm_and_si128(equal(c4, '\r'), equal(load(q + k + 5), '\n')));
            const __m128i start = _mm_and_si128(_mm_and_si128(equal(load(q + k), '\n'), ended),
                                                equal(load(q + k + 1), ' '));
            const __m128i blankCode = _mm_and_si128(start, equal(c2, ' '));
            // For "  8" after an LF at byte 70, q is 64 and k is 0, so bit 6 of words_[1].layer is
            // set.
            word.zero |= mask(_mm_and_si128(blankCode, equal(c3, '0'))) << k;
            word.layer |= mask(_mm_and_si128(blankCode, equal(c3, '8'))) << k;
            word.colour |= mask(_mm_and_si128(_mm_and_si128(start, equal(c2, '6')), equal(c3, '2')))
                           << k;
        }
    }
#endif
    // Takes the bytes too near the end for whole blocks, or the entire text without SSE2. An LF
    // that is the last byte has no line after it.
    for (; q < size; ++q) {
        if (text[q] != '\n' || q + 1 == size) continue;
        const std::uint64_t bit = std::uint64_t{1} << (q % 64);
        MarkerWords& word = words_[q / 64];
        if (MarkerAt(text, q + 1, kZeroOnly).found) word.zero |= bit;
        if (MarkerAt(text, q + 1, kZeroOrLayer).marker == kGroupCodeLayer) word.layer |= bit;
        if (MarkerAt(text, q + 1, kZeroOrColour).marker == kGroupCodeColour) word.colour |= bit;
    }
}

MarkerLine EntitiesText::FindEntitiesStart() const {
    for (std::size_t at = text_.find(kEntitiesLine); at != std::string_view::npos;
         at = text_.find(kEntitiesLine, at + 1)) {
        // A hit counts only at the start of a line, and only where NextAfter accepts what follows
        // it; otherwise the search goes on one byte further.
        if (at != 0 && text_[at - 1] != '\n') continue;
        if (const std::size_t next = NextAfter(text_, at, kEntitiesLine.size()); next != 0) {
            return FindRecordEnd(next);
        }
    }
    return {};
}

}  // namespace tolvaner::engine
