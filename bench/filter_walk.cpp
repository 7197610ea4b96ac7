// The filter alone on generated drawings of 64000 lines (seeds 1 to N, one
// by default), by the walk named, with the benchmark's selection
// (bench/engine_bench.cpp, DropThird), ROUNDS times each in turn; prints the
// time a file. Made for callgrind as much as for the clock: nothing but the
// filter runs in the loop, and the drawings are made before it. The three
// walks are run once first and must give the same bytes.
//
//   tolvaner-bench-filter-walk blocks|baseline|pairs [ROUNDS] [--colour] [--drawings N]
//
// blocks: the filter as a run uses it (AVX2 where the processor has it);
// baseline: the block walk with SSE2 alone; pairs: the pair walk throughout.
// One drawing walked again and again is learnt by the processor's branch
// predictor, as no batch of drawings is: --drawings 16 walks sixteen in
// turn, each different, which is nearer to what a run pays for a file.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/drawing_generator.h"
#include "engine/delete_selection.h"
#include "engine/dxf_line_buffer.h"
#include "engine/entity_filter.h"
#include "engine/line_ends.h"
#include "platform/dialogs.h"

namespace {

using tolvaner::engine::RecordWalk;

class NoDialogs : public tolvaner::platform::Dialogs {
public:
    void ShowMessage(std::string_view text) override {
        std::fprintf(stderr, "unexpected dialog: %.*s\n", static_cast<int>(text.size()),
                     text.data());
        std::exit(3);
    }
    int AskYesNo(std::string_view text) override {
        ShowMessage(text);
        return 0;
    }
    std::string AskText(std::string_view prompt, std::string_view, std::string_view) override {
        ShowMessage(prompt);
        return {};
    }
};

constexpr std::string_view kUsage =
    "usage: tolvaner-bench-filter-walk blocks|baseline|pairs [ROUNDS] [--colour] [--drawings N]\n";

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view walkName = argc > 1 ? argv[1] : "blocks";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    bool colour = false;
    int drawings = 1;
    bool usage = rounds <= 0;
    for (int a = 3; a < argc && !usage; ++a) {
        const std::string_view option = argv[a];
        if (option == "--colour") {
            colour = true;
        } else if (option == "--drawings" && a + 1 < argc) {
            drawings = std::atoi(argv[++a]);
            usage = drawings <= 0;
        } else {
            usage = true;
        }
    }
    RecordWalk walk = RecordWalk::Blocks;
    if (walkName == "baseline") {
        walk = RecordWalk::BaselineBlocks;
    } else if (walkName == "pairs") {
        walk = RecordWalk::Pairs;
    } else if (walkName != "blocks") {
        usage = true;
    }
    if (usage) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }

    tolvaner::engine::DeleteSelection selection;
    for (std::string_view type : tolvaner::bench::kDrawingTypes) selection.types.emplace_back(type);
    for (std::string_view layer : {"1-0", "1-1", "1-2", "1-3", "1-4", "1-5", "1-A", "1-F"}) {
        selection.layers.emplace_back(layer);
    }
    selection.blackMode = colour;

    std::vector<tolvaner::engine::DxfLineBuffer> sources(static_cast<std::size_t>(drawings));
    std::size_t bytes = 0;
    NoDialogs dialogs;
    tolvaner::engine::ResultRuns result;
    tolvaner::engine::ResultRuns reference;
    for (std::size_t d = 0; d < sources.size(); ++d) {
        tolvaner::engine::DxfLineBuffer& source = sources[d];
        source.SpareBytes() =
            tolvaner::bench::MakeDrawing(tolvaner::engine::MaxLines, static_cast<unsigned>(d + 1));
        tolvaner::engine::AdoptSpareBytesAsLines(source, tolvaner::engine::kNoLineLimit);
        bytes += source.Text().size();
        tolvaner::engine::FilterEntities(selection, source, reference, dialogs, nullptr,
                                         RecordWalk::Pairs);
        for (RecordWalk other : {RecordWalk::Blocks, RecordWalk::BaselineBlocks}) {
            tolvaner::engine::FilterEntities(selection, source, result, dialogs, nullptr, other);
            if (result.Text() != reference.Text()) {
                std::fputs("tolvaner-bench-filter-walk: the walks give different bytes\n", stderr);
                return 1;
            }
        }
    }

    int removed = 0;
    int byBlocks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        removed = byBlocks = 0;
        for (const tolvaner::engine::DxfLineBuffer& source : sources) {
            const tolvaner::engine::FilterResult last =
                tolvaner::engine::FilterEntities(selection, source, result, dialogs, nullptr, walk);
            removed += last.removedRecords;
            byBlocks += last.recordsByBlocks;
        }
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf(
        "%s%s: %.1f us a file (%d rounds of %d drawings; %zu bytes, %d records removed, %d read "
        "by blocks)\n",
        std::string(walkName).c_str(), colour ? " --colour" : "", took.count() / rounds / drawings,
        rounds, drawings, bytes, removed, byBlocks);
    return 0;
}
