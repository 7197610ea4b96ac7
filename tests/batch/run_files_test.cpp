// The run's loop on temporary drives C: (sources) and D: (results), with the
// real engine and file system and scripted dialogs; results are read back.
#include "batch/run_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_job.h"
#include "batch/destination_names.h"
#include "batch/job_checks.h"
#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "platform/file_system.h"
#include "tests/support/code_page_lines.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::batch {
namespace {

namespace fs = std::filesystem;
using support::CodePageLines;
using support::ScriptedDialogs;
using support::TempDrives;

// A drawing with an R12 HEADER and `entities` as its ENTITIES section.
std::string Drawing(const std::string& entities) {
    // The text alternates group code and value lines. entities must end with a line end, since the
    // group code 0 that closes the section follows it directly.
    return CodePageLines(R"(  0
SECTION
  2
HEADER
  9
$ACADVER
  1
AC1009
  0
ENDSEC
  0
SECTION
  2
ENTITIES
)" + entities + R"(  0
ENDSEC
  0
EOF
)");
}

// The CIRCLE on 2-0 that every run here keeps, in colour (62) `colour`.
std::string KeptCircle(const std::string& colour) {
    // The text begins with its own group code 0 and ends with a line end, so it can stand alone in
    // the section or follow another entity.
    return "  0\nCIRCLE\n  8\n2-0\n 62\n     " + colour + "\n";
}

// A LINE on layer 1-0 and a TEXT on layer 壁 are removed, a CIRCLE on 2-0 stays.
const std::string kDrawing = Drawing(R"(  0
LINE
  8
1-0
 62
     1
 10
0.0
  0
TEXT
  8
壁
  1
文字
)" + KeptCircle("3"));
// The expected results come from the same Drawing call with the circle alone, so comparing whole
// files also shows that the header and section ends are kept unchanged.
const std::string kFiltered = Drawing(KeptCircle("3"));
const std::string kFilteredBlack = Drawing(KeptCircle("7"));
// The file stops after its HEADER section, with no ENTITIES section and no EOF; the tests expect
// it to be rejected with kNotDxfMessage.
const std::string kNotADrawing = CodePageLines(R"(  0
SECTION
  2
HEADER
  0
ENDSEC
)");

// What the observer was told after a file, kept past the run.
struct Seen {
    int index;
    int count;
    std::string sosFullName;
    std::string dstFullName;
    FileOutcome outcome;
    int removed;
    int recoloured;
    // Taken from the job at the moment of the callback, not from the report, so a test can see the
    // flag between two files.
    int writeAllowed;
};

class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(drives.root('C') / "src");
        fs::create_directories(drives.root('D') / "out");
        // Both callbacks append to the fixture's lists and never clear them; a test that runs
        // twice and looks at the second run alone has to empty them itself.
        observer.beforeFile = [this](int index, int count, std::string_view sosFullName) {
            before.push_back(std::to_string(index) + "/" + std::to_string(count) + " " +
                             std::string(sosFullName));
        };
        observer.afterFile = [this](const FileReport& r) {
            seen.push_back({r.index, r.count, std::string(r.sosFullName),
                            std::string(r.dstFullName), r.outcome, r.filter.removedRecords,
                            r.filter.recolouredRecords, job.writeAllowed});
        };
    }

    fs::path Native(char drive, const fs::path& relative) { return drives.root(drive) / relative; }
    void Put(char drive, const fs::path& relative, std::string_view bytes) {
        drives.WriteBytes(Native(drive, relative), std::string(bytes));
    }
    // std::nullopt stands for a missing file, which keeps it apart from an empty one; the tests
    // compare with it to show that nothing was written.
    std::optional<std::string> Get(char drive, const fs::path& relative) {
        if (!fs::exists(Native(drive, relative))) return std::nullopt;
        return drives.ReadBytes(Native(drive, relative));
    }

    // What the run button does with the window's choices: gather, name, check, run.
    RunSummary Run(const std::vector<std::string>& files, int saveMode,
                   const RunOptions& options = {}) {
        // CIRCLE is among the chosen types, yet the circle in kDrawing stays because its layer 2-0
        // is not chosen: a matching type alone does not remove an entity.
        job.DelElement.Gather(std::vector<std::string>{"LINE", "TEXT", "CIRCLE"});
        job.DelLayer.Gather(std::vector<std::string>{"1-0", "壁"});
        job.SosPath = sosPath;
        job.SosFile.Gather(files);
        job.DstPath = dstPath;
        job.saveMode = saveMode;
        // The paths are built from the folders, names and mode, so this has to follow the
        // assignments above and come before RunFiles reads DstFile.
        BuildDestinationNames(job);
        // A job that fails the check makes the test fail but does not stop it, so each caller has
        // to pass choices that CheckJob accepts.
        EXPECT_EQ(CheckJob(job), std::nullopt);
        return RunFiles(job, fileSystem, dialogs, sourceLines, resultRuns, observer, options);
    }

    // Lists the outcomes in the order the observer heard them, so one comparison covers both the
    // results and the order of the files.
    std::vector<FileOutcome> Outcomes() const {
        std::vector<FileOutcome> outcomes;
        for (const Seen& s : seen) outcomes.push_back(s.outcome);
        return outcomes;
    }

    // drives must be declared before fileSystem, whose initialiser calls drives.table(); members
    // are initialised in the order of their declaration.
    TempDrives drives;
    platform::FileSystem fileSystem{drives.table()};
    ScriptedDialogs dialogs;
    // Both buffers outlive a single file and a single run, so whatever one file leaves in them is
    // still there when the next one starts.
    engine::DxfLineBuffer sourceLines;
    engine::ResultRuns resultRuns;
    // Run gathers into this same job each time, so a second call in one test starts with the
    // entries of the first. Run does not set blackMode; a test sets it beforehand.
    BatchJob job;
    std::string sosPath = "C:\\src";
    std::string dstPath = "D:\\out";
    RunObserver observer;
    std::vector<std::string> before;
    std::vector<Seen> seen;
};

