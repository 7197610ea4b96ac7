// Every real DXF file of the corpus through tolvaner-batch under several
// selections. The program must never crash; a file it refuses is named with
// the right message and nothing is written; every output is the file's lines
// in order less whole entity records, exactly those that the selection names
// (a dropped POLYLINE or INSERT takes its VERTEX or ATTRIB records and their
// SEQEND along), and the count of removed records that the program reports is
// the count of those records. A second run over an output removes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "platform/code_page.h"
#include "tests/e2e/e2e_fixture.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxLines = 64000;
constexpr std::size_t kMaxTypes = 9;  // one per entity box of the window
constexpr std::size_t kMaxLayers = 256;

// One record of the ENTITIES section: its type line through its closing "  0".
struct Record {
    std::size_t type = 0;
    std::size_t closing = 0;
    std::optional<std::string> layer;  // the value after its own "  8", if it has one
};

// The records of the file as the lines stand; nothing when the program must
// refuse the file as no usable DXF.
std::optional<std::vector<Record>> Records(const LineList& lines) {
    const auto entities = std::find(lines.begin(), lines.end(), "ENTITIES");
    if (entities == lines.end()) return std::nullopt;
    auto zero = std::find(entities + 1, lines.end(), "  0");
    if (zero == lines.end()) return std::nullopt;
    std::vector<Record> records;
    for (;;) {
        if (zero + 1 == lines.end()) return std::nullopt;
        if (zero[1] == "ENDSEC") return records;
        const auto type = zero + 1;
        const auto closing = std::find(type, lines.end(), "  0");
        if (closing == lines.end()) return std::nullopt;
        Record record{static_cast<std::size_t>(type - lines.begin()),
                      static_cast<std::size_t>(closing - lines.begin()),
                      {}};
        const auto code = std::find(type + 1, closing, "  8");
        if (code != closing) record.layer = code[1];
        records.push_back(record);
        zero = closing;
    }
}

struct Selection {
    std::string name;
    std::vector<std::string> types;
    std::vector<std::string> layers;  // CP932 bytes, as in the file
    bool black = false;
};

bool Listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

struct Expected {
    bool accepted = false;
    LineList lines;
    int removed = 0;
    int recoloured = 0;
};

// What the run must give. Records are judged one by one; under the colour
// option the value after each " 62" of a kept record becomes "     7" before
// it is looked at, so a colour value that reads "  0" does not end its record.
Expected Expect(LineList lines, const Selection& selection) {
    Expected expected;
    const auto entities = std::find(lines.begin(), lines.end(), "ENTITIES");
    if (entities == lines.end()) return expected;
    const auto zero = std::find(entities + 1, lines.end(), "  0");
    if (zero == lines.end()) return expected;
    const std::size_t n = lines.size();
    std::size_t c = static_cast<std::size_t>(zero - lines.begin());
    expected.lines.assign(lines.begin(), lines.begin() + static_cast<long>(c) + 1);
    const auto findZero = [&](std::size_t from) {
        return static_cast<std::size_t>(
            std::find(lines.begin() + static_cast<long>(from), lines.end(), "  0") - lines.begin());
    };

    std::string chain;  // the member type after a dropped POLYLINE or INSERT
    for (;;) {
        if (c + 1 >= n) return {};
        if (lines[c + 1] == "ENDSEC") break;
        const std::size_t t = c + 1;
        const std::string type = lines[t];
        bool drop = false;
        if (!chain.empty() && (type == chain || type == "SEQEND")) {
            drop = true;
            if (type == "SEQEND") chain.clear();
        } else {
            chain.clear();
            if (Listed(selection.types, type)) {
                const std::size_t end = findZero(t);
                if (end == n) return {};
                const auto code = std::find(lines.begin() + static_cast<long>(t) + 1,
                                            lines.begin() + static_cast<long>(end), "  8");
                drop = code != lines.begin() + static_cast<long>(end) &&
                       Listed(selection.layers, code[1]);
                if (drop && type == "POLYLINE") chain = "VERTEX";
                if (drop && type == "INSERT") chain = "ATTRIB";
            }
        }
        if (drop) {
            c = findZero(t);
            if (c == n) return {};
            ++expected.removed;
            continue;
        }
        bool recoloured = false;
        for (c = t;; ++c) {
            expected.lines.push_back(lines[c]);
            if (selection.black && lines[c] == " 62") {
                if (c + 1 >= n) return {};
                lines[c + 1] = "     7";
                recoloured = true;
            }
            if (lines[c] == "  0") break;
            if (c + 1 >= n) return {};
        }
        if (recoloured) ++expected.recoloured;
    }
    expected.lines.insert(expected.lines.end(), lines.begin() + static_cast<long>(c) + 1,
                          lines.end());
    expected.accepted = true;
    return expected;
}

