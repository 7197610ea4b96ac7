// The count of line ends at reading (ScanLineEnds) alone, on one generated
// drawing of 64000 lines (seed 1), by the form named, ROUNDS times; prints
// the time a file. Made for callgrind as much as for the clock: nothing but
// the scan runs in the loop, and the drawing is made before it. Every form
// the processor runs is tried once first and must give the same answer.
//
//   tolvaner-bench-line-ends best|avx2|sse2|portable [ROUNDS] [--lf]
//
// best: the form the reader takes (AVX2 where the processor has it); --lf:
// the drawing with LF line ends, as some programs write it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/drawing_generator.h"
#include "engine/dxf_line_buffer.h"
#include "engine/line_ends.h"

namespace {

using tolvaner::engine::LineEnds;
using tolvaner::engine::LineEndScan;

constexpr std::string_view kUsage =
    "usage: tolvaner-bench-line-ends best|avx2|sse2|portable [ROUNDS] [--lf]\n";

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view formName = argc > 1 ? argv[1] : "best";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2000;
    const bool lf = argc > 3 && std::string_view(argv[3]) == "--lf";
    const bool best = formName == "best";
    LineEndScan form = LineEndScan::Portable;
    if (formName == "avx2") {
        form = LineEndScan::Avx2;
    } else if (formName == "sse2") {
        form = LineEndScan::Sse2;
    } else if ((formName != "portable" && !best) || rounds <= 0 || (argc > 3 && !lf) || argc > 4) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    if (!best && !tolvaner::engine::CanScanBy(form)) {
        std::fprintf(stderr, "tolvaner-bench-line-ends: this build or processor has no %s form\n",
                     std::string(formName).c_str());
        return 2;
    }

    std::string bytes = tolvaner::bench::MakeDrawing(tolvaner::engine::MaxLines, 1);
    if (lf) {
        std::string lines;
        for (const char b : bytes) {
            if (b != '\r') lines += b;
        }
        bytes.swap(lines);
    }
    const LineEnds reference = tolvaner::engine::ScanLineEnds(bytes, LineEndScan::Portable);
    for (const LineEndScan other : {LineEndScan::Sse2, LineEndScan::Avx2}) {
        if (!tolvaner::engine::CanScanBy(other)) continue;
        const LineEnds ends = tolvaner::engine::ScanLineEnds(bytes, other);
        if (ends.lines != reference.lines || ends.crLfThroughout != reference.crLfThroughout) {
            std::fputs("tolvaner-bench-line-ends: the forms give different answers\n", stderr);
            return 1;
        }
    }

    LineEnds last;
    long long lines = 0;  // used, so that no round is left out
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        last = best ? tolvaner::engine::ScanLineEnds(bytes)
                    : tolvaner::engine::ScanLineEnds(bytes, form);
        lines += last.lines;
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf("%s%s: %.2f us a file (%d rounds; %zu bytes, %lld lines, %s)\n",
                std::string(formName).c_str(), lf ? " --lf" : "", took.count() / rounds, rounds,
                bytes.size(), lines / rounds, last.crLfThroughout ? "CR LF" : "LF");
    return 0;
}
