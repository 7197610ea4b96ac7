#pragma once
// Finding the way through the ENTITIES section by its marker lines, compared
// byte for byte. A record runs from its type line (the line after a "  0") up
// to and including the next line that reads "  0". Every search stops at the
// buffer's last line; a search that finds nothing there returns 0, which the
// callers take as a broken file.

#include <string_view>

#include "engine/dxf_line_buffer.h"

namespace tolvaner::engine {

inline constexpr std::string_view kEntitiesLine = "ENTITIES";
inline constexpr std::string_view kEndSectionLine = "ENDSEC";
inline constexpr std::string_view kGroupCodeZero = "  0";
inline constexpr std::string_view kGroupCodeLayer = "  8";
inline constexpr std::string_view kGroupCodeColour = " 62";
// Colour number 7 as DXF writes a 16-bit integer, right-aligned in six columns.
inline constexpr std::string_view kColourSeven = "     7";

// The first line from `from` to `to` (both included) that reads text; 0 when none does.
// Inline, so that the comparison with a marker of three bytes is made in place.
inline int FindLine(const DxfLineBuffer& lines, int from, int to, std::string_view text) {
    for (int i = from; i <= to; ++i) {
        if (lines.Line(i) == text) return i;
    }
    return 0;
}

// The "  0" that follows the first "ENTITIES" line: the line before the first
// record. 0 when there is no "ENTITIES" line or no "  0" after it.
int FindEntitiesStart(const DxfLineBuffer& lines);

// The closing "  0" of the record whose type line is typeLine; 0 when no line
// from typeLine to the last reads "  0".
inline int FindRecordEnd(const DxfLineBuffer& lines, int typeLine) {
    return FindLine(lines, typeLine, lines.Count(), kGroupCodeZero);
}

// The number of the line that holds the record's own layer name: the line
// after its first "  8", looked for only between its type line and its
// closing "  0". 0 when the record has no "  8" line of its own.
int FindOwnLayer(const DxfLineBuffer& lines, int typeLine, int closingLine);

struct RecordBounds {
    int closingLine = 0;  // FindRecordEnd
    int layerLine = 0;    // FindOwnLayer; 0 also when closingLine is 0
};

// FindRecordEnd and FindOwnLayer in one pass over the record.
inline RecordBounds FindRecordBounds(const DxfLineBuffer& lines, int typeLine) {
    const int n = lines.Count();
    if (typeLine > n) return {};
    if (lines.Line(typeLine) == kGroupCodeZero) return {typeLine, 0};
    int layerCode = 0;
    for (int i = typeLine + 1; i <= n; ++i) {
        const std::string_view line = lines.Line(i);
        if (line == kGroupCodeZero) return {i, layerCode == 0 ? 0 : layerCode + 1};
        if (layerCode == 0 && line == kGroupCodeLayer) layerCode = i;
    }
    return {};
}

enum class AfterRecord {
    NextRecord,  // line c + 1 is the next record's type line
    Tail,        // line c + 1 reads "ENDSEC": the records are done
    Broken,      // c is the last line: no line is left to test
};

// What follows line c, the "  0" that ends the head or a record.
inline AfterRecord WhatFollows(const DxfLineBuffer& lines, int c) {
    if (c >= lines.Count()) return AfterRecord::Broken;
    return lines.Line(c + 1) == kEndSectionLine ? AfterRecord::Tail : AfterRecord::NextRecord;
}

}  // namespace tolvaner::engine
