#include "engine/entities_section.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TOLVANER_MARKERS_BY_SSE2
#endif

namespace tolvaner::engine {
namespace {

constexpr std::size_t kMarkerBytes = 3;  // every marker is a group code of three columns

// Where the next line starts when the line that starts at s ends right
// after its first `length` bytes (at the end of text, at LF, or at CR LF);
// 0 when it goes on.
std::size_t NextAfter(std::string_view text, std::size_t s, std::size_t length) {
    const std::size_t e = s + length;
    const std::size_t size = text.size();
    if (e == size) return size;
    const char* const d = text.data();
    if (d[e] == '\n') return e + 1;
    return d[e] == '\r' && e + 1 < size && d[e + 1] == '\n' ? e + 2 : 0;
}

// The line starting at s when it reads a marker of the set.
MarkerLine MarkerAt(std::string_view text, std::size_t s, MarkerSet markers) {
    const char* const d = text.data() + s;
    if (text.size() - s < kMarkerBytes || d[0] != ' ') return {};
    std::string_view marker;
    if (d[1] == ' ') {
        if (d[2] == '0') {
            marker = kGroupCodeZero;
        } else if (d[2] == '8' && markers == kZeroOrLayer) {
            marker = kGroupCodeLayer;
        }
    } else if (d[1] == '6' && d[2] == '2' && markers == kZeroOrColour) {
        marker = kGroupCodeColour;
    }
    if (marker.empty()) return {};
    const std::size_t next = NextAfter(text, s, kMarkerBytes);
    if (next == 0) return {};
    return {true, {s, s + kMarkerBytes, next}, marker};
}

// Whether the three bytes from s begin a marker of any set.
bool MarkerPrefixAt(std::string_view text, std::size_t s) {
    if (text.size() - s < kMarkerBytes || text[s] != ' ') return false;
    return (text[s + 1] == ' ' && (text[s + 2] == '0' || text[s + 2] == '8')) ||
           (text[s + 1] == '6' && text[s + 2] == '2');
}

}  // namespace

EntitiesText::EntitiesText(std::string_view text)
    : text_(text), candidates_(text.size() / 64 + 1, 0) {
    const std::size_t size = text.size();
    std::size_t q = 0;
#ifdef TOLVANER_MARKERS_BY_SSE2
    const char* const d = text.data();
    const auto load = [d](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at));
    };
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i eight = _mm_set1_epi8('8');
    const __m128i six = _mm_set1_epi8('6');
    const __m128i two = _mm_set1_epi8('2');
    // LF, blank, then blank and "0" or "8", or "62". The loads of 64 LFs'
    // worth read up to q + 63 + kMarkerBytes.
    for (; size - q >= 64 + kMarkerBytes; q += 64) {
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < 64; k += 16) {
            const __m128i c2 = load(q + k + 2);
            const __m128i c3 = load(q + k + 3);
            const __m128i start = _mm_and_si128(_mm_cmpeq_epi8(load(q + k), lineFeed),
                                                _mm_cmpeq_epi8(load(q + k + 1), blank));
            const __m128i code = _mm_or_si128(
                _mm_and_si128(_mm_cmpeq_epi8(c2, blank),
                              _mm_or_si128(_mm_cmpeq_epi8(c3, zero), _mm_cmpeq_epi8(c3, eight))),
                _mm_and_si128(_mm_cmpeq_epi8(c2, six), _mm_cmpeq_epi8(c3, two)));
            word |= static_cast<std::uint64_t>(
                        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(start, code))))
                    << k;
        }
        candidates_[q / 64] = word;
    }
#endif
    for (; q < size; ++q) {
        if (text[q] == '\n' && q + 1 < size && MarkerPrefixAt(text, q + 1)) {
            candidates_[q / 64] |= std::uint64_t{1} << (q % 64);
        }
    }
}

MarkerLine EntitiesText::FindMarkerLine(std::size_t from, MarkerSet markers) const {
    if (from >= text_.size()) return {};
    if (const MarkerLine m = MarkerAt(text_, from, markers); m.found) return m;
    // Every other line starts after an LF at q >= from.
    std::size_t w = from / 64;
    std::uint64_t word = candidates_[w] & (~std::uint64_t{0} << (from % 64));
    for (;;) {
        while (word == 0) {
            if (++w == candidates_.size()) return {};
            word = candidates_[w];
        }
        const std::size_t s = w * 64 + static_cast<std::size_t>(std::countr_zero(word)) + 1;
        if (const MarkerLine m = MarkerAt(text_, s, markers); m.found) return m;
        word &= word - 1;
    }
}

MarkerLine EntitiesText::FindEntitiesStart() const {
    for (std::size_t at = text_.find(kEntitiesLine); at != std::string_view::npos;
         at = text_.find(kEntitiesLine, at + 1)) {
        if (at != 0 && text_[at - 1] != '\n') continue;
        if (const std::size_t next = NextAfter(text_, at, kEntitiesLine.size()); next != 0) {
            return FindRecordEnd(next);
        }
    }
    return {};
}

RecordBounds EntitiesText::FindRecordBounds(TextLine typeLine) const {
    if (typeLine.In(text_) == kGroupCodeZero) return {{true, typeLine, kGroupCodeZero}, false, {}};
    RecordBounds bounds;
    MarkerLine found = FindMarkerLine(typeLine.next, kZeroOrLayer);
    if (found.found && found.marker == kGroupCodeLayer) {
        // The value line; it may itself be the closing "  0".
        bounds.hasLayer = true;
        bounds.layer = found.line.next < text_.size() ? LineAt(text_, found.line.next) : TextLine{};
        found = FindRecordEnd(found.line.next);
    }
    if (!found.found) return {};
    bounds.closing = found;
    return bounds;
}

}  // namespace tolvaner::engine
