// Writes the seeds of the fuzz targets: every DXF file of a folder (the
// corpus of real files) cut to the target's size, under a few selections,
// small hand-made drawings that show one edge of the filter each, and
// settings files made by the settings writer itself.
// Usage: tolvaner_fuzz_seeds DXF-FOLDER OUT-FOLDER  (makes OUT/filter, OUT/settings)

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/dxf_syntax.h"
#include "settings/settings_record.h"
#include "settings/settings_writer.h"
#include "tests/fuzz/filter_input.h"
#include "tests/support/dxf_model.h"

namespace {

namespace fs = std::filesystem;
using tolvaner::fuzz::EncodeFilterInput;

// Bits of kFuzzTypeNames.
constexpr std::uint16_t kLine = 1U << 0;
constexpr std::uint16_t kText = 1U << 1;
constexpr std::uint16_t kCircle = 1U << 2;
constexpr std::uint16_t kPolyline = 1U << 5;
constexpr std::uint16_t kInsert = 1U << 8;
constexpr std::uint16_t kEveryType = 0xFFFF;
// Bits of kFuzzLayerNames.
constexpr std::uint8_t kLayerZero = 1U << 0;
constexpr std::uint8_t kLayerOneZero = 1U << 1;
constexpr std::uint8_t kLayerThreeA = 1U << 2;

// Lines joined with CR LF after each, as the CAD programs the tool serves write them.
std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// The lines of bytes, each with its line end, as views.
std::vector<std::string_view> LinesWithEnds(std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t lf = bytes.find('\n', start);
        const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
        lines.push_back(bytes.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::string Joined(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
    std::string joined;
    for (std::size_t i = from; i < to && i < lines.size(); ++i) joined += lines[i];
    return joined;
}

// A file as a seed of at most `budget` bytes that reads as the file does:
// its first pairs, the ENTITIES section's start, as many whole records as
// fit, the ENDSEC record and an EOF pair. A file the filter refuses, or a short
// one, is cut at the budget.
std::string Shrunk(std::string_view bytes, std::size_t budget) {
    const std::vector<std::string_view> lines = LinesWithEnds(bytes);
    tolvaner::support::DxfLines plain;
    for (std::string_view line : lines) {
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        plain.emplace_back(line);
    }
    const auto model = tolvaner::support::ModelOf(plain);
    if (!model || bytes.size() <= budget) return std::string(bytes.substr(0, budget));
    std::string seed;
    for (std::size_t i = 0; i + 1 < model->sectionStart; i += 2) {
        const std::string pair = Joined(lines, i, i + 2);
        if (seed.size() + pair.size() > budget / 4) break;
        seed += pair;
    }
    seed += Joined(lines, model->sectionStart, model->headLines);
    // The ENDSEC record, then the (0, EOF) pair that ends a whole drawing:
    // the ENDSEC record's own code line, "EOF" and its value line's end.
    const std::string_view endValue = lines[model->tailStart + 1];
    const std::string tail = Joined(lines, model->tailStart, model->tailStart + 2) +
                             std::string(lines[model->tailStart]) + "EOF" +
                             std::string(endValue.substr(endValue.find_first_of("\r\n")));
    for (const auto& record : model->records) {
        const std::string kept = Joined(lines, record.start, record.end);
        if (seed.size() + kept.size() + tail.size() > budget) break;
        seed += kept;
    }
    seed += tail;
    return seed.substr(0, budget);
}

// A drawing of 12 lines after `lineFeeds` empty lines.
std::string AfterLineFeeds(int lineFeeds) {
    return std::string(static_cast<std::size_t>(lineFeeds), '\n') +
           CrLf({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", "  8", "0", "  0", "ENDSEC",
                 "  0", "EOF"});
}
constexpr int kShortLimit = tolvaner::fuzz::kFuzzShortLimit;

struct Drawing {
    const char* name;
    std::string bytes;
};

std::vector<Drawing> HandMadeDrawings() {
    return {
        {"two_lines", CrLf({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", "  8", "1-0", " 62",
                            "     1", "  0", "LINE", "  8", "3-A", "  0", "ENDSEC", "  0", "EOF"})},
        {"polyline_chain",
         CrLf({"  0",  "SECTION", "  2",    "ENTITIES", "  0",    "POLYLINE", "  8",
               "1-0",  " 66",     "     1", "  0",      "VERTEX", "  8",      "1-0",
               "  0",  "VERTEX",  "  8",    "1-0",      "  0",    "SEQEND",   "  0",
               "LINE", "  8",     "0",      "  0",      "ENDSEC", "  0",      "EOF"})},
        {"insert_attribs", CrLf({"  0", "SECTION", "  2",    "ENTITIES", "  0",    "INSERT", "  8",
                                 "0",   " 66",     "     1", "  0",      "ATTRIB", "  8",    "3-A",
                                 "  0", "SEQEND",  "  0",    "ENDSEC",   "  0",    "EOF"})},
        // A colour value line that reads "  0": recolouring it joins two records.
        {"colour_before_zero",
         CrLf({"  0", "SECTION", "  2", "ENTITIES", "  0", "CIRCLE", "  8", "0", " 62", "  0",
               "LINE", "  8", "0", "  0", "ENDSEC", "  0", "EOF"})},
        {"empty_entities_then_section",
         CrLf({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "SECTION", "  2",
               "OBJECTS", "  0", "DICTIONARY", " 62", "     5", "  0", "ENDSEC", "  0", "EOF"})},
        {"empty_entities_at_end", CrLf({"  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"})},
        {"no_endsec", CrLf({"  2", "ENTITIES", "  0", "LINE", "  8", "0", "  0", "LINE"})},
        {"layer_code_last", CrLf({"  2", "ENTITIES", "  0", "LINE", "  8"})},
        {"colour_code_last", CrLf({"  2", "ENTITIES", "  0", "LINE", " 62"})},
        {"no_final_line_end",
         "  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF"},
        {"lf_and_lone_cr", "  2\nENTITIES\n  0\nLINE\r  8\n  8\n0\r\r\n  0\nENDSEC\n  0\nEOF\n"},
        {"bare_codes",
         CrLf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0", "0", "ENDSEC", "0", "EOF"})},
        {"shift_jis_layer",
         CrLf({"  2", "ENTITIES", "  0", "TEXT", "  8", "\x95\xc7", "  1",
               "\x83\x65\x83\x4c\x83\x58\x83\x67\x00\xff", "  0", "ENDSEC", "  0", "EOF"})},
        {"group_number_layer",
         CrLf({"  2", "ENTITIES", "  0", "LINE", "  8", "_3-a_\x95\xc7", "  0", "LINE", "  8",
               "_f-f_", "  0", "ENDSEC", "  0", "EOF"})},
        {"no_entities", CrLf({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "EOF"})},
        {"ragged_codes",
         CrLf({" 0", "SECTION", "2 ", "ENTITIES", "   0", "TEXT", "\t8", "0",      "  1", "  0",
               "0",  "LINE",    " 8", "1-0",      " 62 ", "1",    "0",   "ENDSEC", "0",   "EOF"})},
        {"text_after_eof", CrLf({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF", "x"})},
        {"binary", std::string(tolvaner::engine::kBinaryDxfSentinel) + "\x00\x02\x00ENTITIES\x00"},
        // The short line limit (kShortLimitBit): 100 lines, and one more.
        {"most_lines", AfterLineFeeds(kShortLimit - 12)},
        {"one_line_too_many", AfterLineFeeds(kShortLimit - 11)},
        {"empty", ""},
        {"one_line_feed", "\n"},
    };
}

bool WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A few selections per drawing: the common types on its own layers, every
// type under the colour option, the chains, and group numbers.
bool WriteFilterSeeds(const fs::path& folder, std::string_view stem, std::string_view bytes) {
    using tolvaner::fuzz::kBlackModeBit;
    using tolvaner::fuzz::kFileLayersBit;
    using tolvaner::fuzz::kJwcadFormBit;
    const std::string name(stem);
    using tolvaner::fuzz::kFastFormBit;
    using tolvaner::fuzz::kShortLimitBit;
    // A code line in another form every so many pairs: several stops a file.
    constexpr std::uint8_t kStopEvery = 37;
    return WriteFile(folder / (name + "-own"),
                     EncodeFilterInput(kLine | kText | kCircle, kFileLayersBit | kShortLimitBit,
                                       kLayerZero, bytes)) &&
           WriteFile(folder / (name + "-all-black"),
                     EncodeFilterInput(kEveryType, kFileLayersBit | kBlackModeBit, 0xFF, bytes)) &&
           WriteFile(folder / (name + "-chains-black"),
                     EncodeFilterInput(kPolyline | kInsert, kFileLayersBit | kBlackModeBit,
                                       kLayerZero, bytes)) &&
           WriteFile(folder / (name + "-groups"),
                     EncodeFilterInput(kLine | kText, kJwcadFormBit, kLayerOneZero | kLayerThreeA,
                                       bytes)) &&
           // In the form the block walk reads, whole and with one code line
           // in another form where it stops.
           WriteFile(
               folder / (name + "-blocks"),
               EncodeFilterInput(kEveryType, kFileLayersBit | kFastFormBit, kLayerZero, bytes)) &&
           WriteFile(
               folder / (name + "-blocks-stop"),
               EncodeFilterInput(kLine | kText | kCircle | kPolyline, kFileLayersBit | kFastFormBit,
                                 kLayerZero, bytes, kStopEvery));
}

tolvaner::settings::SettingsRecord FullRecord() {
    tolvaner::settings::SettingsRecord record;
    record.IniCheck = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    record.IniLayer[0] = "255";
    for (int s = 1; s < tolvaner::settings::kIniLayerSlots; ++s) {
        record.IniLayer[static_cast<std::size_t>(s)] =
            s % 3 == 0 ? "壁" + std::to_string(s) : std::to_string(s % 16) + "-" + "A";
    }
    record.IniSosDrive = "c:";
    record.IniSosPath = "C:\\図面\\入力";
    record.IniPattern = "1";
    record.IniDstDrive = "d:";
    record.IniDstPath = "D:\\出力";
    record.IniSaveMode = 2;
    record.IniBlackMode = 1;
    return record;
}

bool WriteSettingsSeeds(const fs::path& folder) {
    const std::string empty = tolvaner::settings::SettingsBytes({});
    const std::string full = tolvaner::settings::SettingsBytes(FullRecord());
    std::string lineFeeds;
    for (char c : full) {
        if (c != '\r') lineFeeds += c;
    }
    std::string blanks = full;
    blanks.replace(blanks.find("\r\n1\r\n") + 2, 1, " +1\t");
    // Texts without a CP932 form: the file's UTF-8 form.
    tolvaner::settings::SettingsRecord beyond = FullRecord();
    beyond.IniSosPath = "C:\\café\\図面😀";
    beyond.IniLayer[2] = "2-😀";
    beyond.IniDstPath = "D:\\〜";
    const std::string utf8 = tolvaner::settings::SettingsBytes(beyond);
    return WriteFile(folder / "empty-record", empty) && WriteFile(folder / "full-record", full) &&
           WriteFile(folder / "utf8-form", utf8) && WriteFile(folder / "line-feeds", lineFeeds) &&
           WriteFile(folder / "blanks", blanks) &&
           WriteFile(folder / "cut-short", full.substr(0, full.size() / 2)) &&
           WriteFile(folder / "no-final-line-end", full.substr(0, full.size() - 2));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: tolvaner_fuzz_seeds DXF-FOLDER OUT-FOLDER\n", stderr);
        return 2;
    }
    const fs::path dxfFolder = argv[1];
    const fs::path filterSeeds = fs::path(argv[2]) / "filter";
    const fs::path settingsSeeds = fs::path(argv[2]) / "settings";
    std::error_code error;
    fs::create_directories(filterSeeds, error);
    fs::create_directories(settingsSeeds, error);
    if (error) {
        std::fprintf(stderr, "tolvaner_fuzz_seeds: %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }

    bool ok = WriteSettingsSeeds(settingsSeeds);
    for (const Drawing& drawing : HandMadeDrawings()) {
        ok = WriteFilterSeeds(filterSeeds, drawing.name, drawing.bytes) && ok;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dxfFolder, error)) {
        if (entry.path().extension() != ".dxf") continue;
        const std::string file = ReadFile(entry.path());
        const std::size_t budget = tolvaner::fuzz::kFuzzMaxBytes - tolvaner::fuzz::kHeadSize;
        ok = WriteFilterSeeds(filterSeeds, entry.path().stem().string(), Shrunk(file, budget)) &&
             WriteFilterSeeds(filterSeeds, entry.path().stem().string() + "-cut",
                              file.substr(0, budget)) &&
             ok;
        ++files;
    }
    if (error || files == 0) {
        std::fprintf(stderr, "tolvaner_fuzz_seeds: no DXF files in %s\n", argv[1]);
        return 1;
    }
    if (!ok) {
        std::fprintf(stderr, "tolvaner_fuzz_seeds: cannot write the seeds into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
