// Fuzz target: the line reader, the entity filter and the layer census that
// --list-layers shows, on any bytes, with the selection, the colour option
// and the line limit taken from the input's first bytes (filter_input.h).
// Besides the sanitizers' findings, a broken promise of the engine traps:
//   - every form of the line-end scan (portable, SSE2, AVX2: those the
//     build and the processor run) counts the lines and finds a bare LF as
//     the plain line split does;
//   - the buffer holds the bytes as read, its count the lines by the rule of
//     line_ends.h, and a file over the limit leaves it as it was;
//   - a file is refused exactly when the tests' own model of its pairs
//     (tests/support/dxf_model.h) finds it broken, and a refused file leaves
//     the result as it was;
//   - an accepted result is the source less whole records, apart from the
//     colour values that became "     7" (the model's result, line for
//     line), each line followed by CR LF, and it says as many removed and
//     recoloured records as the model;
//   - the source is not changed;
//   - the census and the filter agree on which files they refuse and, where
//     no chain is involved, on how many records the selection drops;
//   - the block walk of the ENTITIES section, with AVX2 and without, gives
//     what the pair walk gives: the same bytes, counts, message and reason.
//     Inputs with bit 4 of the options are rewritten in the form the blocks
//     read (filter_input.h), and every input is filtered once more in that
//     form with a code line in another form every few pairs, where the
//     blocks stop and the pairs go on; how many files the blocks read
//     whole, in part and not at all is printed at the end.
// The buffers live from one input to the next, as the window's do.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity_filter.h"
#include "engine/layer_census.h"
#include "engine/line_ends.h"
#include "engine/listed_layers.h"
#include "engine/record_tally.h"
#include "platform/dialogs.h"
#include "tests/fuzz/filter_input.h"
#include "tests/support/dxf_model.h"