// Checks, without the selection, that `out` is `lines` less whole records of
// `records`; returns how many were left out, or -1 with the reason in `why`.
// A record ends at its first "  0", so keeping each record wherever the
// output goes on with its lines finds the way whenever there is one.
int WholeRecordsLeftOut(const LineList& lines, const std::vector<Record>& records,
                        const LineList& out, std::string& why) {
    const std::size_t head = records.empty() ? 0 : records.front().type;
    std::size_t p = 0;
    for (; p < head; ++p) {
        if (p >= out.size() || out[p] != lines[p]) {
            why = "the head differs at line " + std::to_string(p + 1);
            return -1;
        }
    }
    int leftOut = 0;
    for (const Record& r : records) {
        const std::size_t length = r.closing - r.type + 1;
        const bool kept =
            p + length <= out.size() && std::equal(lines.begin() + static_cast<long>(r.type),
                                                   lines.begin() + static_cast<long>(r.closing) + 1,
                                                   out.begin() + static_cast<long>(p));
        if (kept) {
            p += length;
        } else {
            ++leftOut;
        }
    }
    const std::size_t tail = records.empty() ? out.size() : records.back().closing + 1;
    if (!records.empty() && !std::equal(lines.begin() + static_cast<long>(tail), lines.end(),
                                        out.begin() + static_cast<long>(p), out.end())) {
        why = "after the records, output line " + std::to_string(p + 1) +
              " on is not the file's tail";
        return -1;
    }
    return leftOut;
}

// Names for the command line: UTF-8 that converts back to the same bytes,
// with no comma (the list separator); the others cannot be typed.
std::optional<std::string> Typable(const std::string& bytes) {
    if (bytes.empty() || bytes.find(',') != std::string::npos) return std::nullopt;
    const platform::ConvertedText utf8 = platform::FromCodePage(bytes);
    if (!utf8.exact || platform::ToCodePage(utf8.text).text != bytes) return std::nullopt;
    return utf8.text;
}

