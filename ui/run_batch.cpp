#include "ui/run_batch.h"

#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_job.h"
#include "batch/destination_names.h"
#include "batch/job_checks.h"
#include "batch/run_files.h"
#include "ui/frmdxf.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {

using toolkit::ToQString;
using toolkit::ToUtf8;

void CollectElements(frmdxf& window) {
    window.job.DelElement.Gather(window.elementLayerPage.ChosenTypes());
}

void CollectLayers(frmdxf& window) {
    window.job.DelLayer.Gather(window.elementLayerPage.ListedLayers());
}

void CollectSourceFiles(frmdxf& window) {
    window.job.SosPath = window.sourceFilesPage.FolderPath();
    window.job.SosFile.Gather(window.sourceFilesPage.ChosenFiles());
}

void CollectDestination(frmdxf& window) {
    window.job.DstPath = window.destinationPage.FolderPath();
}

void BuildDestinationNames(frmdxf& window) { batch::BuildDestinationNames(window.job); }

bool GatherCheckedJob(frmdxf& window) {
    batch::BatchJob& job = window.job;
    job.writeAllowed = batch::kAllowed;
    CollectElements(window);
    CollectLayers(window);
    CollectSourceFiles(window);
    CollectDestination(window);
    BuildDestinationNames(window);
    // The four checks in their order, then the tables' limits: the first
    // that fails is told, and nothing is hidden or read.
    if (const std::optional<std::string_view> refused = batch::CheckJob(job)) {
        window.dialogs.ShowMessage(*refused);
        return false;
    }
    return true;
}

batch::RunOptions WindowRunOptions() {
    // The window's built names "g-l" also take the layers that carry Jw_cad's
    // numbers, and names with "*" or "?" are wildcards.
    batch::RunOptions options;
    options.jwcadForm = true;
    options.wildcards = true;
    return options;
}

void RunBatch(frmdxf& window) {
    if (!GatherCheckedJob(window)) return;
    batch::BatchJob& job = window.job;

    window.cmdAct.SetVisible(false);
    window.cmdEnd.SetVisible(false);
    window.prgRun.Start(job.SosFile.Count());
    batch::RunObserver observer;
    observer.beforeFile = [&window](int index, int, std::string_view) {
        window.prgRun.Step(index, ToQString(window.job.SosFile[index]));
    };
    batch::RunFiles(job, window.fs, window.dialogs, window.SourceLines, window.ResultLines,
                    observer, WindowRunOptions());
    window.prgRun.Finish();
    window.cmdAct.SetVisible(true);
    window.cmdEnd.SetVisible(true);
    window.cmdEnd.SetFocus();
}

}  // namespace tolvaner::ui
