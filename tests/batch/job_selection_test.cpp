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
    job.DelElement.Gather(std::vector<std::string>{"POINT", "SOLID"});
    job.DelLayer.Gather(std::vector<std::string>{"1-0", "2-F", "3-3"});
    job.DelLayer.Gather(std::vector<std::string>{"0-1"});

    engine::DeleteSelection selection = MakeDeleteSelection(job);
    EXPECT_EQ(selection.types, (std::vector<std::string>{"POINT", "SOLID"}));
    EXPECT_EQ(selection.layers, (std::vector<std::string>{"0-1"}));
    EXPECT_FALSE(selection.groupNumbers);
    EXPECT_TRUE(MakeDeleteSelection(job, true).groupNumbers);
}

TEST(MakeDeleteSelection, ConvertsLayerNamesToTheDrawingsCodePage) {
    BatchJob job;
    job.DelElement.Gather(std::vector<std::string>{"LINE"});
    // 壁 is 0x95 0xC7 in CP932, the half-width ｶ is the single byte 0xB6; ☃
    // has no CP932 form and becomes "?", as a Windows system writes it.
    job.DelLayer.Gather(std::vector<std::string>{"壁", "1-ｶ", "雪☃"});
    engine::DeleteSelection selection = MakeDeleteSelection(job);
    EXPECT_EQ(selection.layers, (std::vector<std::string>{"\x95\xC7", "1-\xB6", "\x90\xE1?"}));
}

TEST(MakeDeleteSelection, ColourOptionOnlyForOne) {
    struct Case {
        const char* name;
        int blackMode;
        bool on;
    };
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
