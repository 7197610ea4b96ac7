#pragma once
// The filter's view of a job: the entity type names and the layer names in
// the bytes the drawings are written in. Nothing here fails: a layer name that
// CP932 cannot hold exactly still gives the bytes the conversion makes, which
// are what a Windows system would write for it.

#include "batch/batch_job.h"
#include "engine/delete_selection.h"

namespace tolvaner::batch {

// DelElement's names in slot order, DelLayer's names converted once to CP932
// in slot order, the colour option on when blackMode is 1. groupNumbers is
// the engine's "g-l" matching (off for the window).
engine::DeleteSelection MakeDeleteSelection(const BatchJob& job, bool groupNumbers = false);

}  // namespace tolvaner::batch
