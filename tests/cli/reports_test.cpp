// tolvaner-batch's runs that report: --dry-run writes nothing and counts as
// a real run does, --list-layers lists the layers of real files, and
// the Jw_cad form of the names on the real files of Jw_cad, and layer names
// in the encodings that the files name.
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {
namespace {

// The fields start at -1, which no printed count can be, so a summary that was not found does not
// pass for a run with zeros.
struct Counts {
    int written = -1;
    int skipped = -1;
    int failed = -1;
    int removed = -1;
    int recoloured = -1;

    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os) {
    *os << c.written << " written, " << c.skipped << " skipped, " << c.failed << " failed; "
        << c.removed << " removed, " << c.recoloured << " recoloured";
}

// The numbers of the summary, the last line of standard output.
Counts SummaryOf(const std::string& out) {
    // The group for "y" or "ies" does not capture, so the five numbers stay groups 1 to 5. The
    // pattern ends at the end of the output, and lines above the summary do not disturb it.
    static const std::regex kRun(
        R"((\d+) written, (\d+) skipped, (\d+) failed; (\d+) entit(?:y|ies) removed, (\d+) recoloured\n$)");
    static const std::regex kDryRun(
        R"(dry run: (\d+) would be written, (\d+) failed; (\d+) entit(?:y|ies) would be removed, (\d+) recoloured\n$)");
    std::smatch m;
    Counts counts;
    if (std::regex_search(out, m, kDryRun)) {
        // A dry run prints no skipped count, so 0 is filled in and the result can be compared with
        // a real run that skips nothing. "dry run: 1 would be written, 0 failed; 1 entity would be
        // removed, 0 recoloured" gives {1, 0, 0, 1, 0}.
        counts = {std::stoi(m[1]), 0, std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
    } else if (std::regex_search(out, m, kRun)) {
        counts = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                  std::stoi(m[5])};
    } else {
        // Records the failure without leaving the function, which has to return a value; the
        // caller then gets the counts at -1.
        ADD_FAILURE() << "no summary line in: " << out;
    }
    return counts;
}

// Of kDrawing this takes the LINE on 1-0 and the TEXT on 壁. The CIRCLE's type is listed but its
// layer 2-0 is not, so it stays and -k recolours it: 2 removed, 1 recoloured.
const std::vector<std::string> kSelection = {"-t", "LINE,CIRCLE,TEXT", "-l", "0,1-0,壁", "-k"};

TEST_F(CliTest, DryRunWritesNothingAndCountsAsTheRealRun) {
    Write("a/one.dxf", kDrawing);
    Write("b/two.dxf", kDrawing);
    Write("b/broken.dxf", kNotDxf);
    std::filesystem::create_directories(At("out"));
    // The broken file stands between the two good ones, so the test also shows that a run goes on
    // after a failure.
    std::vector<std::string> files = {"a/one.dxf", "b/broken.dxf", "b/two.dxf"};
    // Every real file too, when the corpus is there: reading and rejecting
    // files, chained records, colour lines.
    if (const auto corpus = CorpusFolder()) {
        // The order in which a folder is listed is not fixed, but both runs get the same list, so
        // their counts and messages can still be compared.
        for (const auto& entry : std::filesystem::directory_iterator(*corpus)) {
            if (entry.path().extension() == ".dxf")
                files.push_back(support::Argument(entry.path()));
        }
    }
    std::vector<std::string> arguments = kSelection;
    arguments.insert(arguments.end(), {"-m", "3", "-d", "out"});
    arguments.insert(arguments.end(), files.begin(), files.end());
    // The two runs differ in --dry-run alone. The dry one goes first, while out is still empty;
    // after the real run it would meet the results already there.
    std::vector<std::string> dryArguments = arguments;
    dryArguments.push_back("--dry-run");
    const auto before = Snapshot();

    const ProgramResult dry = Run(dryArguments);

    EXPECT_EQ(Snapshot(), before) << "a dry run writes nothing";
    EXPECT_EQ(dry.status, 1) << "the broken file failed";
    EXPECT_TRUE(
        dry.out.starts_with("a/one.dxf: 2 entities would be removed, 1 recoloured\n"
                            "b/two.dxf: 2 entities would be removed, 1 recoloured\n"))
        << dry.out;

    const ProgramResult real = Run(arguments);

    EXPECT_EQ(real.status, 1);
    EXPECT_EQ(real.err, dry.err) << "the same files fail with the same messages";
    const Counts dryCounts = SummaryOf(dry.out);
    EXPECT_EQ(SummaryOf(real.out), dryCounts);
    // Two entities from each of the two small drawings; the corpus, when present, can only add to
    // them.
    EXPECT_GE(dryCounts.removed, 4);
    EXPECT_EQ(Read("out/one.dxf"), kDrawingFiltered);
}

// No mode and no destination are given, and the run still ends with status 0 and a full summary.
TEST_F(CliTest, DryRunNeedsNoDestination) {
    Write("a.dxf", kDrawing);

    const ProgramResult run = Run({"-t", "LINE", "-l", "1-0", "--dry-run", "a.dxf"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "a.dxf: 1 entity would be removed, 0 recoloured\n"
              "dry run: 1 would be written, 0 failed; 1 entity would be removed, 0 "
              "recoloured\n");
    EXPECT_EQ(Read("a.dxf"), kDrawing);
}

TEST_F(CliTest, ListLayersOfRealFilesWritesNothing) {
    const auto corpus = CorpusFolder();
    if (!corpus) GTEST_SKIP() << "the corpus folder " << TOLVANER_CORPUS_DIR << " is absent";
    Write("broken.dxf", kNotDxf);
    const std::string settings = support::Argument(*corpus / "jw_settings.dxf");
    const std::string basic = support::Argument(*corpus / "jw_basic.dxf");
    const std::string empty = support::Argument(*corpus / "jw_empty.dxf");
    const auto before = Snapshot();

    // One source holds no ENTITIES section and another is never created. The three real files are
    // still listed in the order given, the two failures go to standard error, and the status is 1.
    const ProgramResult run =
        Run({"--list-layers", settings, "broken.dxf", basic, "missing.dxf", empty});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, settings +
                           "\n"
                           "  \"_2-5_層2-5\": LINE 1\n"
                           "  \"_f-f_層F-F\": CIRCLE 1\n" +
                           basic +
                           "\n"
                           "  \"_0-2_\": LINE 1\n"
                           "  \"_0-0_0\": CIRCLE 1, ARC 1, POINT 1, TEXT 2\n" +
                           empty +
                           "\n"
                           "  (no entities)\n");
    EXPECT_EQ(run.err,
              "broken.dxf: ファイルが壊れているか、ＤＸＦファイルではありません。: reading "
              "stopped at line 8, the end of the file: it has no ENTITIES section\n"
              "missing.dxf: 読み込みｴﾗｰ: No such file or directory (check the file's name and "
              "folder)\n");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, ListLayersShowsRecordsWithoutALayerAndQuotesBlanks) {
    // The blank after the first 1-0 is part of the test: an editor that strips trailing blanks
    // would merge the two layers. The SEQEND has no group 8, so it is listed under no layer
    // although the POLYLINE before it has one.
    Write("a.dxf", CodePageLines(R"(  0
SECTION
  2
ENTITIES
  0
LINE
  8
1-0 
  0
POLYLINE
  8
1-0
  0
VERTEX
  8
1-0
  0
SEQEND
  0
ENDSEC
  0
EOF
)"));

    const ProgramResult run = Run({"--list-layers", "a.dxf"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "a.dxf\n"
              "  \"1-0 \": LINE 1\n"
              "  \"1-0\": POLYLINE 1, VERTEX 1\n"
              "  (no layer): SEQEND 1\n");
}

struct JwcadCase {
    const char* name;
    const char* file;  // of the corpus
    const char* types;
    const char* layers;
    const char* option;  // "-g", "--exact-layers" or nullptr
    int removed;
    const char* remaining;  // the result's layer listing, below its file line
};

void PrintTo(const JwcadCase& c, std::ostream* os) { *os << c.name; }

class JwcadForm : public CliTest, public ::testing::WithParamInterface<JwcadCase> {};

// Filters a corpus file into out and checks the result by listing its layers with a second run.
// The corpus file itself is only read.
TEST_P(JwcadForm, MatchesTheLayersThatJwcadWrites) {
    const JwcadCase& c = GetParam();
    const auto corpus = CorpusFolder();
    if (!corpus) GTEST_SKIP() << "the corpus folder " << TOLVANER_CORPUS_DIR << " is absent";
    const std::string source = support::Argument(*corpus / c.file);
    std::filesystem::create_directories(At("out"));

    std::vector<std::string> arguments = {"-t", c.types, "-l",  c.layers, "-m",
                                          "3",  "-d",    "out", source};
    if (c.option != nullptr) arguments.push_back(c.option);
    const ProgramResult run = Run(arguments);

    ASSERT_EQ(run.status, 0) << run.err;
    // One file written, none skipped or failed. Nothing is recoloured, because no case passes -k.
    EXPECT_EQ(SummaryOf(run.out), (Counts{1, 0, 0, c.removed, 0}));
    const std::string result = "out/" + std::string(c.file);
    // When no layer is taken the result must equal the source exactly, which the listing alone
    // would not show.
    if (c.removed == 0) {
        EXPECT_EQ(Read(result), support::TempDrives::ReadBytes(source)) << "byte for byte";
    }
    const ProgramResult listing = Run({"--list-layers", result});
    // The listing begins with the path as it was given on the command line.
    EXPECT_EQ(listing.out, result + "\n" + c.remaining);
}

// The number is compared digit by digit and in either case: "F-F" takes "_f-f_層F-F", and "0-2"
// takes "_0-2_", which has no name after its number. "2-0" does not take "_0-2_", since group and
// layer may not change places. Passing -g gives the same result as no option. The type must match
// too: with CIRCLE alone the LINE on 2-5 stays though its layer is listed.
INSTANTIATE_TEST_SUITE_P(
    Cli, JwcadForm,
    ::testing::Values(
        JwcadCase{"ByDefaultDigitsInEitherCase", "jw_settings.dxf", "LINE,CIRCLE", "2-5,F-F",
                  nullptr, 2, "  (no entities)\n"},
        JwcadCase{"TheOldOptionStillTaken", "jw_settings.dxf", "LINE,CIRCLE", "2-5,F-F", "-g", 2,
                  "  (no entities)\n"},
        JwcadCase{"NotWithExactLayers", "jw_settings.dxf", "LINE,CIRCLE", "2-5,F-F",
                  "--exact-layers", 0, "  \"_2-5_層2-5\": LINE 1\n  \"_f-f_層F-F\": CIRCLE 1\n"},
        JwcadCase{"TypesStillCount", "jw_settings.dxf", "CIRCLE", "2-5,f-f", nullptr, 1,
                  "  \"_2-5_層2-5\": LINE 1\n"},
        JwcadCase{"TheFullNameStillMatchesAlone", "jw_settings.dxf", "LINE", "_2-5_層2-5",
                  "--exact-layers", 1, "  \"_f-f_層F-F\": CIRCLE 1\n"},
        JwcadCase{"UnnamedLayerOfAGroup", "jw_basic.dxf", "LINE", "0-2", nullptr, 1,
                  "  \"_0-0_0\": CIRCLE 1, ARC 1, POINT 1, TEXT 2\n"},
        JwcadCase{"OtherGroupsAndLayersStay", "jw_basic.dxf", "LINE,CIRCLE,ARC,POINT,TEXT",
                  "0-1,2-0,1-0", nullptr, 0,
                  "  \"_0-2_\": LINE 1\n  \"_0-0_0\": CIRCLE 1, ARC 1, POINT 1, TEXT 2\n"}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace tolvaner::cli::test
