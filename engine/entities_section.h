#pragma once
// Finding the way through the ENTITIES section of a file's bytes by its
// marker lines, compared byte for byte. A record runs from its type line (the
// line after a "  0") up to and including the next line that reads "  0".
// Lines are found by the rule of line_splitter.h, and every search stops at
// the end of the bytes: a search that finds nothing there reports it, which
// the callers take as a broken file.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tolvaner::engine {

inline constexpr std::string_view kEntitiesLine = "ENTITIES";
inline constexpr std::string_view kEndSectionLine = "ENDSEC";
inline constexpr std::string_view kGroupCodeZero = "  0";
inline constexpr std::string_view kGroupCodeLayer = "  8";
inline constexpr std::string_view kGroupCodeColour = " 62";
// Colour number 7 as DXF writes a 16-bit integer, right-aligned in six columns.
inline constexpr std::string_view kColourSeven = "     7";

// One line of a file's bytes: bytes start to end, without its line end; the
// next line starts at next (the size of the bytes after the last line).
struct TextLine {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;

    std::string_view In(std::string_view text) const { return text.substr(start, end - start); }
};

// The line that starts at start, which must be before the end of text.
// Inline and byte by byte: the lines asked for (type names, layer names,
// group codes) are a few bytes long, shorter than a call to memchr is worth.
inline TextLine LineAt(std::string_view text, std::size_t start) {
    const std::size_t size = text.size();
    std::size_t at = start;
    while (at < size && text[at] != '\n') ++at;
    if (at == size) return {start, size, size};
    const std::size_t end = at > start && text[at - 1] == '\r' ? at - 1 : at;
    return {start, end, at + 1};
}

// The marker lines a search looks for; "  0" always ends it.
enum MarkerSet : unsigned {
    kZeroOnly = 0,
    kZeroOrLayer = 1,   // also "  8"
    kZeroOrColour = 2,  // also " 62"
};

struct MarkerLine {
    bool found = false;
    TextLine line;
    std::string_view marker;  // kGroupCodeZero, kGroupCodeLayer or kGroupCodeColour
};

struct RecordBounds {
    MarkerLine closing;  // FindRecordEnd
    // The line after the record's first "  8", looked for only between its
    // type line and its closing "  0" (so at most the closing line itself).
    bool hasLayer = false;
    TextLine layer;
};

enum class AfterRecord {
    NextRecord,  // a type line follows
    Tail,        // the next line reads "ENDSEC": the records are done
    Broken,      // zero is the last line: no line is left to test
};

struct NextLine {
    AfterRecord after = AfterRecord::Broken;
    TextLine line;  // the type line or "ENDSEC", unless Broken
};

// The searches are defined here, inline: the filter makes several for each
// record of a file, and as calls into another file they cost a tenth of a
// batch run.
namespace detail {

constexpr std::size_t kMarkerBytes = 3;  // every marker is a group code of three columns

// Where the next line starts when the line that starts at s ends right
// after its first `length` bytes (at the end of text, at LF, or at CR LF);
// 0 when it goes on.
inline std::size_t NextAfter(std::string_view text, std::size_t s, std::size_t length) {
    const std::size_t e = s + length;
    const std::size_t size = text.size();
    if (e == size) return size;
    const char* const d = text.data();
    if (d[e] == '\n') return e + 1;
    return d[e] == '\r' && e + 1 < size && d[e + 1] == '\n' ? e + 2 : 0;
}

// The line starting at s when it reads a marker of the set.
inline MarkerLine MarkerAt(std::string_view text, std::size_t s, MarkerSet markers) {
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

}  // namespace detail

// A file's bytes with an index of its marker lines: for each of "  0", "  8"
// and " 62", one bit for each LF after which a line reads it. The index is
// made in one pass over the bytes, 16 at a time with SSE2 (every x86-64
// processor has it), so that each of the thousands of searches a file takes
// is a step to the next bit.
class EntitiesText {
public:
    explicit EntitiesText(std::string_view text);

    std::string_view Text() const { return text_; }

    // The first line from the one that starts at from (a line start) on that
    // reads "  0" or another marker of the set.
    MarkerLine FindMarkerLine(std::size_t from, MarkerSet markers) const;

    // The "  0" line that follows the first "ENTITIES" line: the line before
    // the first record. Not found when there is no "ENTITIES" line or no
    // "  0" after it.
    MarkerLine FindEntitiesStart() const;

    // The closing "  0" of the record whose type line starts at typeLine; not
    // found when no line from the type line to the last reads "  0".
    MarkerLine FindRecordEnd(std::size_t typeLine) const {
        return FindMarkerLine(typeLine, kZeroOnly);
    }

    // The closing "  0" and the layer of the record whose type line is
    // typeLine, in one pass over the record.
    RecordBounds FindRecordBounds(TextLine typeLine) const;

    // What follows zero, the "  0" line that ends the head or a record.
    NextLine WhatFollows(const TextLine& zero) const {
        if (zero.next >= text_.size()) return {};
        const TextLine line = LineAt(text_, zero.next);
        return {line.In(text_) == kEndSectionLine ? AfterRecord::Tail : AfterRecord::NextRecord,
                line};
    }

private:
    std::string_view text_;
    // Bit q of a word (q counted from the word's first byte): an LF at q, and
    // the line after it reads the marker, line end included.
    struct MarkerWords {
        std::uint64_t zero = 0;
        std::uint64_t layer = 0;
        std::uint64_t colour = 0;
    };
    std::vector<MarkerWords> words_;
};

inline MarkerLine EntitiesText::FindMarkerLine(std::size_t from, MarkerSet markers) const {
    if (from >= text_.size()) return {};
    // The first line has no LF before it; every other line starts after an
    // LF at q >= from - 1 (from is a line start).
    if (from == 0) {
        if (const MarkerLine m = detail::MarkerAt(text_, 0, markers); m.found) return m;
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
    const std::size_t end = s + detail::kMarkerBytes;
    const std::size_t next = end == text_.size() ? end : end + (text_[end] == '\r' ? 2 : 1);
    const bool zero = ((words_[w].zero >> bit) & 1) != 0;
    return {true,
            {s, end, next},
            zero                      ? kGroupCodeZero
            : markers == kZeroOrLayer ? kGroupCodeLayer
                                      : kGroupCodeColour};
}

inline RecordBounds EntitiesText::FindRecordBounds(TextLine typeLine) const {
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
