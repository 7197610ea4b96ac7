#pragma once
// The filter's view of a job: the entity type names and the layer names, as
// the job holds them (UTF-8). Nothing here fails.

#include "batch/batch_job.h"
#include "engine/delete_selection.h"

namespace tolvaner::batch {

// DelElement's names and DelLayer's names in slot order, the colour option
// on when blackMode is 1. jwcadForm: a listed "g-l" also matches Jw_cad's
// "_g-l_" layers (engine::DeleteSelection); on in the window and by default
// in tolvaner-batch.
engine::DeleteSelection MakeDeleteSelection(const BatchJob& job, bool jwcadForm = true);

}  // namespace tolvaner::batch
