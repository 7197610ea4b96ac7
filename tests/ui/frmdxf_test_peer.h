#pragma once
// The window's own controls and its job for the tests' gestures and checks,
// under the names the window gives them: Controls(*window).cmdAct; a page's
// controls through the page's own peer,
// Controls(Controls(*window).elementLayerPage).cmbDelRayer.

#include "batch/batch_job.h"
#include "ui/frmdxf.h"

namespace tolvaner::ui {

class FrmdxfTestPeer {
public:
    explicit FrmdxfTestPeer(frmdxf& window)
        : job(window.job),
          form(window.form),
          tabDxf(window.tabDxf),
          fraTab(window.fraTab),
          elementLayerPage(window.elementLayerPage),
          sourceFilesPage(window.sourceFilesPage),
          destinationPage(window.destinationPage),
          cmdAct(window.cmdAct),
          cmdCansel(window.cmdCansel),
          cmdEnd(window.cmdEnd),
          prgRun(window.prgRun),
          mnuFile(window.mnuFile),
          mnuFileSub(window.mnuFileSub),
          mnuPreview(window.mnuPreview),
          mnuDrawingLayers(window.mnuDrawingLayers),
          mnuRunLog(window.mnuRunLog),
          mnuHelp(window.mnuHelp),
          mnuHelpSub(window.mnuHelpSub) {}

    batch::BatchJob& job;
    toolkit::Form& form;
    toolkit::TabStrip& tabDxf;
    toolkit::ControlArray<toolkit::Frame>& fraTab;
    ElementLayerPage& elementLayerPage;
    SourceFilesPage& sourceFilesPage;
    DestinationPage& destinationPage;
    toolkit::CommandButton& cmdAct;
    toolkit::CommandButton& cmdCansel;
    toolkit::CommandButton& cmdEnd;
    RunProgress& prgRun;
    toolkit::ControlArray<toolkit::Menu>& mnuFile;
    toolkit::ControlArray<toolkit::MenuEntry>& mnuFileSub;
    toolkit::MenuEntry& mnuPreview;
    toolkit::MenuEntry& mnuDrawingLayers;
    toolkit::MenuEntry& mnuRunLog;
    toolkit::ControlArray<toolkit::Menu>& mnuHelp;
    toolkit::ControlArray<toolkit::MenuEntry>& mnuHelpSub;
};

inline FrmdxfTestPeer Controls(frmdxf& window) { return FrmdxfTestPeer(window); }
// For the checks that read a window they were given as const.
inline const FrmdxfTestPeer Controls(const frmdxf& window) {
    return FrmdxfTestPeer(const_cast<frmdxf&>(window));
}

}  // namespace tolvaner::ui
