#pragma once
// The tests' own reading of a DXF file, written plainly over a list of lines
// and apart from the engine, so that the engine is not checked against
// itself: pairs of a code line and a value line from the first line, the
// head up to the first record after the (0, SECTION) (2, ENTITIES) pairs,
// records from one code-0 pair to the next, the tail from the ENDSEC record
// on, whose pairs reach a (0, EOF) pair; and what the filter must make of it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::support {

using DxfLines = std::vector<std::string>;

// A file's lines by the rule of engine/line_ends.h, written plainly
// (one find a line) so that the engine's fast readers are checked against it.
DxfLines PlainLines(std::string_view bytes);

// A code line's code: blanks or tabs, an optional sign, digits, blanks or tabs.
std::optional<int> ModelCodeOf(const std::string& line);

struct ModelRecord {
    std::size_t start = 0;                  // index of its code-0 line; its type line follows
    std::size_t end = 0;                    // index of the next record's code-0 line
    std::optional<std::string> layer;       // the value of its first code-8 pair
    std::vector<std::size_t> colourValues;  // indexes of its code-62 values

    const std::string& Type(const DxfLines& lines) const { return lines[start + 1]; }
};

struct DxfModel {
    std::size_t sectionStart = 0;  // index of the (0, SECTION) line before (2, ENTITIES)
    std::size_t headLines = 0;     // the lines before the first record
    std::vector<ModelRecord> records;
    std::size_t tailStart = 0;  // index of the ENDSEC record's code-0 line
};

// Nothing when the filter must refuse the file.
std::optional<DxfModel> ModelOf(const DxfLines& lines);

struct ModelSelection {
    std::vector<std::string> types;
    std::function<bool(const std::string& layer)> isListedLayer;
    bool blackMode = false;
};

struct ModelResult {
    DxfLines lines;  // head, kept records (their colour values "     7" under blackMode), tail
    int removed = 0;
    int recoloured = 0;  // kept records with a code-62 pair, under blackMode
};

// A dropped POLYLINE takes the VERTEX records right after it and one SEQEND,
// a dropped INSERT its ATTRIB records and one SEQEND.
ModelResult ModelFilter(const DxfLines& lines, const DxfModel& model,
                        const ModelSelection& selection);

}  // namespace tolvaner::support
