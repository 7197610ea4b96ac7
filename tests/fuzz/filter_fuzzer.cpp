// Fuzz target: the line reader and the entity filter (and the layer census
// that --list-layers shows) on any bytes, with the selection and colour
// option taken from the input's first bytes (filter_input.h). Besides the
// sanitizers' findings, a broken promise of the engine traps:
//   - lines are the bytes split at LF (a CR before it belongs to the line end);
//   - an accepted result is the source lines in order less whole records,
//     as many as the filter says it dropped, its bytes each line followed
//     by CR LF;
//   - the colour option changes only values right after a " 62" line;
//   - a refused file leaves the result's count as it was;
//   - the census and the filter agree on which files they refuse and, where
//     no chain is involved, on how many records the selection drops.
// The buffers live from one input to the next, as the window's do, so that
// lines of a longer earlier file stand past the count; DxfLineBuffer::Line
// asserts that none of them is read (assertions must be on).

#ifdef NDEBUG
#error "the fuzz targets rely on the engine's assertions: build without NDEBUG"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entities_section.h"
#include "engine/entity_filter.h"
#include "engine/layer_census.h"
#include "engine/line_splitter.h"
#include "engine/listed_layers.h"
#include "platform/dialogs.h"
#include "tests/fuzz/filter_input.h"

namespace {

using tolvaner::engine::DxfLineBuffer;

// The filter shows at most its one message; it asks nothing.
class MessageCounter : public tolvaner::platform::Dialogs {
public:
    void ShowMessage(std::string_view) override { ++messages; }
    int AskYesNo(std::string_view) override { __builtin_trap(); }
    std::string AskText(std::string_view, std::string_view, std::string_view) override {
        __builtin_trap();
    }
    int messages = 0;
};

void Require(bool promise) {
    if (!promise) __builtin_trap();
}

bool Inside(std::string_view line, std::string_view bytes) {
    const char* begin = bytes.data();
    return line.data() >= begin && line.data() + line.size() <= begin + bytes.size();
}

// Each line starts where the one before ended plus its line end (LF or CR
// LF), holds no LF, and the last one ends the bytes (or its line end does).
void CheckSplit(const DxfLineBuffer& lines, std::string_view file) {
    const std::string_view bytes = lines.Text();
    Require(bytes == file);
    std::size_t pos = 0;
    for (int i = 1; i <= lines.Count(); ++i) {
        const std::string_view line = lines.Line(i);
        Require(Inside(line, bytes));
        Require(static_cast<std::size_t>(line.data() - bytes.data()) == pos);
        Require(line.find('\n') == std::string_view::npos);
        pos += line.size();
        if (pos == bytes.size()) {
            Require(i == lines.Count());  // text after the last line end
            break;
        }
        if (bytes.compare(pos, 2, "\r\n") == 0) {
            pos += 2;
        } else {
            Require(bytes[pos] == '\n');
            pos += 1;
        }
    }
    Require(pos == bytes.size());
}

// Lines 1 to Count(), as views.
std::vector<std::string_view> LinesOf(const DxfLineBuffer& buffer) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(buffer.Count()));
    for (int i = 1; i <= buffer.Count(); ++i) lines.push_back(buffer.Line(i));
    return lines;
}

// The records the census counts that the selection names, chains aside.
int CensusDrops(const tolvaner::engine::LayerCensusResult& census,
                const tolvaner::engine::DeleteSelection& selection) {
    tolvaner::engine::ListedLayers listed(selection.layers, selection.jwcadForm);
    listed.StartFile(census.encoding);
    int drops = 0;
    for (const auto& layer : census.layers) {
        if (!layer.hasOwnLayer || !listed.Contains(layer.layer)) {
            continue;
        }
        for (const auto& type : layer.types) {
            const auto& types = selection.types;
            if (std::find(types.begin(), types.end(), type.type) != types.end()) {
                drops += type.count;
            }
        }
    }
    return drops;
}

// The model's own way through the lines, one line at a time: the first line
// from `from` on that reads text, or 0.
int FindLine(const DxfLineBuffer& lines, int from, std::string_view text) {
    for (int i = from; i <= lines.Count(); ++i) {
        if (lines.Line(i) == text) return i;
    }
    return 0;
}

