// Every real DXF file of the corpus through the read, the filter and the
// write. What the result must be comes from the tests' own model of the
// pairs and records (tests/support/dxf_model.h), not from the engine's code;
// a record's layer is the text its value reads as in the file's encoding
// (text_encoding.h, tested on its own), and names are given as that text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "engine/line_ends.h"
#include "engine/record_tally.h"
#include "engine/text_encoding.h"
#include "tests/engine/dxf_lines.h"
#include "tests/support/dxf_model.h"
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

using support::DxfModel;
using support::ModelOf;
using support::ModelRecord;

// The text of a layer value; nothing when it does not decode (it then
// matches no name).
std::optional<std::string> LayerName(const std::optional<std::string>& value,
                                     DxfTextEncoding encoding) {
    if (!value) return std::nullopt;
    platform::ConvertedText name = DecodeDxfText(*value, encoding);
    if (!name.exact) return std::nullopt;
    return std::move(name.text);
}

// What the filter must make of the file: the tests' own model of it.
support::ModelResult Expected(const LineList& lines, const DxfModel& model,
                              const DeleteSelection& selection, DxfTextEncoding encoding) {
    const std::vector<std::string> layers = selection.layers;
    return support::ModelFilter(
        lines, model,
        {selection.types,
         [layers, encoding](const std::string& layer) {
             const std::optional<std::string> name = LayerName(layer, encoding);
             return name && std::find(layers.begin(), layers.end(), *name) != layers.end();
         },
         selection.blackMode});
}

// The (type, layer) that most records share: a selection that drops some
// records of the file but, as a rule, not all.
std::optional<DeleteSelection> CommonestEntity(const LineList& lines, const DxfModel& model,
                                               DxfTextEncoding encoding) {
    std::map<std::pair<std::string, std::string>, int> counts;
    for (const ModelRecord& r : model.records) {
        if (const std::optional<std::string> name = LayerName(r.layer, encoding)) {
            ++counts[{r.Type(lines), *name}];
        }
    }
    if (counts.empty()) return std::nullopt;
    const auto best =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return DeleteSelection{{best->first.first}, {best->first.second}, false, false};
}

// The layer of the first POLYLINE or INSERT with one, to drop chains under
// the colour option.
std::optional<DeleteSelection> FirstChain(const LineList& lines, const DxfModel& model,
                                          DxfTextEncoding encoding) {
    for (const ModelRecord& r : model.records) {
        const std::string& type = r.Type(lines);
        const std::optional<std::string> name = LayerName(r.layer, encoding);
        if ((type == "POLYLINE" || type == "INSERT") && name) {
            return DeleteSelection{{"POLYLINE", "INSERT"}, {*name}, true, false};
        }
    }
    return std::nullopt;
}

enum class Outcome { ReadError, NotDxf, Accepted };

