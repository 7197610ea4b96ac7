#pragma once
// The run button: gathering the window's job from its controls as they stand,
// and the run itself. The job's checks, its naming by saveMode and the loop
// over the files are the batch library's (batch/), which the command-line
// tool runs as well; here they are only fed from the controls and shown.
//
// Error policy: nothing reaches the caller. A job that fails a check is told
// with ShowMessage and the run ends before anything is hidden or read; each
// file's own failures are told by the engine, and the run goes on with the
// next file.

#include "batch/batch_job.h"
#include "batch/run_files.h"

namespace tolvaner::ui {

class frmdxf;
class ElementLayerPage;
class SourceFilesPage;
class DestinationPage;

// The gathering steps. Each reads a page's controls at the moment it runs and
// rewrites a list's count and the entries up to it in `job`, clearing nothing.

// DelElement: the entity type of every ticked box Check1(0) to Check1(8), in
// box order.
void CollectElements(const ElementLayerPage& page, batch::BatchJob& job);
// DelLayer: the entries of cmbDelRayer's list, in list order. The exit button
// gathers it too, for the settings file.
void CollectLayers(const ElementLayerPage& page, batch::BatchJob& job);
// SosPath: the source folder lstSosDir.Path; SosFile: the selected entries of
// lstSosFile, in list order.
void CollectSourceFiles(const SourceFilesPage& page, batch::BatchJob& job);
// DstPath: lstDstDir.Path, in every mode (the list keeps its folder while
// mode 1 hides it).
void CollectDestination(const DestinationPage& page, batch::BatchJob& job);

// Gathers the whole job (the steps above, then DstFile: one destination per
// file by saveMode, none while no mode is chosen) and checks it as the run
// does; false, after the check's message, when the job fails a check.
bool GatherCheckedJob(frmdxf& window);
// The options every run of the window takes, its preview's too.
batch::RunOptions WindowRunOptions();

// The Click of cmdAct: gathers, checks, then passes every chosen file through
// the engine with cmdAct and cmdEnd hidden and the progress bar in their row;
// at the end the buttons come back and cmdEnd has the focus.
void RunBatch(frmdxf& window);

}  // namespace tolvaner::ui
