// Every real DXF file of the corpus through tolvaner-batch under several
// selections (the long drawings with --max-lines 0). The program must never
// crash; a file it refuses is named with the right message and nothing is
// written; every output is the file's lines in order less whole entity
// records, exactly those that the selection names (a dropped POLYLINE or
// INSERT takes its VERTEX or ATTRIB records and one SEQEND along), as the
// tests' own model of the pairs says (tests/support/dxf_model.h), and the
// count of removed records that the program reports is the count of those
// records. A second run over an output removes nothing. Layer names are
// given as the text the file's values read as in its encoding, and compared
// exactly (--exact-layers).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "engine/text_encoding.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/dxf_model.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxLines = 64000;
constexpr std::size_t kMaxTypes = 9;  // one per entity box of the window
constexpr std::size_t kMaxLayers = 256;

using support::DxfModel;
using support::ModelRecord;

struct Selection {
    std::string name;
    std::vector<std::string> types;
    std::vector<std::string> layers;  // text (UTF-8)
    bool black = false;
};

bool Listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The text a layer value reads as in the file's encoding (text_encoding.h,
// tested on its own); nothing when it does not decode, and then it matches
// no name.
std::optional<std::string> LayerName(const std::string& value, engine::DxfTextEncoding encoding) {
    platform::ConvertedText name = engine::DecodeDxfText(value, encoding);
    if (!name.exact) return std::nullopt;
    return std::move(name.text);
}

// What the run must give, by the tests' own model of the file.
support::ModelResult Expect(const LineList& lines, const DxfModel& model,
                            const Selection& selection, engine::DxfTextEncoding encoding) {
    const std::vector<std::string> layers = selection.layers;
    return support::ModelFilter(lines, model,
                                {selection.types,
                                 [layers, encoding](const std::string& layer) {
                                     const std::optional<std::string> name =
                                         LayerName(layer, encoding);
                                     return name && Listed(layers, *name);
                                 },
                                 selection.black});
}

// Checks, without the selection, that `out` is `lines` less whole records of
// the model; returns how many were left out, or -1 with the reason in `why`.
// Keeping each record wherever the output goes on with its lines finds the
// way whenever there is one: a record's lines start with its code-0 pair,
// and so does the next one's.
int WholeRecordsLeftOut(const LineList& lines, const DxfModel& model, const LineList& out,
                        std::string& why) {
    if (out.size() < model.headLines ||
        !std::equal(lines.begin(), lines.begin() + static_cast<long>(model.headLines),
                    out.begin())) {
        why = "the head differs";
        return -1;
    }
    std::size_t p = model.headLines;
    int leftOut = 0;
    for (const ModelRecord& r : model.records) {
        const std::size_t length = r.end - r.start;
        const bool kept =
            p + length <= out.size() && std::equal(lines.begin() + static_cast<long>(r.start),
                                                   lines.begin() + static_cast<long>(r.end),
                                                   out.begin() + static_cast<long>(p));
        if (kept) {
            p += length;
        } else {
            ++leftOut;
        }
    }
    if (!std::equal(lines.begin() + static_cast<long>(model.tailStart), lines.end(),
                    out.begin() + static_cast<long>(p), out.end())) {
        why = "after the records, output line " + std::to_string(p + 1) +
              " on is not the file's tail";
        return -1;
    }
    return leftOut;
}

// Names for the command line: the text of a value that decodes, with no
// comma (the list separator); the others cannot be typed.
std::optional<std::string> Typable(const std::optional<std::string>& value,
                                   engine::DxfTextEncoding encoding) {
    if (!value) return std::nullopt;
    std::optional<std::string> name = LayerName(*value, encoding);
    if (!name || name->empty() || name->find(',') != std::string::npos) return std::nullopt;
    return name;
}

// VERTEX, ATTRIB and SEQEND go with their POLYLINE or INSERT: named alone
// they are a usage error, so the selections name them with an owner only.
bool IsChainMember(std::string_view type) {
    return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}
