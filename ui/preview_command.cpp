/*
 * Connects the window to its preview and drawing-layer dialogs. Both dialogs are made at first
 * use, held by the window and filled anew before each opening. They open without blocking, so what
 * the user decides comes back later through the callbacks set here, and the state of the disk may
 * have changed by then.
 */
#include "ui/preview_command.h"

#include <memory>

#include "batch/drawing_layers.h"
#include "batch/job_checks.h"
#include "batch/run_preview.h"
#include "ui/frmdxf.h"
#include "ui/run_batch.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

// The caption of the naming option the job was gathered with.
QString NamingCaption(const DestinationPage& page, const batch::BatchJob& job) {
    return page.SaveModeCaption(job.saveMode);
}

}  // namespace
void ShowPreview(frmdxf& window) {
    if (!GatherCheckedJob(window)) return;
    const batch::RunPreview preview = batch::PreviewRun(window.job, window.fs, window.SourceLines,
                                                        window.ResultLines, WindowRunOptions());
    // The callback is set once, with the dialog, and refers to the window, which must outlive it.
    if (!window.preview_) {
        window.preview_ = std::make_unique<PreviewDialog>(window.form.Widget());
        window.preview_->Run = [&window] { RunFromPreview(window); };
    }
    window.preview_->ShowPreview(preview, NamingCaption(window.destinationPage, window.job));
    window.preview_->open();
}

void RunFromPreview(frmdxf& window) {
    PreviewDialog& dialog = *window.preview_;
    // Gathers again, since the files on disk may have changed while the dialog was open. Where
    // this fails the dialog stays open with its old contents.
    if (!GatherCheckedJob(window)) return;
    const batch::RunPreview now = batch::PreviewRun(window.job, window.fs, window.SourceLines,
                                                    window.ResultLines, WindowRunOptions());
    // The new preview becomes the one shown, so the next press of the button is compared with it
    // and runs the job if nothing has changed since.
    if (!(now == dialog.Shown())) {
        window.dialogs.ShowMessage(kPreviewChangedText);
        dialog.ShowPreview(now, NamingCaption(window.destinationPage, window.job));
        return;
    }
    // The dialog closes first; RunBatch then works on the job gathered above, the one the user has
    // just confirmed.
    dialog.accept();
    RunBatch(window);
}

void ShowDrawingLayers(frmdxf& window) {
    const std::vector<std::string> names = window.sourceFilesPage.ChosenFiles();
    if (names.empty()) {
        window.dialogs.ShowMessage(batch::kNoFilesMessage);
        return;
    }
    // Reads with the run's own line limit and the window's line buffer.
    const batch::DrawingLayersResult layers =
        batch::ReadDrawingLayers(window.fs, toolkit::ToUtf8(window.sourceFilesPage.Folder()), names,
                                 window.SourceLines, WindowRunOptions().maxLines);
    if (!window.drawingLayers_) {
        window.drawingLayers_ = std::make_unique<DrawingLayersDialog>(window.form.Widget());
        window.drawingLayers_->Add = [&window] {
            DrawingLayersDialog& dialog = *window.drawingLayers_;
            // The names are copied out before the dialog closes, then given to the page.
            const std::vector<QString> checked = dialog.CheckedNames();
            dialog.accept();
            window.elementLayerPage.AddLayers(checked);
        };
    }
    window.drawingLayers_->ShowLayers(layers);
    window.drawingLayers_->open();
}

}  // namespace tolvaner::ui