TEST_F(RunFilesTest, FiltersAndWritesEachFileInListOrder) {
    Put('C', "src/a.dxf", kDrawing);
    Put('C', "src/b.dxf", kDrawing);
    RunSummary summary = Run({"a.dxf", "b.dxf"}, kSaveSameName);

    EXPECT_EQ(Get('D', "out/a.dxf"), kFiltered);
    EXPECT_EQ(Get('D', "out/b.dxf"), kFiltered);
    EXPECT_EQ(Get('C', "src/a.dxf"), kDrawing);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(before, (std::vector<std::string>{"1/2 C:\\src\\a.dxf", "2/2 C:\\src\\b.dxf"}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].dstFullName, "D:\\out\\b.dxf");
    EXPECT_EQ(seen[1].removed, 2);
    EXPECT_EQ(summary.written, 2);
    // Each drawing loses its LINE and its TEXT, so two files of 2 removed records give 4 in the
    // summary.
    EXPECT_EQ(summary.removedRecords, 4);
    EXPECT_EQ(summary.recolouredRecords, 0);
    // After the run the job still holds the names of the last file, not of the first.
    EXPECT_EQ(job.SosFullName, "C:\\src\\b.dxf");
    EXPECT_EQ(job.DstFullName, "D:\\out\\b.dxf");
}

TEST_F(RunFilesTest, ColourOptionRecoloursTheKeptEntities) {
    Put('C', "src/a.dxf", kDrawing);
    job.blackMode = 1;
    RunSummary summary = Run({"a.dxf"}, kSaveSameName);
    // The circle's colour 3 has become 7. The LINE had a colour too, but it is removed and does
    // not count, which leaves one recoloured record.
    EXPECT_EQ(Get('D', "out/a.dxf"), kFilteredBlack);
    EXPECT_EQ(summary.recolouredRecords, 1);
}

