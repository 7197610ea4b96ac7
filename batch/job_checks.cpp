/*
 * Tests a gathered job in a fixed order and returns the first message that applies.
 */
#include "batch/job_checks.h"

namespace tolvaner::batch {

std::optional<std::string_view> CheckJob(const BatchJob& job) {
    if (job.SosFile.Count() == 0) return kNoFilesMessage;
    if (job.DelElement.Count() == 0) return kNoElementsMessage;
    if (job.DelLayer.Count() == 0) return kNoLayersMessage;
    if (job.DstPath.empty()) return kNoDestinationMessage;
    // Found tells what Count cannot: 261 files offered still fill only 260 slots.
    if (job.SosFile.Found() > MaxFiles) return kTooManyFilesMessage;
    if (job.DelLayer.Found() > MaxLayers) return kTooManyLayersMessage;
    return std::nullopt;
}

}  // namespace tolvaner::batch
