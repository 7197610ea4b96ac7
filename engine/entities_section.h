#pragma once
// Finding the way through the ENTITIES section of a file's bytes by its
// marker lines, compared byte for byte. A record runs from its type line (the
// line after a "  0") up to and including the next line that reads "  0".
// Lines are found by the rule of line_splitter.h, and every search stops at
// the end of the bytes: a search that finds nothing there reports it, which
// the callers take as a broken file.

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

}  // namespace tolvaner::engine
