// Reading, filtering and writing one drawing of 64000 lines on a drive kept
// in memory (/dev/shm where it is a tmpfs), so that the figures are the
// engine's and not the disk's. Bytes per second count the source file's bytes.
//
// The selections are those of bench/run_all.py: KeepAll lists a layer that no
// entity lies on, so every record of a chosen type is looked at and kept;
// DropThird lists the eight layers of group 1, a third of the records;
// DropThirdColour adds the colour option to it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "bench/counting_dialogs.h"
#include "bench/drawing_generator.h"
#include "engine/delete_selection.h"
#include "engine/dxf_file.h"
#include "engine/dxf_line_buffer.h"
#include "engine/entity_filter.h"
#include "engine/line_ends.h"
#include "platform/drive_table.h"
#include "platform/file_system.h"

namespace {

namespace fsys = std::filesystem;
using tolvaner::engine::DeleteSelection;
using tolvaner::engine::DxfLineBuffer;
using tolvaner::engine::ResultRuns;

using tolvaner::bench::CountingDialogs;

DeleteSelection AllTypesOn(std::initializer_list<std::string_view> layers, bool blackMode) {
    DeleteSelection selection;
    for (std::string_view type : tolvaner::bench::kDrawingTypes) selection.types.emplace_back(type);
    for (std::string_view layer : layers) selection.layers.emplace_back(layer);
    selection.blackMode = blackMode;
    return selection;
}

DeleteSelection KeepAll() { return AllTypesOn({"9-9"}, false); }
DeleteSelection DropThird(bool blackMode) {
    return AllTypesOn({"1-0", "1-1", "1-2", "1-3", "1-4", "1-5", "1-A", "1-F"}, blackMode);
}

// The drive C: on a fresh folder in memory, holding C:\src\図面.dxf.
class MemoryDrive {
public:
    MemoryDrive() {
        const fsys::path shm("/dev/shm");
        std::error_code error;
        const fsys::path parent =
            fsys::is_directory(shm, error) ? shm : fsys::temp_directory_path();
        std::string pattern = (parent / "tolvaner-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        fsys::create_directories(root_ / "src");
        fsys::create_directories(root_ / "dst");
        const std::string bytes =
            tolvaner::bench::MakeDrawing(tolvaner::engine::MaxLines, /*seed=*/1);
        std::ofstream(root_ / "src" / u8"図面.dxf", std::ios::binary) << bytes;
        fileBytes_ = static_cast<std::int64_t>(bytes.size());
    }
    MemoryDrive(const MemoryDrive&) = delete;
    MemoryDrive& operator=(const MemoryDrive&) = delete;
    ~MemoryDrive() {
        std::error_code error;
        fsys::remove_all(root_, error);
    }

    tolvaner::platform::DriveTable Table() const {
        tolvaner::platform::DriveTable table;
        table.Add('C', root_);
        return table;
    }
    const fsys::path& Root() const { return root_; }
    fsys::path Destination() const { return root_ / "dst" / u8"図面.dxf"; }
    std::int64_t FileBytes() const { return fileBytes_; }

private:
    fsys::path root_;
    std::int64_t fileBytes_ = 0;
};

MemoryDrive* theDrive = nullptr;  // made in main, before the first benchmark

MemoryDrive& Drive() { return *theDrive; }

constexpr std::string_view kSource = "C:\\src\\図面.dxf";
constexpr std::string_view kDestination = "C:\\dst\\図面.dxf";

// The run's work for one file, as the batch loop does it.
void ReadFilterWrite(benchmark::State& state, DeleteSelection selection) {
    tolvaner::platform::FileSystem fs(Drive().Table());
    CountingDialogs dialogs;
    DxfLineBuffer sourceLines;
    ResultRuns resultRuns;
    int removed = 0;
    for (auto _ : state) {
        tolvaner::engine::ReadDxfFile(fs, kSource, sourceLines, dialogs);
        removed = tolvaner::engine::FilterEntities(selection, sourceLines, resultRuns, dialogs)
                      .removedRecords;
        tolvaner::engine::WriteDxfFile(fs, resultRuns, kDestination, dialogs);
        // Into an empty folder each time, as a run of mode 3 writes.
        state.PauseTiming();
        fsys::remove(Drive().Destination());
        state.ResumeTiming();
    }
    if (dialogs.Shown() > 0) state.SkipWithError("a dialog was shown");
    state.SetBytesProcessed(state.iterations() * Drive().FileBytes());
    state.counters["removed"] = removed;
    state.counters["kept_lines"] = tolvaner::engine::ScanLineEnds(resultRuns.Text()).lines;
}

// The filter alone, on a file read once: it leaves the source as it was.
void FilterBy(benchmark::State& state, const DeleteSelection& selection,
              tolvaner::engine::RecordWalk walk) {
    tolvaner::platform::FileSystem fs(Drive().Table());
    CountingDialogs dialogs;
    DxfLineBuffer sourceLines;
    ResultRuns resultRuns;
    tolvaner::engine::ReadDxfFile(fs, kSource, sourceLines, dialogs);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tolvaner::engine::FilterEntities(
            selection, sourceLines, resultRuns, dialogs, nullptr, walk));
    }
    if (dialogs.Shown() > 0) state.SkipWithError("a dialog was shown");
    state.SetBytesProcessed(state.iterations() * Drive().FileBytes());
}

