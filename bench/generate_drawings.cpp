// tolvaner-bench-drawings FOLDER COUNT [LINES]: writes COUNT drawings of
// LINES lines (64000 by default) into FOLDER, named 図面001.dxf and on, each
// from its own seed, and prints the bytes written in all.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/drawing_generator.h"
#include "engine/dxf_line_buffer.h"

namespace {

// Succeeds only when the whole text is a positive int: "12x" fails because parsing stops before
// the x, "0" fails the last test, and a number too large for int comes back as an error.
bool ParseCount(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    int count = 0;
    int lines = tolvaner::engine::MaxLines;
    // The argc tests come first, so argv[2] and argv[3] are read only when they were given.
    if (argc < 3 || argc > 4 || !ParseCount(argv[2], count) ||
        (argc == 4 && !ParseCount(argv[3], lines))) {
        std::fprintf(stderr, "usage: tolvaner-bench-drawings FOLDER COUNT [LINES]\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    // A folder that already exists is no error, so a repeated run writes into it again.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "tolvaner-bench-drawings: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }

    unsigned long long total = 0;
    for (int i = 1; i <= count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", i);
        const std::u8string name = u8"図面" + std::u8string(number, number + 3) + u8".dxf";
        const std::string bytes = tolvaner::bench::MakeDrawing(lines, static_cast<unsigned>(i));
        // Binary mode keeps the line ends as generated, so the size on disk matches the bytes
        // counted.
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out a failed open or write while it can still be reported; the
        // destructor would drop it silently.
        if (!out.flush()) {
            std::fprintf(stderr, "tolvaner-bench-drawings: cannot write %s\n",
                         (folder / name).string().c_str());
            return 1;
        }
        total += bytes.size();
    }
    std::printf("%llu\n", total);
    return 0;
}
