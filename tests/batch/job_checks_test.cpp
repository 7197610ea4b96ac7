/*
 * Checks which message CheckJob gives for a job, or std::nullopt when the job may run. Gathered
 * fills a job from plain numbers of files, element types and layers, and the table compares the
 * result for jobs that fail no check, one check or several. Two further tests gather a second time
 * into the same job, since old entries stay behind.
 */
#include "batch/job_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_job.h"

namespace tolvaner::batch {
namespace {

// Numbering starts at 1: Names(2, "g") gives g1 and g2, and 0 gives an empty list.
std::vector<std::string> Names(int n, const std::string& stem) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// Gathers a job as the window would: every argument is what the controls hold.
BatchJob Gathered(int files, int elements, int layers, std::string dstPath) {
    BatchJob job;
    job.SosPath = "C:\\src";
    job.SosFile.Gather(Names(files, "f"));
    // elements must not exceed the size of kEntityTypeNames, because the iterator range is not
    // checked here.
    std::vector<std::string> types(kEntityTypeNames.begin(), kEntityTypeNames.begin() + elements);
    job.DelElement.Gather(types);
    job.DelLayer.Gather(Names(layers, "L"));
    job.DstPath = std::move(dstPath);
    return job;
}

TEST(CheckJob, GivesOnlyTheFirstFailingMessageInOrder) {
    struct Case {
        const char* name;
        BatchJob job;
        std::optional<std::string_view> message;
    };
    // Jobs with several faults pin the order: files, elements, layers, destination, then the file
    // limit and last the layer limit. TooManyOfBoth, for instance, must give the file message.
    const Case cases[] = {
        {"NothingChosen", Gathered(0, 0, 0, ""), kNoFilesMessage},
        {"NoFilesButElse", Gathered(0, 2, 1, "D:\\out"), kNoFilesMessage},
        {"NoElements", Gathered(1, 0, 0, ""), kNoElementsMessage},
        {"NoLayers", Gathered(1, 1, 0, ""), kNoLayersMessage},
        {"NoDestination", Gathered(1, 1, 1, ""), kNoDestinationMessage},
        {"Complete", Gathered(1, 9, 1, "D:\\out"), std::nullopt},
        {"FilesAtTheLimit", Gathered(MaxFiles, 1, MaxLayers, "D:\\out"), std::nullopt},
        {"TooManyFiles", Gathered(MaxFiles + 1, 1, 1, "D:\\out"), kTooManyFilesMessage},
        {"TooManyLayers", Gathered(1, 1, MaxLayers + 1, "D:\\out"), kTooManyLayersMessage},
        {"TooManyOfBoth", Gathered(MaxFiles + 1, 1, MaxLayers + 1, "D:\\out"),
         kTooManyFilesMessage},
        // The limits come after the four checks.
        {"TooManyFilesNoDestination", Gathered(MaxFiles + 1, 1, 1, ""), kNoDestinationMessage},
        {"TooManyLayersNoElements", Gathered(1, 0, MaxLayers + 1, "D:\\out"), kNoElementsMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckJob(c.job), c.message);
    }
}

TEST(CheckJob, ReadsTheCountsNotTheStaleEntries) {
    BatchJob job = Gathered(3, 2, 2, "D:\\out");
    job.SosFile.Gather({});  // a second gathering finds nothing; slots 1 to 3 stay
    EXPECT_EQ(CheckJob(job), kNoFilesMessage);
}

TEST(CheckJob, ASmallerGatheringAfterTooManyPasses) {
    BatchJob job = Gathered(MaxFiles + 5, 1, 1, "D:\\out");
    ASSERT_EQ(CheckJob(job), kTooManyFilesMessage);
    // Entries 3 to MaxFiles + 5 of the first gathering are past the new count of 2 and must not
    // bring the message back.
    job.SosFile.Gather(Names(2, "g"));
    EXPECT_EQ(CheckJob(job), std::nullopt);
}

}  // namespace
}  // namespace tolvaner::batch
