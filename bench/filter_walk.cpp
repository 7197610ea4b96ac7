// The filter alone on one generated drawing of 64000 lines (seed 1), by the
// walk named, with the benchmark's selection (bench/engine_bench.cpp,
// DropThird), ROUNDS times; prints the time a file. Made for callgrind as
// much as for the clock: nothing but the filter runs in the loop, and the
// drawing is made before it. The three walks are run once first and must
// give the same bytes.
//
//   tolvaner-bench-filter-walk blocks|baseline|pairs [ROUNDS] [--colour]
//
// blocks: the filter as a run uses it (AVX2 where the processor has it);
// baseline: the block walk with SSE2 alone; pairs: the pair walk throughout.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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
    "usage: tolvaner-bench-filter-walk blocks|baseline|pairs [ROUNDS] [--colour]\n";

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view walkName = argc > 1 ? argv[1] : "blocks";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    const bool colour = argc > 3 && std::string_view(argv[3]) == "--colour";
    RecordWalk walk = RecordWalk::Blocks;
    if (walkName == "baseline") {
        walk = RecordWalk::BaselineBlocks;
    } else if (walkName == "pairs") {
        walk = RecordWalk::Pairs;
    } else if (walkName != "blocks" || rounds <= 0 || (argc > 3 && !colour) || argc > 4) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }

    tolvaner::engine::DeleteSelection selection;
    for (std::string_view type : tolvaner::bench::kDrawingTypes) selection.types.emplace_back(type);
    for (std::string_view layer : {"1-0", "1-1", "1-2", "1-3", "1-4", "1-5", "1-A", "1-F"}) {
        selection.layers.emplace_back(layer);
    }
    selection.blackMode = colour;

    tolvaner::engine::DxfLineBuffer source;
    source.SpareBytes() = tolvaner::bench::MakeDrawing(tolvaner::engine::MaxLines, 1);
    tolvaner::engine::AdoptSpareBytesAsLines(source, tolvaner::engine::kNoLineLimit);
    NoDialogs dialogs;
    tolvaner::engine::ResultRuns result;
    tolvaner::engine::ResultRuns reference;
    tolvaner::engine::FilterEntities(selection, source, reference, dialogs, nullptr,
                                     RecordWalk::Pairs);
    for (RecordWalk other : {RecordWalk::Blocks, RecordWalk::BaselineBlocks}) {
        tolvaner::engine::FilterEntities(selection, source, result, dialogs, nullptr, other);
        if (result.Text() != reference.Text()) {
            std::fputs("tolvaner-bench-filter-walk: the walks give different bytes\n", stderr);
            return 1;
        }
    }

    tolvaner::engine::FilterResult last;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        last = tolvaner::engine::FilterEntities(selection, source, result, dialogs, nullptr, walk);
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf(
        "%s%s: %.1f us a file (%d rounds; %zu bytes, %d records removed, %d read by "
        "blocks)\n",
        std::string(walkName).c_str(), colour ? " --colour" : "", took.count() / rounds, rounds,
        source.Text().size(), last.removedRecords, last.recordsByBlocks);
    return 0;
}
