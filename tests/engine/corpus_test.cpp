// Every real DXF file of the corpus through the read, the filter and the
// write. What the result must be comes from a small model of the records
// written here over plain string lists, not from the engine's own code; a
// record's layer is the text its value reads as in the file's encoding
// (text_encoding.h, tested on its own).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "engine/text_encoding.h"
#include "tests/engine/dxf_lines.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::engine {
namespace {

using testing::LineList;
using testing::PlainLines;
using testing::SameLines;
using testing::WithCrLf;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Record {
    std::size_t typeLine;  // index of the type line
    std::size_t closing;   // index of the "  0" that ends it
    std::optional<std::string>
        layer;  // the value's text; nothing without "  8" or when it does not decode
};

// The file as head, records and tail; nullopt when the filter must refuse it.
struct Layout {
    std::size_t headLines;  // lines up to and including the "  0" after "ENTITIES"
    std::vector<Record> records;
    std::size_t tailStart;  // index of the "ENDSEC" that ends the records
};

std::optional<Layout> Model(const LineList& lines, DxfTextEncoding encoding) {
    const auto entities = std::find(lines.begin(), lines.end(), "ENTITIES");
    if (entities == lines.end()) return std::nullopt;
    const auto firstZero = std::find(entities + 1, lines.end(), "  0");
    if (firstZero == lines.end()) return std::nullopt;
    Layout layout{static_cast<std::size_t>(firstZero - lines.begin()) + 1, {}, 0};
    auto zero = firstZero;
    while (true) {
        if (zero + 1 == lines.end()) return std::nullopt;
        if (zero[1] == "ENDSEC") break;
        const auto type = zero + 1;
        const auto closing = std::find(type, lines.end(), "  0");
        if (closing == lines.end()) return std::nullopt;
        const auto code = std::find(type + 1, closing, "  8");
        Record record{static_cast<std::size_t>(type - lines.begin()),
                      static_cast<std::size_t>(closing - lines.begin()), std::nullopt};
        if (code != closing) {
            platform::ConvertedText name = DecodeDxfText(code[1], encoding);
            if (name.exact) record.layer = std::move(name.text);
        }
        layout.records.push_back(record);
        zero = closing;
    }
    layout.tailStart = static_cast<std::size_t>(zero - lines.begin()) + 1;
    return layout;
}

struct Expectation {
    LineList lines;
    int removed = 0;
};

// The lines that must remain: head, kept records (recoloured under
// blackMode), tail. A dropped POLYLINE or INSERT takes the VERTEX or ATTRIB
// records right after it and the SEQEND that ends them.
Expectation Expected(const LineList& lines, const Layout& layout,
                     const DeleteSelection& selection) {
    Expectation out;
    out.lines.assign(lines.begin(), lines.begin() + static_cast<long>(layout.headLines));
    std::string chain;
    for (const Record& r : layout.records) {
        const std::string& type = lines[r.typeLine];
        bool drop;
        if (!chain.empty() && (type == chain || type == "SEQEND")) {
            drop = true;
            if (type == "SEQEND") chain.clear();
        } else {
            chain.clear();
            const auto& types = selection.types;
            const auto& layers = selection.layers;
            drop = std::count(types.begin(), types.end(), type) > 0 && r.layer &&
                   std::count(layers.begin(), layers.end(), *r.layer) > 0;
            if (drop && type == "POLYLINE") chain = "VERTEX";
            if (drop && type == "INSERT") chain = "ATTRIB";
        }
        if (drop) {
            ++out.removed;
            continue;
        }
        for (std::size_t i = r.typeLine; i <= r.closing; ++i) {
            const bool colourValue = selection.blackMode && i > r.typeLine && lines[i - 1] == " 62";
            out.lines.push_back(colourValue ? "     7" : lines[i]);
        }
    }
    out.lines.insert(out.lines.end(), lines.begin() + static_cast<long>(layout.tailStart),
                     lines.end());
    return out;
}

// The (type, layer) that most records share: a selection that drops some
// records of the file but, as a rule, not all.
std::optional<DeleteSelection> CommonestEntity(const LineList& lines, const Layout& layout) {
    std::map<std::pair<std::string, std::string>, int> counts;
    for (const Record& r : layout.records) {
        if (r.layer) ++counts[{lines[r.typeLine], *r.layer}];
    }
    if (counts.empty()) return std::nullopt;
    const auto best =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return DeleteSelection{{best->first.first}, {best->first.second}, false, false};
}

// The layer of the first POLYLINE or INSERT with one, to drop chains under
// the colour option.
std::optional<DeleteSelection> FirstChain(const LineList& lines, const Layout& layout) {
    for (const Record& r : layout.records) {
        const std::string& type = lines[r.typeLine];
        if ((type == "POLYLINE" || type == "INSERT") && r.layer) {
            return DeleteSelection{{"POLYLINE", "INSERT"}, {*r.layer}, true, false};
        }
    }
    return std::nullopt;
}

// The colour model above replaces values line by line; a " 62" right before
// a record's closing "  0" would make that "  0" a colour value and join two
// records, which it does not follow.
bool ColourModelHolds(const LineList& lines, const Layout& layout) {
    return std::none_of(layout.records.begin(), layout.records.end(),
                        [&](const Record& r) { return lines[r.closing - 1] == " 62"; });
}

enum class Outcome { ReadError, NotDxf, Accepted };

// What the corpus's notes say of some files, to hold the model to them.
const std::map<std::string, Outcome> kKnownOutcomes = {
    {"dp_cw750.dxf", Outcome::ReadError},      {"lc_sheet_a4h.dxf", Outcome::ReadError},
    {"sky_ceco_arch.dxf", Outcome::ReadError}, {"sky_floorplan.dxf", Outcome::ReadError},
    {"ez_bin_r12.dxf", Outcome::NotDxf},       {"ez_bin_r2000.dxf", Outcome::NotDxf},
    {"dp_header_only.dxf", Outcome::NotDxf},   {"ez_minimal.dxf", Outcome::NotDxf},
    {"ez_r12_leica.dxf", Outcome::NotDxf},     {"sky_r14_splines.dxf", Outcome::NotDxf},
    {"jw_basic.dxf", Outcome::Accepted},       {"jw_empty.dxf", Outcome::Accepted},
    {"jw_settings.dxf", Outcome::Accepted},    {"lc_empty.dxf", Outcome::Accepted},
    {"ez_r12_poli.dxf", Outcome::Accepted},    {"sky_r12_issue42.dxf", Outcome::Accepted},
};

TEST(Corpus, EveryFileIsRefusedOrFilteredAsItsRecordsSay) {
    const std::filesystem::path corpus = TOLVANER_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) {
        GTEST_SKIP() << "no DXF corpus at " << corpus;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() == ".dxf") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    tolvaner::support::TempDrives drives;
    platform::DriveTable table = drives.table();
    table.Add('K', corpus);
    platform::FileSystem fs(table);
    DxfLineBuffer sourceLines;
    DxfLineBuffer resultLines;
    int accepted = 0;
    int filtered = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        tolvaner::support::ScriptedDialogs dialogs;
        const std::string bytes = ReadAll(file);
        const LineList lines = PlainLines(bytes);
        const std::optional<Layout> layout = Model(lines, EncodingOfHead(bytes));
        const Outcome outcome = lines.size() > static_cast<std::size_t>(MaxLines)
                                    ? Outcome::ReadError
                                : layout ? Outcome::Accepted
                                         : Outcome::NotDxf;
        if (auto known = kKnownOutcomes.find(name); known != kKnownOutcomes.end()) {
            ASSERT_EQ(outcome, known->second) << "the model disagrees with the corpus notes";
        }