struct ModeCase {
    const char* name;
    int saveMode;
    const char* sosPath;
    fs::path sosFolder;  // on C:
    const char* dstPath;
    const char* dstFullName;
    char writtenDrive;
    fs::path written;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RunFilesModes : public RunFilesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RunFilesModes, WriteWhereTheModeSays) {
    const ModeCase& c = GetParam();
    sosPath = c.sosPath;
    dstPath = c.dstPath;
    // For a source in the drive's root sosFolder is empty, so this names the root itself, which
    // SetUp has already filled with src.
    fs::create_directories(Native('C', c.sosFolder));
    Put('C', c.sosFolder / "a.dxf", kDrawing);
    // Over the source the destination exists, so the overwrite question comes.
    if (c.saveMode == kSaveOverSource) dialogs.QueueYesNo(platform::kAnswerYes);

    RunSummary summary = Run({"a.dxf"}, c.saveMode);
    EXPECT_EQ(summary.written, 1);
    ASSERT_EQ(seen.size(), 1u);
    // The name is compared as joined text, doubled backslash included, while the next check reads
    // the file through its native path; together they show that D:\\a.dxf on D: lands in the root.
    EXPECT_EQ(seen[0].dstFullName, c.dstFullName);
    EXPECT_EQ(Get(c.writtenDrive, c.written), kFiltered);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Mode 4 is missing here because it asks for each name and needs scripted answers; it has its own
// test. In DollarBesideSource both folders are the same, and the $ alone keeps the result apart
// from its source.
INSTANTIATE_TEST_SUITE_P(
    SaveModes, RunFilesModes,
    ::testing::Values(
        ModeCase{"OverSource", 1, "C:\\src", "src", "D:\\out", "C:\\src\\a.dxf", 'C', "src/a.dxf"},
        ModeCase{"DollarPrefixed", 2, "C:\\src", "src", "D:\\out", "D:\\out\\$a.dxf", 'D',
                 "out/$a.dxf"},
        ModeCase{"DollarBesideSource", 2, "C:\\src", "src", "C:\\src", "C:\\src\\$a.dxf", 'C',
                 "src/$a.dxf"},
        ModeCase{"SameName", 3, "C:\\src", "src", "D:\\out", "D:\\out\\a.dxf", 'D', "out/a.dxf"},
        // Roots end in "\": the joined paths hold two, and still name the file.
        ModeCase{"OverSourceInRoot", 1, "C:\\", "", "D:\\out", "C:\\\\a.dxf", 'C', "a.dxf"},
        ModeCase{"DollarInRoot", 2, "C:\\src", "src", "D:\\", "D:\\\\$a.dxf", 'D', "$a.dxf"},
        ModeCase{"SameNameInRoot", 3, "C:\\src", "src", "D:\\", "D:\\\\a.dxf", 'D', "a.dxf"}),
    [](const ::testing::TestParamInfo<ModeCase>& testCase) { return testCase.param.name; });

TEST_F(RunFilesTest, AsksForEachNameInModeFour) {
    Put('C', "src/a.dxf", kDrawing);
    Put('C', "src/b.dxf", kDrawing);
    Put('C', "src/d.dxf", kDrawing);
    // One answer is queued per file, in list order. The prompt for c.dxf comes before any reading,
    // so the missing file uses up an answer as well.
    dialogs.QueueText("D:\\out\\renamed.dxf");  // changed
    dialogs.QueueText("D:\\out\\b.dxf");        // the offered name, unchanged
    dialogs.QueueText("");                      // emptied: c.dxf, which does not exist, is skipped
    dialogs.QueueText("bare.dxf");              // no folder: the current folder, C:\ here
    RunSummary summary = Run({"a.dxf", "b.dxf", "c.dxf", "d.dxf"}, kSaveAskEachName);

    std::vector<std::string> defaults;
    for (const auto& record : dialogs.Records()) {
        EXPECT_EQ(record.text, kFileNamePrompt);
        EXPECT_EQ(record.title, kFileNameTitle);
        defaults.push_back(record.defaultText);
    }
    // Each prompt offers the path built from the destination folder and the source's name. The
    // answer for a.dxf does not change what is offered for b.dxf.
    EXPECT_EQ(defaults, (std::vector<std::string>{"D:\\out\\a.dxf", "D:\\out\\b.dxf",
                                                  "D:\\out\\c.dxf", "D:\\out\\d.dxf"}));
    EXPECT_EQ(Outcomes(), (std::vector<FileOutcome>{FileOutcome::Written, FileOutcome::Written,
                                                    FileOutcome::Skipped, FileOutcome::Written}));
    EXPECT_EQ(Get('D', "out/renamed.dxf"), kFiltered);
    // The typed name replaces the offered one; the result is not written under both.
    EXPECT_EQ(Get('D', "out/a.dxf"), std::nullopt);
    EXPECT_EQ(Get('D', "out/b.dxf"), kFiltered);
    EXPECT_EQ(Get('D', "out/c.dxf"), std::nullopt);
    EXPECT_EQ(Get('C', "bare.dxf"), kFiltered);
    EXPECT_EQ(seen[0].dstFullName, "D:\\out\\renamed.dxf");
    // The report gives the name as typed, without the folder in which the file ended up.
    EXPECT_EQ(seen[3].dstFullName, "bare.dxf");
    EXPECT_TRUE(dialogs.Messages().empty());  // the skipped file was never read
    EXPECT_EQ(summary.skipped, 1);
    EXPECT_EQ(summary.written, 3);
}

TEST_F(RunFilesTest, ARejectedFileIsNotWrittenAndTheNextIs) {
    // The rejected file comes first, so a stop or a flag left behind by it would show in a.dxf.
    Put('C', "src/broken.dxf", kNotADrawing);
    Put('C', "src/a.dxf", kDrawing);
    RunSummary summary = Run({"broken.dxf", "a.dxf"}, kSaveSameName);

    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{std::string(engine::kNotDxfMessage)}));
    EXPECT_EQ(Get('D', "out/broken.dxf"), std::nullopt);
    EXPECT_EQ(Get('D', "out/a.dxf"), kFiltered);
    EXPECT_EQ(Outcomes(), (std::vector<FileOutcome>{FileOutcome::Rejected, FileOutcome::Written}));
    // The flag reads kAllowed when the rejected file is reported and again at the end of the run,
    // so the rejection does not hold back a.dxf.
    EXPECT_EQ(seen[0].writeAllowed, kAllowed);
    EXPECT_EQ(job.writeAllowed, kAllowed);
    EXPECT_EQ(summary.rejected, 1);
    EXPECT_EQ(summary.written, 1);
}

