/*
 * Checks what MakeDeleteSelection hands to the engine from a job: the types and layer names of the
 * latest gathering, the colour option as a bool, and the jwcadForm flag, which is true unless the
 * second argument says otherwise.
 */
#include "batch/job_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_job.h"

namespace tolvaner::batch {
namespace {

TEST(MakeDeleteSelection, TakesTheEntriesUpToEachCount) {
    BatchJob job;
    job.DelElement.Gather(std::vector<std::string>{"LINE", "ARC", "TEXT"});
    // Two types follow three, so TEXT is left past the count and must not appear in the selection;
    // the same holds for 2-F and 3-3 among the layers.
    job.DelElement.Gather(std::vector<std::string>{"POINT", "SOLID"});
    job.DelLayer.Gather(std::vector<std::string>{"1-0", "2-F", "3-3"});
    job.DelLayer.Gather(std::vector<std::string>{"0-1"});

    engine::DeleteSelection selection = MakeDeleteSelection(job);
    EXPECT_EQ(selection.types, (std::vector<std::string>{"POINT", "SOLID"}));
    EXPECT_EQ(selection.layers, (std::vector<std::string>{"0-1"}));
    EXPECT_TRUE(selection.jwcadForm);
    EXPECT_FALSE(MakeDeleteSelection(job, false).jwcadForm);
}

// The names stay text: each file's layer values are decoded to meet them, so
// a name that CP932 cannot hold (☃) is no "?" that would match a layer "雪?".
TEST(MakeDeleteSelection, KeepsLayerNamesAsText) {
    BatchJob job;
    job.DelElement.Gather(std::vector<std::string>{"LINE"});
    job.DelLayer.Gather(std::vector<std::string>{"壁", "1-ｶ", "雪☃", "tracé"});
    engine::DeleteSelection selection = MakeDeleteSelection(job);
    EXPECT_EQ(selection.layers, (std::vector<std::string>{"壁", "1-ｶ", "雪☃", "tracé"}));
}

TEST(MakeDeleteSelection, ColourOptionOnlyForOne) {
    struct Case {
        const char* name;
        int blackMode;
        bool on;
    };
    // The value -1 tells a comparison with 1 from a plain non-zero test, which would switch the
    // option on.
    const Case cases[] = {{"Off", 0, false}, {"On", 1, true}, {"OtherValue", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchJob job;
        job.blackMode = c.blackMode;
        EXPECT_EQ(MakeDeleteSelection(job).blackMode, c.on);
    }
}

}  // namespace
}  // namespace tolvaner::batch
