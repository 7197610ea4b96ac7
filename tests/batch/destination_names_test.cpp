/*
 * Checks how a job's folders, file names and save mode become the full paths in DstFile, where
 * entry 0 holds the count as text and entry n belongs to the nth gathered name. Each test sets the
 * folders and mode and gathers the names before it builds. The table covers a single build per
 * mode; the last two tests build twice on one job to show which earlier entries survive.
 */
#include "batch/destination_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_job.h"

namespace tolvaner::batch {
namespace {

struct NamingCase {
    const char* name;
    int saveMode;
    const char* sosPath;
    const char* dstPath;
    std::vector<std::string> expected;  // DstFile(1), DstFile(2)
};

// Names the case in test listings instead of its bytes.
void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.name; }

class DestinationNames : public ::testing::TestWithParam<NamingCase> {};

TEST_P(DestinationNames, FollowTheSaveMode) {
    const NamingCase& c = GetParam();
    BatchJob job;
    job.saveMode = c.saveMode;
    job.SosPath = c.sosPath;
    job.DstPath = c.dstPath;
    // The second name has non-ASCII letters and an upper-case extension; both must come through
    // unchanged, so mode 2 gives D:\out\$図面.DXF.
    job.SosFile.Gather(std::vector<std::string>{"a.dxf", "図面.DXF"});
    BuildDestinationNames(job);
    // The count is expected for modes 0 and 5 too, although no path is built for them.
    EXPECT_EQ(job.DstFile[0], "2");
    EXPECT_EQ(job.DstFile[1], c.expected[0]);
    EXPECT_EQ(job.DstFile[2], c.expected[1]);
}

// Source and destination folders differ in each case, so the expected path shows which one was
// used: mode 1 takes sosPath, modes 2 to 4 take dstPath.
INSTANTIATE_TEST_SUITE_P(
    SaveModes, DestinationNames,
    ::testing::Values(
        NamingCase{"OverSource", 1, "C:\\src", "D:\\out", {"C:\\src\\a.dxf", "C:\\src\\図面.DXF"}},
        NamingCase{
            "DollarPrefixed", 2, "C:\\src", "D:\\out", {"D:\\out\\$a.dxf", "D:\\out\\$図面.DXF"}},
        NamingCase{"SameName", 3, "C:\\src", "D:\\out", {"D:\\out\\a.dxf", "D:\\out\\図面.DXF"}},
        NamingCase{
            "AskOffersSameName", 4, "C:\\src", "D:\\out", {"D:\\out\\a.dxf", "D:\\out\\図面.DXF"}},
        // A drive's root already ends in "\": the join does not look.
        NamingCase{"OverSourceInRoot", 1, "C:\\", "D:\\out", {"C:\\\\a.dxf", "C:\\\\図面.DXF"}},
        NamingCase{"DollarInRoot", 2, "C:\\src", "D:\\", {"D:\\\\$a.dxf", "D:\\\\$図面.DXF"}},
        NamingCase{"SameNameInRoot", 3, "C:\\src", "D:\\", {"D:\\\\a.dxf", "D:\\\\図面.DXF"}},
        NamingCase{"AskInRoot", 4, "C:\\src", "D:\\", {"D:\\\\a.dxf", "D:\\\\図面.DXF"}},
        // No mode chosen: nothing is built, a new job's entries stay empty.
        NamingCase{"NoModeChosen", 0, "C:\\src", "D:\\out", {"", ""}},
        NamingCase{"ModeOutOfRange", 5, "C:\\src", "D:\\out", {"", ""}}),
    [](const ::testing::TestParamInfo<NamingCase>& testCase) { return testCase.param.name; });

TEST(DestinationNamesKeep, EarlierEntriesWhileNoModeIsChosen) {
    BatchJob job;
    job.SosPath = "C:\\src";
    job.DstPath = "D:\\out";
    job.saveMode = 3;
    job.SosFile.Gather(std::vector<std::string>{"a.dxf", "b.dxf"});
    BuildDestinationNames(job);

    job.saveMode = 0;
    job.SosFile.Gather(std::vector<std::string>{"x.dxf", "y.dxf", "z.dxf"});
    BuildDestinationNames(job);
    // The count follows the new selection of three, while entries 1 and 2 still name a.dxf and
    // b.dxf; entry 3 was never built.
    EXPECT_EQ(job.DstFile[0], "3");
    EXPECT_EQ(job.DstFile[1], "D:\\out\\a.dxf");
    EXPECT_EQ(job.DstFile[2], "D:\\out\\b.dxf");
    EXPECT_EQ(job.DstFile[3], "");
}

TEST(DestinationNamesKeep, EntriesPastAShorterSelection) {
    BatchJob job;
    job.SosPath = "C:\\src";
    job.DstPath = "D:\\out";
    job.saveMode = 2;
    job.SosFile.Gather(std::vector<std::string>{"a.dxf", "b.dxf", "c.dxf"});
    BuildDestinationNames(job);

    job.saveMode = 3;
    job.SosFile.Gather(std::vector<std::string>{"n.dxf"});
    BuildDestinationNames(job);
    // Entries 2 and 3 still carry the $ of the mode 2 build, so a reader has to stop at the count
    // in entry 0.
    EXPECT_EQ(job.DstFile[0], "1");
    EXPECT_EQ(job.DstFile[1], "D:\\out\\n.dxf");
    EXPECT_EQ(job.DstFile[2], "D:\\out\\$b.dxf");
    EXPECT_EQ(job.DstFile[3], "D:\\out\\$c.dxf");
}

}  // namespace
}  // namespace tolvaner::batch