bool OwnerListed(std::string_view member, const std::vector<std::string>& types) {
    const auto listed = [&types](std::string_view type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    if (member == "VERTEX") return listed("POLYLINE");
    if (member == "ATTRIB") return listed("INSERT");
    return listed("POLYLINE") || listed("INSERT");
}

std::vector<Selection> SelectionsFor(const LineList& lines, const std::optional<DxfModel>& model,
                                     engine::DxfTextEncoding encoding) {
    std::vector<Selection> selections;
    selections.push_back({"NothingMatchesRecoloured", {"NO_SUCH_TYPE"}, {"0"}, true});
    if (!model) return selections;

    std::map<std::pair<std::string, std::string>, int> pairs;
    std::map<std::string, int> types;
    std::vector<std::string> layers;
    for (const ModelRecord& r : model->records) {
        const std::optional<std::string> name = Typable(r.layer, encoding);
        if (!name) continue;
        if (!IsChainMember(r.Type(lines))) ++pairs[{r.Type(lines), *name}];
        ++types[r.Type(lines)];
        if (!Listed(layers, *name) && layers.size() < kMaxLayers) layers.push_back(*name);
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
        const std::vector<std::string> chosen = every.types;
        std::erase_if(every.types, [&chosen](const std::string& type) {
            return IsChainMember(type) && !OwnerListed(type, chosen);
        });
        selections.push_back(every);
    }
    for (const ModelRecord& r : model->records) {
        const std::string& type = r.Type(lines);
        const std::optional<std::string> name = Typable(r.layer, encoding);
        if ((type == "POLYLINE" || type == "INSERT") && name) {
            selections.push_back({"ChainsRecoloured", {"POLYLINE", "INSERT"}, {*name}, true});
            break;
        }
    }
    return selections;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        if (!joined.empty()) joined += ',';
        joined += item;
    }
    return joined;
}

std::vector<std::string> SelectionArguments(const Selection& selection) {
    std::vector<std::string> arguments = {"--types=" + Joined(selection.types),
                                          "--layers=" + Joined(selection.layers), "--exact-layers"};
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
    const LineList lines = PlainLines(bytes);
    const std::optional<DxfModel> model = support::ModelOf(lines);
    // The long drawings are refused at the default limit, as in the window,
    // and read whole without it.
    const bool longFile = lines.size() > kMaxLines;
    if (longFile) {
        const fs::path out = At("AtTheDefaultLimit");
        fs::create_directories(out);
        const ProgramResult result =
            Run({"-t", "LINE", "-l", "0", "-m", "3", "-d", support::Argument(out), path});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, path + ": " + std::string(engine::kReadErrorMessage) + ": it has " +
                                  std::to_string(lines.size()) +
                                  " lines, more than the limit of 64000 (--max-lines N sets the "
                                  "limit, --max-lines 0 reads files of any length)\n");
        EXPECT_TRUE(SameSnapshot({}, SnapshotOf(out)));
    }
    const std::vector<std::string> limit = {"--max-lines", longFile ? "0" : "64000"};

    const engine::DxfTextEncoding encoding = engine::EncodingOfHead(bytes);
    for (const Selection& selection : SelectionsFor(lines, model, encoding)) {
        SCOPED_TRACE(selection.name);
        const fs::path out = At(selection.name);
        fs::create_directories(out);
        std::vector<std::string> arguments = SelectionArguments(selection);
        arguments.insert(arguments.end(), limit.begin(), limit.end());
        arguments.insert(arguments.end(), {"-m", "3", "-d", support::Argument(out), path});
        const ProgramResult result = Run(arguments);
        ASSERT_NE(result.status, -1) << "the program did not end normally:\n" << result.err;

        if (!model) {
            // One line: the message, then where and why reading stopped.
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(
                result.err.starts_with(path + ": " + std::string(engine::kNotDxfMessage) + ": "))
                << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_TRUE(SameSnapshot({}, SnapshotOf(out)));
            continue;
        }
        const support::ModelResult expected = Expect(lines, *model, selection, encoding);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "1 written, 0 skipped, 0 failed; " +
                                  std::to_string(expected.removed) +
                                  (expected.removed == 1 ? " entity" : " entities") + " removed, " +
                                  std::to_string(expected.recoloured) + " recoloured\n");
        const fs::path written = out / GetParam();
        const std::string writtenBytes = support::TempDrives::ReadBytes(written);
        EXPECT_EQ(writtenBytes, WithCrLf(PlainLines(writtenBytes))) << "a line without CR LF";
        const LineList writtenLines = PlainLines(writtenBytes);
        EXPECT_TRUE(SameLines(expected.lines, writtenLines));
        if (!selection.black) {
            std::string why;
            EXPECT_EQ(WholeRecordsLeftOut(lines, *model, writtenLines, why), expected.removed)
                << why;
        }

        // Nothing the selection names is left for a second run to remove.
        std::vector<std::string> again = SelectionArguments(selection);
        again.insert(again.end(), limit.begin(), limit.end());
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