// What the corpus's notes say of some files, to hold the model to them: the
// long drawings are refused at the window's limit of lines (and read
// without it), binary files and files without ENTITIES are no DXF text, and
// the files whose codes are bare or ragged are read as every other.
const std::map<std::string, Outcome> kKnownOutcomes = {
    {"dp_cw750.dxf", Outcome::ReadError},
    {"lc_sheet_a4h.dxf", Outcome::ReadError},
    {"sky_ceco_arch.dxf", Outcome::ReadError},
    {"sky_floorplan.dxf", Outcome::ReadError},
    {"ez_bin_r12.dxf", Outcome::NotDxf},
    {"ez_bin_r2000.dxf", Outcome::NotDxf},
    {"dp_header_only.dxf", Outcome::NotDxf},
    {"ez_minimal.dxf", Outcome::Accepted},
    {"ez_r12_leica.dxf", Outcome::Accepted},
    {"sky_r14_splines.dxf", Outcome::Accepted},
    {"dp_polylines_ragged.dxf", Outcome::Accepted},
    {"ez_ac1003_line.dxf", Outcome::Accepted},
    {"ez_r12_trash_eof.dxf", Outcome::Accepted},
    {"lc_arch_lib_v.dxf", Outcome::Accepted},
    {"lc_elektro_pe25.dxf", Outcome::Accepted},
    {"osc_decimal_comma.dxf", Outcome::Accepted},
    {"jw_basic.dxf", Outcome::Accepted},
    {"jw_empty.dxf", Outcome::Accepted},
    {"jw_settings.dxf", Outcome::Accepted},
    {"lc_empty.dxf", Outcome::Accepted},
    {"ez_r12_poli.dxf", Outcome::Accepted},
    {"sky_r12_issue42.dxf", Outcome::Accepted},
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
    ResultRuns resultRuns;
    int accepted = 0;
    int filtered = 0;
    int readWithoutLimit = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        tolvaner::support::ScriptedDialogs dialogs;
        const std::string bytes = ReadAll(file);
        const LineList lines = PlainLines(bytes);
        const std::optional<DxfModel> model = ModelOf(lines);
        const Outcome outcome = lines.size() > static_cast<std::size_t>(MaxLines)
                                    ? Outcome::ReadError
                                : model ? Outcome::Accepted
                                        : Outcome::NotDxf;
        if (auto known = kKnownOutcomes.find(name); known != kKnownOutcomes.end()) {
            ASSERT_EQ(outcome, known->second) << "the model disagrees with the corpus notes";
        }

        bool read = ReadDxfFile(fs, "K:\\" + name, sourceLines, dialogs);
        if (outcome == Outcome::ReadError) {
            EXPECT_FALSE(read);
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kReadErrorMessage)});
            dialogs.Clear();
            // Without the limit it is read as every other file.
            read = ReadDxfFile(fs, "K:\\" + name, sourceLines, dialogs, kNoLineLimit);
            ++readWithoutLimit;
        }
        ASSERT_TRUE(read);
        ASSERT_TRUE(SameLines(lines, sourceLines));

        const DeleteSelection nothing{{"NO SUCH TYPE"}, {"no such layer"}, false, false};
        const FilterResult none = FilterEntities(nothing, sourceLines, resultRuns, dialogs);
        if (!model) {
            EXPECT_FALSE(none.accepted);
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kNotDxfMessage)});
            continue;
        }
        ++accepted;
        ASSERT_TRUE(none.accepted);
        EXPECT_EQ(none.removedRecords, 0);
        EXPECT_TRUE(SameLines(lines, resultRuns));
        ASSERT_EQ(WriteDxfFile(fs, resultRuns, "C:\\" + name, dialogs), WriteOutcome::Written);
        if (bytes == WithCrLf(lines)) {
            EXPECT_TRUE(drives.ReadBytes(drives.root('C') / name) == bytes)
                << "a CR LF file does not come back byte for byte";
        }

        const DxfTextEncoding encoding = EncodingOfHead(bytes);
        for (const auto& selection :
             {CommonestEntity(lines, *model, encoding), FirstChain(lines, *model, encoding)}) {
            if (!selection) continue;
            SCOPED_TRACE("dropping " + selection->types.front() + " on " +
                         selection->layers.front() + (selection->blackMode ? ", colour 7" : ""));
            const support::ModelResult expected = Expected(lines, *model, *selection, encoding);
            ASSERT_GT(expected.removed, 0);
            const FilterResult result =
                FilterEntities(*selection, sourceLines, resultRuns, dialogs);
            ASSERT_TRUE(result.accepted);
            EXPECT_EQ(result.removedRecords, expected.removed);
            EXPECT_TRUE(SameLines(expected.lines, resultRuns));
            ++filtered;
        }
        EXPECT_TRUE(dialogs.Messages().empty());
    }
    EXPECT_GE(accepted, 15) << "too few corpus files were accepted to mean much";
    EXPECT_GE(filtered, 20);
    EXPECT_EQ(readWithoutLimit, 4);
}