namespace {

using tolvaner::engine::DxfLineBuffer;
using tolvaner::engine::ResultRuns;
using tolvaner::support::DxfLines;
using tolvaner::support::PlainLines;

// The filter shows at most its one message; it asks nothing.
class MessageCounter : public tolvaner::platform::Dialogs {
public:
    void ShowMessage(std::string_view) override { ++messages; }
    void ShowFailure(std::string_view message, std::string_view why) override {
        ShowMessage(message);
        reason = why;
    }
    std::string reason;
    int AskYesNo(std::string_view) override { __builtin_trap(); }
    std::string AskText(std::string_view, std::string_view, std::string_view) override {
        __builtin_trap();
    }
    int messages = 0;
};

void Require(bool promise) {
    if (!promise) __builtin_trap();
}

// The records the census counts that the selection names, chains aside.
int CensusDrops(const tolvaner::engine::LayerCensusResult& census,
                const tolvaner::engine::DeleteSelection& selection) {
    tolvaner::engine::ListedLayers listed(selection.layers, selection.jwcadForm,
                                          selection.wildcards);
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

// The census counts a SEQEND by its own layer; the filter takes one only with
// its POLYLINE or INSERT.
bool NamesAChain(const tolvaner::engine::DeleteSelection& selection) {
    const auto& types = selection.types;
    return std::find(types.begin(), types.end(), "POLYLINE") != types.end() ||
           std::find(types.begin(), types.end(), "INSERT") != types.end() ||
           std::find(types.begin(), types.end(), "SEQEND") != types.end();
}

// Of the files the block walk may read (accepted, CR LF throughout; each
// input and its form with stops): those whose records the blocks read all of,
// some of (the blocks stopped and the pairs went on), none of; and the records each walk read.
// Printed when the run ends.
struct WalkCounts {
    long whole = 0;
    long part = 0;
    long none = 0;
    long byBlocks = 0;
    long byPairs = 0;

    ~WalkCounts() {
        std::fprintf(stderr,
                     "block walk: of %ld files it may read, %ld read by blocks throughout, %ld by "
                     "blocks and pairs, %ld by pairs alone; records %ld by blocks, %ld by pairs\n",
                     whole + part + none, whole, part, none, byBlocks, byPairs);
    }
};

WalkCounts walkCounts;

// The block walks (with AVX2 where the processor has it, and without) give
// what the pair walk gives. result, runs and dialogs are those of the run's
// own walk on source; a file of `records` records that it accepted counts.
void RequireSameWalks(const tolvaner::engine::DeleteSelection& selection,
                      const DxfLineBuffer& source, const tolvaner::engine::FilterResult& result,
                      const ResultRuns& runs, const MessageCounter& dialogs, int records) {
    namespace engine = tolvaner::engine;
    for (const engine::RecordWalk walk :
         {engine::RecordWalk::BaselineBlocks, engine::RecordWalk::Pairs}) {
        static ResultRuns otherRuns;
        MessageCounter otherDialogs;
        const engine::FilterResult other =
            engine::FilterEntities(selection, source, otherRuns, otherDialogs, nullptr, walk);
        Require(other.accepted == result.accepted && other.noMemory == result.noMemory);
        Require(otherDialogs.messages == dialogs.messages && otherDialogs.reason == dialogs.reason);
        Require(other.removedRecords == result.removedRecords &&
                other.recolouredRecords == result.recolouredRecords);
        Require(otherRuns.Text() == runs.Text());
        Require(walk != engine::RecordWalk::Pairs || other.recordsByBlocks == 0);
        Require(walk == engine::RecordWalk::Pairs ||
                other.recordsByBlocks == result.recordsByBlocks);
    }
    // The preview's tally: what the blocks count is what the pairs count,
    // and counting changes nothing of the result.
    engine::RecordTally tallies[2];
    const engine::RecordWalk tallyWalks[2] = {engine::RecordWalk::Blocks,
                                              engine::RecordWalk::Pairs};
    for (int i = 0; i < 2; ++i) {
        static ResultRuns otherRuns;
        MessageCounter otherDialogs;
        const engine::FilterResult other = engine::FilterEntities(
            selection, source, otherRuns, otherDialogs, &tallies[i], tallyWalks[i]);
        Require(other.accepted == result.accepted && other.noMemory == result.noMemory);
        Require(other.removedRecords == result.removedRecords &&
                other.recolouredRecords == result.recolouredRecords);
        Require(otherRuns.Text() == runs.Text());
    }
    // A refused file's records are counted only up to where it broke, and
    // shown nowhere.
    Require(!result.accepted || (tallies[0].Layers() == tallies[1].Layers() &&
                                 tallies[0].encoding == tallies[1].encoding));
    if (!result.accepted || !source.CrLfThroughout() || records == 0) {
        return;
    }
    Require(result.recordsByBlocks <= records);
    if (result.recordsByBlocks == 0) {
        ++walkCounts.none;
    } else if (result.recordsByBlocks == records) {
        ++walkCounts.whole;
    } else {
        ++walkCounts.part;
    }
    walkCounts.byBlocks += result.recordsByBlocks;
    walkCounts.byPairs += records - result.recordsByBlocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace engine = tolvaner::engine;
    namespace support = tolvaner::support;
    static DxfLineBuffer sourceLines;
    static ResultRuns resultRuns;

    const tolvaner::fuzz::FilterInput input = tolvaner::fuzz::DecodeFilterInput(
        std::string_view(reinterpret_cast<const char*>(data), size));
    const DxfLines lines = PlainLines(input.file);

    bool crLfThroughout = true;
    for (std::size_t p = 0; p < input.file.size(); ++p) {
        if (input.file[p] == '\n' && (p == 0 || input.file[p - 1] != '\r')) {
            crLfThroughout = false;
        }
    }
    for (const engine::LineEndScan form :
         {engine::LineEndScan::Portable, engine::LineEndScan::Sse2, engine::LineEndScan::Avx2}) {
        if (!engine::CanScanBy(form)) continue;
        const engine::LineEnds ends = engine::ScanLineEnds(input.file, form);
        Require(static_cast<std::size_t>(ends.lines) == lines.size() &&
                ends.crLfThroughout == crLfThroughout);
    }

    sourceLines.SpareBytes().assign(input.file);
    const std::string before(sourceLines.Text());
    if (!engine::AdoptSpareBytesAsLines(sourceLines, input.maxLines)) {
        Require(input.maxLines != engine::kNoLineLimit &&
                lines.size() > static_cast<std::size_t>(input.maxLines));
        Require(sourceLines.Text() == before);
        return 0;
    }
    Require(sourceLines.Text() == input.file);
    Require(static_cast<std::size_t>(sourceLines.Count()) == lines.size());

    const std::optional<support::DxfModel> model = support::ModelOf(lines);
    const engine::LayerCensusResult census = engine::LayerCensus(sourceLines);
    Require(census.accepted == model.has_value());

    MessageCounter dialogs;
    const engine::FilterResult result =
        engine::FilterEntities(input.selection, sourceLines, resultRuns, dialogs);
    Require(sourceLines.Text() == input.file);
    const int records = model ? static_cast<int>(model->records.size()) : 0;
    RequireSameWalks(input.selection, sourceLines, result, resultRuns, dialogs, records);
    // The same file with a code line in another form every few pairs, where
    // the blocks stop and the pairs go on: as often as the blocks read on.
    {
        static DxfLineBuffer stopping;
        static ResultRuns stoppingRuns;
        stopping.SpareBytes() =
            tolvaner::fuzz::FastForm(input.file, 2 + static_cast<unsigned>(size % 29));
        if (engine::AdoptSpareBytesAsLines(stopping, engine::kNoLineLimit)) {
            MessageCounter stoppingDialogs;
            const engine::FilterResult stopped =
                engine::FilterEntities(input.selection, stopping, stoppingRuns, stoppingDialogs);
            RequireSameWalks(input.selection, stopping, stopped, stoppingRuns, stoppingDialogs,
                             records);
        }
    }
    Require(result.accepted == model.has_value());
    if (!result.accepted) {
        Require(dialogs.messages == 1);
        Require(resultRuns.Text().empty());  // nothing of a broken file is written
        return 0;
    }
    Require(dialogs.messages == 0);
    if (!NamesAChain(input.selection)) {
        Require(result.removedRecords == CensusDrops(census, input.selection));
    }

    // Layer values are judged as the engine decodes them (tested on their own).
    const engine::DeleteSelection& selection = input.selection;
    engine::ListedLayers listed(selection.layers, selection.jwcadForm, selection.wildcards);
    listed.StartFile(census.encoding);
    const support::ModelResult expected = support::ModelFilter(
        lines, *model,
        {selection.types, [&listed](const std::string& layer) { return listed.Contains(layer); },
         selection.blackMode});
    std::string joined;
    for (const std::string& line : expected.lines) (joined += line) += "\r\n";
    // The bytes as the writer is given them, piece by piece.
    std::string written;
    std::size_t pieces = 0;
    const tolvaner::platform::FsStatus wrote = resultRuns.WriteTo([&](std::string_view piece) {
        Require(!piece.empty());
        written += piece;
        ++pieces;
        return tolvaner::platform::FsStatus::Ok();
    });
    Require(wrote.ok() && written == joined);
    // A failed write ends the pieces at once and is what comes back.
    if (pieces > 0) {
        std::size_t calls = 0;
        const tolvaner::platform::FsStatus failed = resultRuns.WriteTo([&calls](std::string_view) {
            ++calls;
            return tolvaner::platform::FsStatus{tolvaner::platform::FsError::NoSpace};
        });
        Require(calls == 1 && failed.error == tolvaner::platform::FsError::NoSpace);
    }
    Require(result.removedRecords == expected.removed);
    Require(result.recolouredRecords == expected.recoloured);
    return 0;
}
