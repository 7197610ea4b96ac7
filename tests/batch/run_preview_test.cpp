// The preview of a run on temporary drives C: (sources) and D: (results):
// each file's state as the run would meet it, and nothing written or shown.
#include "batch/run_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/destination_names.h"
#include "batch/job_checks.h"
#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "platform/file_system.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::batch {
namespace {

namespace fs = std::filesystem;

// A LINE on 1-0 (removed), a CIRCLE on 2-0 with a colour (kept, recoloured).
const std::string kDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n1-0\r\n"
    "  0\r\nCIRCLE\r\n  8\r\n2-0\r\n 62\r\n     3\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Runs PreviewRun on a job built by Preview, with Snapshot taken before and after, so a test can
// show that the preview left both drives as they were.
class RunPreviewTest : public ::testing::Test {
protected:
    void Put(char drive, const std::string& relative, const std::string& bytes) {
        support::TempDrives::WriteBytes(drives.root(drive) / relative, bytes);
    }
    // Maps the path of each regular file on both drives to its bytes, so comparing two snapshots
    // shows a file added, removed or changed. A new empty folder would not show.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (char drive : {'C', 'D'}) {
            for (const auto& entry : fs::recursive_directory_iterator(drives.root(drive))) {
                if (entry.is_regular_file()) {
                    files[entry.path().string()] = support::TempDrives::ReadBytes(entry.path());
                }
            }
        }
        return files;
    }
    // Fills the fixture's job and previews it. The sources, the folder and the mode are set before
    // BuildDestinationNames gets the job, and the check comes after the names are built.
    RunPreview Preview(const std::vector<std::string>& files, int saveMode,
                       const std::string& dstPath) {
        job.DelElement.Gather(std::vector<std::string>{"LINE", "CIRCLE"});
        job.DelLayer.Gather(std::vector<std::string>{"1-0"});
        job.blackMode = 1;
        job.SosPath = "C:\\src";
        job.SosFile.Gather(files);
        job.DstPath = dstPath;
        job.saveMode = saveMode;
        BuildDestinationNames(job);
        // EXPECT, not ASSERT, because ASSERT returns without a value and this function must return
        // a RunPreview. A job that fails the check is therefore reported and still previewed.
        EXPECT_EQ(CheckJob(job), std::nullopt);
        return PreviewRun(job, fileSystem, sourceLines, resultRuns, RunOptions{});
    }

    // Must stay above fileSystem: members are initialised in the order of declaration, and
    // fileSystem's initialiser calls drives.table().
    support::TempDrives drives;
    platform::FileSystem fileSystem{drives.table()};
    engine::DxfLineBuffer sourceLines;
    engine::ResultRuns resultRuns;
    BatchJob job;
};

// One source for each state: a.dxf has no earlier result, b.dxf has one in D:\out, c.dxf is no
// drawing, and d.dxf is never created, so reading it fails.
TEST_F(RunPreviewTest, EachFileAsTheRunWouldMeetIt) {
    fs::create_directories(drives.root('D') / "out");
    Put('C', "src/a.dxf", kDrawing);
    Put('C', "src/b.dxf", kDrawing);
    Put('D', "out/b.dxf", "an earlier result");
    Put('C', "src/c.dxf", "no drawing\r\n");
    const auto before = Snapshot();

    const RunPreview preview =
        Preview({"a.dxf", "b.dxf", "c.dxf", "d.dxf"}, kSaveSameName, "D:\\out");

    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(preview.files.size(), 4u);
    // In the order of the names given to Preview. The LINE counts as removed because its type and
    // its layer are both listed; the CIRCLE's type is listed but 2-0 is not, so it stays and is
    // recoloured. A file that would need an answer before being replaced is counted like one
    // written freely.
    const struct {
        PreviewState state;
        std::string message;
        int removed;
        int recoloured;
    } expected[] = {
        {PreviewState::Writes, "", 1, 1},
        {PreviewState::AsksToReplace, "", 1, 1},
        {PreviewState::Rejected, std::string(engine::kNotDxfMessage), 0, 0},
        {PreviewState::ReadFails, std::string(engine::kReadErrorMessage), 0, 0},
    };
    // The size check above ends the test unless there are four files, so the index stays within
    // expected.
    for (std::size_t i = 0; i < preview.files.size(); ++i) {
        SCOPED_TRACE(preview.files[i].sosFullName);
        EXPECT_EQ(preview.files[i].state, expected[i].state);
        EXPECT_EQ(preview.files[i].message, expected[i].message);
        EXPECT_EQ(preview.files[i].removedRecords, expected[i].removed);
        EXPECT_EQ(preview.files[i].recolouredRecords, expected[i].recoloured);
    }
    EXPECT_EQ(preview.files[1].dstFullName, "D:\\out\\b.dxf");
    ASSERT_EQ(preview.files[0].layers.size(), 2u);
    EXPECT_EQ(preview.files[0].layers[0].name, "1-0");
    // Layer 1-0 loses its LINE; the second layer, the CIRCLE's, loses nothing.
    EXPECT_EQ(preview.files[0].layers[0].Removed(), 1);
    EXPECT_EQ(preview.files[0].layers[1].Removed(), 0);
    // One record from a.dxf and one from b.dxf; the two files that cannot be processed add 0.
    EXPECT_EQ(preview.RemovedRecords(), 2);
    EXPECT_EQ(preview.types, (std::vector<std::string>{"LINE", "CIRCLE"}));
}

// "$" + name into the source folder: a.dxf's result would replace $a.dxf,
// a source the run has still to read, which the run refuses.
TEST_F(RunPreviewTest, ADestinationTheRunMayNotReplaceIsAFailure) {
    Put('C', "src/a.dxf", kDrawing);
    Put('C', "src/$a.dxf", kDrawing);
    const auto before = Snapshot();

    const RunPreview preview = Preview({"a.dxf", "$a.dxf"}, kSaveDollarPrefixed, "C:\\src");

    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(preview.files.size(), 2u);
    EXPECT_EQ(preview.files[0].state, PreviewState::WriteRefused);
    EXPECT_EQ(preview.files[0].message, engine::kWriteErrorMessage);
    // Only a part of the reason is looked for, so the rest of its wording may change.
    EXPECT_NE(preview.files[0].reason.find("still to read"), std::string::npos)
        << preview.files[0].reason;
    // The second file's own result would be $$a.dxf, which does not exist, so the refusal of the
    // first file does not spread to it.
    EXPECT_EQ(preview.files[1].state, PreviewState::Writes);
}

}  // namespace
}  // namespace tolvaner::batch