std::vector<Selection> SelectionsFor(const LineList& lines,
                                     const std::optional<std::vector<Record>>& records) {
    std::vector<Selection> selections;
    selections.push_back({"NothingMatchesRecoloured", {"NO_SUCH_TYPE"}, {"0"}, true});
    if (!records) return selections;

    std::map<std::pair<std::string, std::string>, int> pairs;
    std::map<std::string, int> types;
    std::vector<std::string> layers;
    for (const Record& r : *records) {
        if (!r.layer || !Typable(*r.layer)) continue;
        ++pairs[{lines[r.type], *r.layer}];
        ++types[lines[r.type]];
        if (!Listed(layers, *r.layer) && layers.size() < kMaxLayers) layers.push_back(*r.layer);
    }
    if (!pairs.empty()) {
        const auto commonest =
            std::max_element(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        selections.push_back(
            {"CommonestTypeOnItsLayer", {commonest->first.first}, {commonest->first.second}});

        std::vector<std::pair<std::string, int>> byCount(types.begin(), types.end());
        std::stable_sort(byCount.begin(), byCount.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        Selection every{"EveryLayerRecoloured", {}, layers, true};
        for (std::size_t i = 0; i < byCount.size() && i < kMaxTypes; ++i) {
            every.types.push_back(byCount[i].first);
        }
        selections.push_back(every);
    }
    for (const Record& r : *records) {
        const std::string& type = lines[r.type];
        if ((type == "POLYLINE" || type == "INSERT") && r.layer && Typable(*r.layer)) {
            selections.push_back({"ChainsRecoloured", {"POLYLINE", "INSERT"}, {*r.layer}, true});
            break;
        }
    }
    return selections;
}

std::string Joined(const std::vector<std::string>& items, bool asLayers) {
    std::string joined;
    for (const std::string& item : items) {
        if (!joined.empty()) joined += ',';
        joined += asLayers ? *Typable(item) : item;
    }
    return joined;
}

std::vector<std::string> SelectionArguments(const Selection& selection) {
    std::vector<std::string> arguments = {"--types=" + Joined(selection.types, false),
                                          "--layers=" + Joined(selection.layers, true)};
    if (selection.black) arguments.push_back("-k");
    return arguments;
}

// The line where two line lists part, for a readable failure.
::testing::AssertionResult SameLines(const LineList& expected, const LineList& actual) {
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (expected[i] != actual[i]) {
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << " differs: expected \"" << expected[i] << "\", written \""
                   << actual[i] << "\"";
        }
    }
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << expected.size() << " lines expected, " << actual.size() << " written";
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> names;
    const auto folder = CorpusFolder();
    if (!folder) return names;
    for (const auto& entry : fs::directory_iterator(*folder)) {
        if (entry.path().extension() == ".dxf") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CorpusCheck : public E2eTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusCheck, EveryRunRemovesExactlyTheSelectedRecords) {
    const fs::path file = *CorpusFolder() / GetParam();
    const std::string path = support::Argument(file);
    const std::string bytes = support::TempDrives::ReadBytes(file);
    const LineList lines = SplitLines(bytes);
    const auto records = Records(lines);

    for (const Selection& selection : SelectionsFor(lines, records)) {
        SCOPED_TRACE(selection.name);
        const fs::path out = At(selection.name);
        fs::create_directories(out);
        std::vector<std::string> arguments = SelectionArguments(selection);
        arguments.insert(arguments.end(), {"-m", "3", "-d", support::Argument(out), path});
        const ProgramResult result = Run(arguments);
        ASSERT_NE(result.status, -1) << "the program did not end normally:\n" << result.err;

        const Expected expected = Expect(lines, selection);
        if (lines.size() > kMaxLines || !expected.accepted) {
            const std::string_view message =
                lines.size() > kMaxLines ? engine::kReadErrorMessage : engine::kNotDxfMessage;
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, path + ": " + std::string(message) + "\n");
            EXPECT_TRUE(SameSnapshot({}, SnapshotOf(out)));
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "1 written, 0 skipped, 0 failed; " +
                                  std::to_string(expected.removed) +
                                  (expected.removed == 1 ? " entity" : " entities") + " removed, " +
                                  std::to_string(expected.recoloured) + " recoloured\n");
        const fs::path written = out / GetParam();
        const std::string writtenBytes = support::TempDrives::ReadBytes(written);
        EXPECT_EQ(writtenBytes, WithCrLf(SplitLines(writtenBytes))) << "a line without CR LF";
        const LineList writtenLines = SplitLines(writtenBytes);
        EXPECT_TRUE(SameLines(expected.lines, writtenLines));
        if (!selection.black) {
            std::string why;
            EXPECT_EQ(WholeRecordsLeftOut(lines, *records, writtenLines, why), expected.removed)
                << why;
        }

        // Nothing the selection names is left for a second run to remove.
        std::vector<std::string> again = SelectionArguments(selection);
        again.insert(again.end(), {"--dry-run", support::Argument(written)});
        const ProgramResult second = Run(again);
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_TRUE(Contains(second.out, ": 0 entities would be removed")) << second.out;
    }
    EXPECT_EQ(support::TempDrives::ReadBytes(file), bytes) << "the source file changed";
}

// Test names from file names: letters and digits only.
std::string TestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name;
    bool upper = true;
    for (const char c : param.param.substr(0, param.param.rfind('.'))) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            upper = true;
            continue;
        }
        name += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCheck, ::testing::ValuesIn(CorpusFiles()), TestName);
// Without the corpus there is nothing to instantiate; CorpusPresent says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusCheck);

TEST(CorpusCheckSetup, CorpusPresent) {
    if (!CorpusFolder()) GTEST_SKIP() << "no DXF corpus at " << TOLVANER_CORPUS_DIR;
    EXPECT_FALSE(CorpusFiles().empty()) << "no .dxf file in " << TOLVANER_CORPUS_DIR;
}

}  // namespace
}  // namespace tolvaner::e2e
