#pragma once
// The filter's view of a job: the entity type names and the layer names, as
// the job holds them (UTF-8). Nothing here fails.

#include "batch/batch_job.h"
#include "engine/delete_selection.h"

namespace tolvaner::batch {

// DelElement's names and DelLayer's names in slot order, the colour option
// on when blackMode is 1. jwcadForm: a listed "g-l" also matches the layers
// that carry Jw_cad's number g-l; wildcards: a listed name holding "*" or "?"
// is a wildcard (engine::DeleteSelection). Both on in the window and by
// default in tolvaner-batch.
engine::DeleteSelection MakeDeleteSelection(const BatchJob& job,
                                            bool jwcadForm = engine::kJwcadFormByDefault,
                                            bool wildcards = engine::kWildcardsByDefault);

}  // namespace tolvaner::batch
