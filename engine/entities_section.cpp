#include "engine/entities_section.h"

#include <bit>
#include <cstdint>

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
            word.zero |= mask(_mm_and_si128(blankCode, equal(c3, '0'))) << k;
            word.layer |= mask(_mm_and_si128(blankCode, equal(c3, '8'))) << k;
            word.colour |= mask(_mm_and_si128(_mm_and_si128(start, equal(c2, '6')), equal(c3, '2')))
                           << k;
        }
    }
#endif
    for (; q < size; ++q) {
        if (text[q] != '\n' || q + 1 == size) continue;
        const std::uint64_t bit = std::uint64_t{1} << (q % 64);
        MarkerWords& word = words_[q / 64];
        if (MarkerAt(text, q + 1, kZeroOnly).found) word.zero |= bit;
        if (MarkerAt(text, q + 1, kZeroOrLayer).marker == kGroupCodeLayer) word.layer |= bit;
        if (MarkerAt(text, q + 1, kZeroOrColour).marker == kGroupCodeColour) word.colour |= bit;
    }
}

MarkerLine EntitiesText::FindMarkerLine(std::size_t from, MarkerSet markers) const {
    if (from >= text_.size()) return {};
    // The first line has no LF before it; every other line starts after an
    // LF at q >= from - 1 (from is a line start).
    if (from == 0) {
        if (const MarkerLine m = MarkerAt(text_, 0, markers); m.found) return m;
        from = 1;
    }
    --from;
    const auto wanted = [markers](const MarkerWords& word) {
        return word.zero | (markers == kZeroOrLayer ? word.layer : 0) |
               (markers == kZeroOrColour ? word.colour : 0);
    };
    std::size_t w = from / 64;
    std::uint64_t bits = wanted(words_[w]) & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
        if (++w == words_.size()) return {};
        bits = wanted(words_[w]);
    }
    const auto bit = static_cast<unsigned>(std::countr_zero(bits));
    const std::size_t s = w * 64 + bit + 1;
    const std::size_t end = s + kMarkerBytes;
    const std::size_t next = end == text_.size() ? end : end + (text_[end] == '\r' ? 2 : 1);
    const bool zero = ((words_[w].zero >> bit) & 1) != 0;
    return {true,
            {s, end, next},
            zero                      ? kGroupCodeZero
            : markers == kZeroOrLayer ? kGroupCodeLayer
                                      : kGroupCodeColour};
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
