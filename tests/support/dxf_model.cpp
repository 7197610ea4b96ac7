/*
 * Splits a drawing into lines, finds the records of its ENTITIES section, and rebuilds the lines
 * without the records a selection drops. PlainLines makes the list, ModelOf describes it by line
 * indexes or gives nothing, and ModelFilter copies ranges of that list by those indexes. The lines
 * handed to ModelFilter must therefore be the very ones ModelOf read.
 */
#include "tests/support/dxf_model.h"

#include <algorithm>

namespace tolvaner::support {

DxfLines PlainLines(std::string_view bytes) {
    DxfLines lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        // A CR is dropped only before an LF: "a\r\nb\r" gives "a" and "b\r".
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    return lines;
}

// " -62 " gives -62, while a blank line, a lone sign or "1 2" gives nothing.
std::optional<int> ModelCodeOf(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t end = line.find_last_not_of(" \t") + 1;
    const std::size_t digits = first + (line[first] == '-' || line[first] == '+' ? 1 : 0);
    if (digits == end) return std::nullopt;
    for (std::size_t k = digits; k < end; ++k) {
        if (line[k] < '0' || line[k] > '9') return std::nullopt;
    }
    // Only small codes mean anything; long runs of digits stand for a large one.
    const std::string text = line.substr(digits, end - digits);
    // For all zeros the search gives npos, which min turns into the size, so "000" reads as 0.
    // "0000062" has two significant digits and reads as 62. More than six, with either sign, give
    // 1000000, so stoi cannot overflow.
    const std::size_t significant = std::min(text.find_first_not_of('0'), text.size());
    if (text.size() - significant > 6) return 1000000;
    const int value = std::stoi(text);
    return line[first] == '-' ? -value : value;
}

std::optional<DxfModel> ModelOf(const DxfLines& lines) {
    if (!lines.empty() && lines[0].starts_with("AutoCAD Binary DXF")) return std::nullopt;
    // The code of the pair whose code line is line i; none when that is no
    // code or has no value line after it.
    const auto codeAt = [&](std::size_t i) -> std::optional<int> {
        if (i + 1 >= lines.size()) return std::nullopt;
        return ModelCodeOf(lines[i]);
    };
    std::size_t i = 0;
    bool afterSection = false;
    for (;; i += 2) {
        const std::optional<int> code = codeAt(i);
        if (!code) return std::nullopt;
        if (*code == 2 && afterSection && lines[i + 1] == "ENTITIES") break;
        // Set after the test above, so it speaks of the pair just before: (2, ENTITIES) counts
        // only directly after (0, SECTION).
        afterSection = *code == 0 && lines[i + 1] == "SECTION";
    }
    DxfModel model;
    // afterSection starts false, so a pair has gone before and i is at least 2.
    model.sectionStart = i - 2;
    do {
        i += 2;
        if (!codeAt(i)) return std::nullopt;
    } while (*codeAt(i) != 0);
    // Pairs between (2, ENTITIES) and the first code 0 stay in the head. When SECTION's code line
    // is 0 and a record follows at once, headLines is 4.
    model.headLines = i;
    while (lines[i + 1] != "ENDSEC") {
        ModelRecord record;
        record.start = i;
        for (i += 2;; i += 2) {
            const std::optional<int> code = codeAt(i);
            if (!code) return std::nullopt;
            if (*code == 0) break;
            if (*code == 8 && !record.layer) record.layer = lines[i + 1];
            if (*code == 62) record.colourValues.push_back(i + 1);
        }
        // Each record ends where the next one or the tail starts, so head, records and tail cover
        // the lines without a gap.
        record.end = i;
        model.records.push_back(record);
    }
    model.tailStart = i;
    // The tail's pairs must reach a (0, EOF) pair: a drawing cut short has none.
    for (;; i += 2) {
        const std::optional<int> code = codeAt(i);
        if (!code) return std::nullopt;
        if (*code == 0 && lines[i + 1] == "EOF") break;
    }
    return model;
}

ModelResult ModelFilter(const DxfLines& lines, const DxfModel& model,
                        const ModelSelection& selection) {
    ModelResult out;
    out.lines.assign(lines.begin(), lines.begin() + static_cast<long>(model.headLines));
    std::string chain;  // the member type after a dropped POLYLINE or INSERT
    for (const ModelRecord& r : model.records) {
        const std::string& type = r.Type(lines);
        bool drop;
        // Members of a dropped record go with it whatever their own layer, and each counts as
        // removed: a POLYLINE, two VERTEX and a SEQEND make four. Another type ends the chain and
        // is judged by itself below.
        if (!chain.empty() && (type == chain || type == "SEQEND")) {
            drop = true;
            if (type == "SEQEND") chain.clear();
        } else if (type == "SEQEND") {
            drop = false;  // only with the POLYLINE or INSERT it ends
        } else {
            chain.clear();
            const auto& types = selection.types;
            drop = std::find(types.begin(), types.end(), type) != types.end() && r.layer &&
                   selection.isListedLayer(*r.layer);
            if (drop && type == "POLYLINE") chain = "VERTEX";
            if (drop && type == "INSERT") chain = "ATTRIB";
        }
        if (drop) {
            ++out.removed;
            continue;
        }
        const std::size_t at = out.lines.size();
        out.lines.insert(out.lines.end(), lines.begin() + static_cast<long>(r.start),
                         lines.begin() + static_cast<long>(r.end));
        if (selection.blackMode && !r.colourValues.empty()) {
            for (const std::size_t v : r.colourValues) out.lines[at + v - r.start] = "     7";
            ++out.recoloured;
        }
    }
    out.lines.insert(out.lines.end(), lines.begin() + static_cast<long>(model.tailStart),
                     lines.end());
    return out;
}

}  // namespace tolvaner::support