TEST_F(RunFilesTest, AFileThatCannotBeReadIsNeitherFilteredNorWritten) {
    // After a good file the buffers still hold it: filtering or writing the
    // unread file would show the filter's message or write that drawing again.
    Put('C', "src/a.dxf", kDrawing);
    Put('C', "src/b.dxf", kDrawing);
    // The missing file stands between two good ones: the first fills the buffers, the last shows
    // that the run goes on.
    RunSummary summary = Run({"a.dxf", "missing.dxf", "b.dxf"}, kSaveSameName);

    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{std::string(engine::kReadErrorMessage)}));
    EXPECT_EQ(Get('D', "out/missing.dxf"), std::nullopt);
    EXPECT_EQ(Get('D', "out/b.dxf"), kFiltered);
    EXPECT_EQ(Outcomes(), (std::vector<FileOutcome>{FileOutcome::Written, FileOutcome::ReadFailed,
                                                    FileOutcome::Written}));
    EXPECT_EQ(seen[1].writeAllowed, kAllowed);
    // a.dxf just before had 2 records removed; a count of 0 here shows that its figures are not
    // carried over to the unread file.
    EXPECT_EQ(seen[1].removed, 0);
    EXPECT_EQ(summary.readFailed, 1);
    EXPECT_EQ(summary.written, 2);
}

TEST_F(RunFilesTest, AResultThatWouldReplaceASourceStillToComeIsNotWritten) {
    // Mode 2 beside the sources: x.dxf's result would be $x.dxf, which the
    // run has still to read. The window shows the write message alone and
    // asks nothing; $x.dxf is read as it was and gives $$x.dxf.
    Put('C', "src/x.dxf", kDrawing);
    Put('C', "src/$x.dxf", kDrawing);
    // With both folders the same, a result can bear the name of another source; results in D:\out
    // could not meet the sources on C:.
    dstPath = sosPath;
    RunSummary summary = Run({"x.dxf", "$x.dxf"}, kSaveDollarPrefixed);

    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{std::string(engine::kWriteErrorMessage)}));
    EXPECT_EQ(Outcomes(),
              (std::vector<FileOutcome>{FileOutcome::WriteFailed, FileOutcome::Written}));
    // The content is still the unfiltered drawing, and $$x.dxf was made from it. Had x.dxf been
    // written, its result would stand here instead.
    EXPECT_EQ(Get('C', "src/$x.dxf"), kDrawing);
    EXPECT_EQ(Get('C', "src/$$x.dxf"), kFiltered);
    EXPECT_EQ(summary.writeFailed, 1);
    EXPECT_EQ(summary.written, 1);
}