// As a run filters: by blocks where it can.
void FilterOnly(benchmark::State& state, DeleteSelection selection) {
    FilterBy(state, selection, tolvaner::engine::RecordWalk::Blocks);
}
// The same by the block walk with SSE2 alone, and by the pair walk throughout.
void FilterBaseline(benchmark::State& state, DeleteSelection selection) {
    FilterBy(state, selection, tolvaner::engine::RecordWalk::BaselineBlocks);
}
void FilterByPairs(benchmark::State& state, DeleteSelection selection) {
    FilterBy(state, selection, tolvaner::engine::RecordWalk::Pairs);
}

void ReadOnly(benchmark::State& state) {
    tolvaner::platform::FileSystem fs(Drive().Table());
    CountingDialogs dialogs;
    DxfLineBuffer sourceLines;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tolvaner::engine::ReadDxfFile(fs, kSource, sourceLines, dialogs));
    }
    if (dialogs.Shown() > 0) state.SkipWithError("a dialog was shown");
    state.SetBytesProcessed(state.iterations() * Drive().FileBytes());
}

void WriteOnly(benchmark::State& state) {
    tolvaner::platform::FileSystem fs(Drive().Table());
    CountingDialogs dialogs;
    DxfLineBuffer sourceLines;
    tolvaner::engine::ReadDxfFile(fs, kSource, sourceLines, dialogs);
    for (auto _ : state) {
        tolvaner::engine::WriteDxfFile(fs, sourceLines, kDestination, dialogs);
        state.PauseTiming();
        fsys::remove(Drive().Destination());
        state.ResumeTiming();
    }
    if (dialogs.Shown() > 0) state.SkipWithError("a dialog was shown");
    state.SetBytesProcessed(state.iterations() * Drive().FileBytes());
}

BENCHMARK_CAPTURE(ReadFilterWrite, KeepAll, KeepAll())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFilterWrite, DropThird, DropThird(false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFilterWrite, DropThirdColour, DropThird(true))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterOnly, KeepAll, KeepAll())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterOnly, DropThird, DropThird(false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterOnly, DropThirdColour, DropThird(true))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterBaseline, DropThird, DropThird(false))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterByPairs, KeepAll, KeepAll())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterByPairs, DropThird, DropThird(false))->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
    MemoryDrive drive;
    theDrive = &drive;
    benchmark::AddCustomContext("drive", drive.Root().string());
    benchmark::AddCustomContext("file_bytes", std::to_string(drive.FileBytes()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