// Checks that `out` is the lines of `lines` (as the filter left them) less
// whole records: the head through the "  0" after "ENTITIES", then each
// record (its type line through the next "  0") either whole or not at all,
// then the tail from "ENDSEC". Returns how many records were left out.
// Records end at their first "  0", so keeping a record wherever the result
// goes on with its lines finds a way through whenever there is one.
int WholeRecordsLeftOut(const DxfLineBuffer& lines, const std::vector<std::string_view>& out) {
    namespace engine = tolvaner::engine;
    const int n = lines.Count();
    const int entities = FindLine(lines, 1, engine::kEntitiesLine);
    int c = entities == 0 ? 0 : FindLine(lines, entities + 1, engine::kGroupCodeZero);
    Require(c != 0 && out.size() >= static_cast<std::size_t>(c));
    for (int i = 1; i <= c; ++i) Require(out[static_cast<std::size_t>(i - 1)] == lines.Line(i));
    std::size_t p = static_cast<std::size_t>(c);
    int leftOut = 0;
    for (;;) {
        Require(c < n);
        if (lines.Line(c + 1) == engine::kEndSectionLine) break;
        const int t = c + 1;
        const int end = FindLine(lines, t, engine::kGroupCodeZero);
        Require(end != 0);
        const auto length = static_cast<std::size_t>(end - t + 1);
        bool kept = p + length <= out.size();
        for (std::size_t k = 0; kept && k < length; ++k) {
            kept = out[p + k] == lines.Line(t + static_cast<int>(k));
        }
        if (kept) {
            p += length;
        } else {
            ++leftOut;
        }
        c = end;
    }
    Require(out.size() - p == static_cast<std::size_t>(n - c));
    for (int i = c + 1; i <= n; ++i) Require(out[p++] == lines.Line(i));
    return leftOut;
}

bool NamesAChain(const tolvaner::engine::DeleteSelection& selection) {
    const auto& types = selection.types;
    return std::find(types.begin(), types.end(), "POLYLINE") != types.end() ||
           std::find(types.begin(), types.end(), "INSERT") != types.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace engine = tolvaner::engine;
    static DxfLineBuffer sourceLines;
    static DxfLineBuffer resultLines;

    const tolvaner::fuzz::FilterInput input = tolvaner::fuzz::DecodeFilterInput(
        std::string_view(reinterpret_cast<const char*>(data), size));

    sourceLines.SpareBytes().assign(input.file);
    const int expectedCount = engine::CountLines(input.file);
    const int countBefore = sourceLines.Count();
    if (!engine::AdoptSpareBytesAsLines(sourceLines)) {
        Require(expectedCount > engine::MaxLines);
        Require(sourceLines.Count() == countBefore);
        return 0;
    }
    Require(sourceLines.Count() == expectedCount);
    CheckSplit(sourceLines, input.file);

    const std::vector<std::string_view> before = LinesOf(sourceLines);
    const engine::LayerCensusResult census = engine::LayerCensus(sourceLines);

    MessageCounter dialogs;
    const int resultCountBefore = resultLines.Count();
    const engine::FilterResult result =
        engine::FilterEntities(input.selection, sourceLines, resultLines, dialogs);
    const std::vector<std::string_view> after = LinesOf(sourceLines);
    Require(after.size() == before.size());

    if (!result.accepted) {
        Require(dialogs.messages == 1);
        Require(resultLines.Count() == resultCountBefore);
        if (!input.selection.blackMode) Require(!census.accepted);
        return 0;
    }
    Require(dialogs.messages == 0);
    if (!input.selection.blackMode) {
        Require(census.accepted);
        if (!NamesAChain(input.selection)) {
            Require(result.removedRecords == CensusDrops(census, input.selection));
        }
    }

    // Only a value right after a " 62" line may have become "     7".
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        Require(input.selection.blackMode && i > 0 && after[i - 1] == engine::kGroupCodeColour &&
                after[i] == engine::kColourSeven);
    }

    // The result's bytes are its lines, each followed by CR LF: what is written.
    const std::vector<std::string_view> out = LinesOf(resultLines);
    std::string joined;
    for (const std::string_view line : out) (joined += line) += "\r\n";
    Require(resultLines.CrLfThroughout() && resultLines.Text() == joined);
    Require(WholeRecordsLeftOut(sourceLines, out) == result.removedRecords);
    return 0;
}