TEST_F(RunFilesTest, ASecondRunWithFewerFilesRunsOnlyItsOwn) {
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) Put('C', fs::path("src") / name, kDrawing);
    Run({"a.dxf", "b.dxf", "c.dxf"}, kSaveDollarPrefixed);
    ASSERT_EQ(seen.size(), 3u);
    // The first run left $a.dxf, $b.dxf and $c.dxf here. Emptying the folder makes sure that
    // whatever is found afterwards comes from the second run.
    fs::remove_all(Native('D', "out"));
    fs::create_directories(Native('D', "out"));
    seen.clear();
    before.clear();

    RunSummary summary = Run({"b.dxf"}, kSaveSameName);
    EXPECT_EQ(summary.written, 1);
    EXPECT_EQ(before, (std::vector<std::string>{"1/1 C:\\src\\b.dxf"}));
    EXPECT_EQ(Get('D', "out/b.dxf"), kFiltered);
    // DstFile entries 2 and 3 still name $b.dxf and $c.dxf from the first run. A loop over filled
    // entries rather than the count would write them again.
    EXPECT_EQ(Get('D', "out/$b.dxf"), std::nullopt);
    EXPECT_EQ(Get('D', "out/$c.dxf"), std::nullopt);
    EXPECT_EQ(Get('D', "out/c.dxf"), std::nullopt);
    // The first run's entries past the new count are left as they were.
    EXPECT_EQ(job.SosFile[3], "c.dxf");
    EXPECT_EQ(job.DstFile[3], "D:\\out\\$c.dxf");
}

TEST_F(RunFilesTest, ADeclinedReplaceLeavesTheDestination) {
    Put('C', "src/a.dxf", kDrawing);
    Put('C', "src/b.dxf", kDrawing);
    Put('D', "out/a.dxf", "old");
    // One answer is enough: a.dxf exists in the destination and raises the question, while b.dxf
    // does not exist there and is written without one.
    dialogs.QueueYesNo(platform::kAnswerNo);
    RunSummary summary = Run({"a.dxf", "b.dxf"}, kSaveSameName);

    EXPECT_EQ(Get('D', "out/a.dxf"), "old");
    EXPECT_EQ(Get('D', "out/b.dxf"), kFiltered);
    EXPECT_EQ(Outcomes(), (std::vector<FileOutcome>{FileOutcome::Declined, FileOutcome::Written}));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(summary.declined, 1);
}

TEST_F(RunFilesTest, NoModeChosenWritesNothing) {
    // No destination was ever built: the empty path cannot be written.
    Put('C', "src/a.dxf", kDrawing);
    // The job still passes CheckJob, because a destination folder is set and the mode is not among
    // its messages; the failure shows up at the write.
    RunSummary summary = Run({"a.dxf"}, 0);

    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{std::string(engine::kWriteErrorMessage)}));
    EXPECT_EQ(seen.at(0).dstFullName, "");
    EXPECT_EQ(Get('C', "src/a.dxf"), kDrawing);
    EXPECT_TRUE(fs::is_empty(Native('D', "out")));
    EXPECT_EQ(summary.writeFailed, 1);
}

TEST_F(RunFilesTest, WithoutWritingCountsWhatARunWouldDo) {
    Put('C', "src/a.dxf", kDrawing);
    Put('C', "src/broken.dxf", kNotADrawing);
    RunOptions dryRun;
    dryRun.write = false;
    job.blackMode = 1;
    // Over the source: nothing is asked, since nothing is written.
    RunSummary dry = Run({"a.dxf", "broken.dxf"}, kSaveOverSource, dryRun);

    EXPECT_EQ(Get('C', "src/a.dxf"), kDrawing);
    // Filtered takes the place that Written has in a real run, while a file that is no drawing is
    // rejected just the same, so a dry run finds it too.
    EXPECT_EQ(Outcomes(), (std::vector<FileOutcome>{FileOutcome::Filtered, FileOutcome::Rejected}));
    EXPECT_EQ(dry.filtered, 1);
    EXPECT_EQ(dry.written, 0);

    // The dry run left a.dxf unfiltered, so the real run starts from the same drawing. This time
    // the source is about to be replaced, and the overwrite question needs an answer.
    dialogs.Clear();
    dialogs.QueueYesNo(platform::kAnswerYes);
    RunSummary real = Run({"a.dxf", "broken.dxf"}, kSaveOverSource);
    // Each run returns its own summary, so the file counted as filtered in the dry run does not
    // add to this figure.
    EXPECT_EQ(real.written, 1);
    EXPECT_EQ(real.removedRecords, dry.removedRecords);
    EXPECT_EQ(real.recolouredRecords, dry.recolouredRecords);
    // Fixed figures back up the comparison of the two runs, which would also hold if both had
    // counted nothing: the LINE and the TEXT go, and the circle changes from 3 to 7.
    EXPECT_EQ(dry.removedRecords, 2);
    EXPECT_EQ(dry.recolouredRecords, 1);
}

}  // namespace
}  // namespace tolvaner::batch
