/*
 * Copies a job's tables and options into the selection that the filter works from.
 */
#include "batch/job_selection.h"

namespace tolvaner::batch {

engine::DeleteSelection MakeDeleteSelection(const BatchJob& job, bool jwcadForm, bool wildcards) {
    engine::DeleteSelection selection;
    int types = job.DelElement.Count();
    selection.types.reserve(static_cast<std::size_t>(types));
    // Slots count from 1 and the vector from 0: DelElement[1] becomes types[0].
    for (int i = 1; i <= types; ++i) selection.types.push_back(job.DelElement[i]);

    int layers = job.DelLayer.Count();
    selection.layers.reserve(static_cast<std::size_t>(layers));
    for (int i = 1; i <= layers; ++i) selection.layers.push_back(job.DelLayer[i]);
    // A blackMode other than 1 leaves the colours alone.
    selection.blackMode = job.blackMode == 1;
    selection.jwcadForm = jwcadForm;
    selection.wildcards = wildcards;
    return selection;
}

}  // namespace tolvaner::batch
