#include "ui/run_batch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_job.h"
#include "batch/destination_names.h"
#include "batch/entity_table.h"
#include "batch/job_checks.h"
#include "batch/run_files.h"
#include "ui/frmdxf.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {

using toolkit::ToQString;
using toolkit::ToUtf8;

void CollectElements(frmdxf& window) {
    std::vector<std::string> names;
    for (int i = 0; i < batch::kEntityBoxCount; ++i) {
        if (window.elementLayerPage.Check1(i).Value() == 1) {
            names.emplace_back(batch::kEntityTypeNames[static_cast<std::size_t>(i)]);
        }
    }
    window.job.DelElement.Gather(names);
}

void CollectLayers(frmdxf& window) {
    const toolkit::SimpleComboBox& list = window.elementLayerPage.cmbDelRayer;
    std::vector<std::string> names;
    const int count = list.ListCount();
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.push_back(ToUtf8(list.List(i)));
    window.job.DelLayer.Gather(names);
}

void CollectSourceFiles(frmdxf& window) {
    const SourceFilesPage& page = window.sourceFilesPage;
    window.job.SosPath = ToUtf8(page.lstSosDir.Path());
    std::vector<std::string> names;
    const int count = page.lstSosFile.ListCount();
    for (int i = 0; i < count; ++i) {
        if (page.lstSosFile.Selected(i)) names.push_back(ToUtf8(page.lstSosFile.List(i)));
    }
    window.job.SosFile.Gather(names);
}

void CollectDestination(frmdxf& window) {
    window.job.DstPath = ToUtf8(window.destinationPage.lstDstDir.Path());
}

void BuildDestinationNames(frmdxf& window) { batch::BuildDestinationNames(window.job); }

void RunBatch(frmdxf& window) {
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
        return;
    }

    window.cmdAct.SetVisible(false);
    window.cmdEnd.SetVisible(false);
    window.prgRun.Start(job.SosFile.Count());
    batch::RunObserver observer;
    observer.beforeFile = [&window](int index, int, std::string_view) {
        window.prgRun.Step(index, ToQString(window.job.SosFile[index]));
    };
    // The window's built names "g-l" also take Jw_cad's "_g-l_" layers.
    batch::RunOptions options;
    options.jwcadForm = true;
    batch::RunFiles(job, window.fs, window.dialogs, window.SourceLines, window.ResultLines,
                    observer, options);
    window.prgRun.Finish();
    window.cmdAct.SetVisible(true);
    window.cmdEnd.SetVisible(true);
    window.cmdEnd.SetFocus();
}

}  // namespace tolvaner::ui