        const bool read = ReadDxfFile(fs, "K:\\" + name, sourceLines, dialogs);
        if (outcome == Outcome::ReadError) {
            EXPECT_FALSE(read);
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kReadErrorMessage)});
            continue;
        }
        ASSERT_TRUE(read);
        ASSERT_TRUE(SameLines(lines, sourceLines));

        const DeleteSelection nothing{{"NO SUCH TYPE"}, {"no such layer"}, false, false};
        const FilterResult none = FilterEntities(nothing, sourceLines, resultLines, dialogs);
        if (outcome == Outcome::NotDxf) {
            EXPECT_FALSE(none.accepted);
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kNotDxfMessage)});
            continue;
        }
        ++accepted;
        ASSERT_TRUE(none.accepted);
        EXPECT_EQ(none.removedRecords, 0);
        EXPECT_TRUE(SameLines(lines, resultLines));
        ASSERT_EQ(WriteDxfFile(fs, resultLines, "C:\\" + name, dialogs), WriteOutcome::Written);
        if (bytes == WithCrLf(lines)) {
            EXPECT_TRUE(drives.ReadBytes(drives.root('C') / name) == bytes)
                << "a CR LF file does not come back byte for byte";
        }

        for (const auto& selection :
             {CommonestEntity(lines, *layout), FirstChain(lines, *layout)}) {
            if (!selection) continue;
            SCOPED_TRACE("dropping " + selection->types.front() + " on " +
                         selection->layers.front() + (selection->blackMode ? ", colour 7" : ""));
            if (selection->blackMode) {
                ASSERT_TRUE(ColourModelHolds(lines, *layout));
            }
            const Expectation expected = Expected(lines, *layout, *selection);
            ASSERT_GT(expected.removed, 0);
            // The colour option replaces source lines: each selection starts from the file.
            ASSERT_TRUE(ReadDxfFile(fs, "K:\\" + name, sourceLines, dialogs));
            const FilterResult result =
                FilterEntities(*selection, sourceLines, resultLines, dialogs);
            ASSERT_TRUE(result.accepted);
            EXPECT_EQ(result.removedRecords, expected.removed);
            EXPECT_TRUE(SameLines(expected.lines, resultLines));
            ++filtered;
        }
        EXPECT_TRUE(dialogs.Messages().empty());
    }
    EXPECT_GE(accepted, 15) << "too few corpus files were accepted to mean much";
    EXPECT_GE(filtered, 20);
}

}  // namespace
}  // namespace tolvaner::engine