// The failure shown, with its reason.
class FailureDialogs : public support::ScriptedDialogs {
public:
    void ShowFailure(std::string_view message, std::string_view reason) override {
        failure = std::string(message) + ": " + std::string(reason);
    }
    std::string failure;
};

// Every file, as it is and with CR LF after every line (the form the block
// walk reads), under the selections above with and without the colour
// option: the block walks give what the pair walk gives, byte for byte, and
// the preview's count by layer and type is the pair walk's.
TEST(Corpus, EveryWalkGivesTheSameBytes) {
    const std::filesystem::path corpus = TOLVANER_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) {
        GTEST_SKIP() << "no DXF corpus at " << corpus;
    }
    int compared = 0;
    long byBlocks = 0;
    long tallyByBlocks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".dxf") continue;
        const std::string bytes = ReadAll(entry.path());
        const LineList lines = PlainLines(bytes);
        for (const bool crLf : {false, true}) {
            SCOPED_TRACE(entry.path().filename().string() + (crLf ? ", CR LF" : ""));
            DxfLineBuffer source;
            source.SpareBytes() = crLf ? WithCrLf(lines) : bytes;
            ASSERT_TRUE(AdoptSpareBytesAsLines(source, kNoLineLimit));
            std::vector<DeleteSelection> selections = {
                {{"NO SUCH TYPE"}, {"no such layer"}, false, false}};
            if (const std::optional<DxfModel> model = ModelOf(lines)) {
                const DxfTextEncoding encoding = EncodingOfHead(bytes);
                for (auto selection : {CommonestEntity(lines, *model, encoding),
                                       FirstChain(lines, *model, encoding)}) {
                    if (!selection) continue;
                    for (const bool blackMode : {false, true}) {
                        selection->blackMode = blackMode;
                        selections.push_back(*selection);
                    }
                }
            }
            for (const DeleteSelection& selection : selections) {
                ResultRuns reference;
                FailureDialogs referenceDialogs;
                RecordTally tallyByPairs;
                const FilterResult byPairs =
                    FilterEntities(selection, source, reference, referenceDialogs, &tallyByPairs,
                                   RecordWalk::Pairs);
                for (const RecordWalk walk : {RecordWalk::Blocks, RecordWalk::BaselineBlocks}) {
                    // The run's walk, and the preview's, which counts every record too.
                    for (const bool counted : {false, true}) {
                        SCOPED_TRACE(counted ? "counted" : "not counted");
                        ResultRuns result;
                        FailureDialogs dialogs;
                        RecordTally tally;
                        const FilterResult filtered = FilterEntities(
                            selection, source, result, dialogs, counted ? &tally : nullptr, walk);
                        EXPECT_EQ(filtered.accepted, byPairs.accepted);
                        EXPECT_EQ(filtered.removedRecords, byPairs.removedRecords);
                        EXPECT_EQ(filtered.recolouredRecords, byPairs.recolouredRecords);
                        EXPECT_EQ(dialogs.failure, referenceDialogs.failure);
                        EXPECT_TRUE(result.Text() == reference.Text()) << "the bytes differ";
                        if (counted) {
                            EXPECT_TRUE(tally.Layers() == tallyByPairs.Layers())
                                << "the counts differ";
                            EXPECT_EQ(tally.encoding, tallyByPairs.encoding);
                        }
                        if (walk == RecordWalk::Blocks && counted) {
                            tallyByBlocks += filtered.recordsByBlocks;
                        } else if (walk == RecordWalk::Blocks) {
                            byBlocks += filtered.recordsByBlocks;
                        }
                    }
                }
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 100);
    // The CR LF forms of the files are read by blocks, but for their other forms.
    EXPECT_GT(byBlocks, 10000);
    EXPECT_EQ(tallyByBlocks, byBlocks);
}

}  // namespace
}  // namespace tolvaner::engine
