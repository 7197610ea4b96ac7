#pragma once
// The program's one window, frmdxf: a tab strip with three pages, the run,
// cancel and exit buttons below it, and a menu bar. The window owns all state
// that lives as long as the program; its pages own their controls and are
// given only what they use (the file system, the dialogs, the job, the source
// page to read). The controls and the job are the window's own: the program
// goes through the methods below, the tests and the guide's pictures through
// their peers (tests/ui/frmdxf_test_peer.h, pictures/picture_peer.h). Ending
// the program is one injected call, so that tests can see it asked for and
// go on.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_job.h"
#include "engine/dxf_line_buffer.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "settings/settings_record.h"
#include "ui/destination_page.h"
#include "ui/drawing_layers_dialog.h"
#include "ui/element_layer_page.h"
#include "ui/file_viewer.h"
#include "ui/guide_viewer.h"
#include "ui/preview_dialog.h"
#include "ui/run_progress.h"
#include "ui/source_files_page.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/control_array.h"
#include "ui/toolkit/form.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/menu.h"
#include "ui/toolkit/tab_strip.h"

namespace tolvaner::ui {

class frmdxf {
public:
    // settingsFilePath: the full path of the settings file. endProgram ends
    // the program at once; nothing of the window runs after it on purpose.
    // viewer opens the run log; none: the system's viewer.
    frmdxf(platform::FileSystem& fs, platform::Dialogs& dialogs, std::string settingsFilePath,
           std::function<void()> endProgram, FileViewer* viewer = nullptr);
    frmdxf(const frmdxf&) = delete;
    frmdxf& operator=(const frmdxf&) = delete;

    // The Load event: once, before the window is first shown. Ends with
    // page 1 (fraTab(0)) in front.
    void Load();
    // Runs Load if it has not run yet, then shows the window centred on the
    // screen.
    void Show();

    // Exit through cmdEnd or the File menu: saves the settings and ends.
    void SaveSettings();

    // Help's guide viewer and the folder the guide is looked for from (the
    // program's own folder; ui/help_menu.h). Until set: a guide window of
    // the window's own, and the program's folder.
    void SetGuideViewer(GuideViewer& viewer) { guideViewer_ = &viewer; }
    void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

    // The settings items as last read or written.
    const settings::SettingsRecord& SettingsItems() const { return settingsRecord; }

    // The run log, tolvaner.log beside the settings file: every run of the
    // window appends its block (batch/run_log.h).
    std::string RunLogPath() const;

    // The top-level window: the parent of the program's dialogs.
    QMainWindow* Widget() const { return form.Widget(); }

    // For the readability report (ui/readability.h): calls `report` with what
    // can be read of the controls of the page in front, headed "page1" to
    // "page3", once the event loop runs and each time another page comes to
    // the front, after it is laid out.
    void ReportReadability(std::function<void(const std::string& lines)> report);

    // The File menu's dialogs while they are open; nullptr otherwise.
    PreviewDialog* OpenPreview() const {
        return preview_ && preview_->isVisible() ? preview_.get() : nullptr;
    }
    DrawingLayersDialog* OpenDrawingLayers() const {
        return drawingLayers_ && drawingLayers_->isVisible() ? drawingLayers_.get() : nullptr;
    }

private:
    // The run, the File menu's commands, the given files and the settings'
    // loading and saving work on the platform, the buffers, the job and the
    // controls; nothing else does, the pages are given what they use.
    friend void RunBatch(frmdxf& window);
    friend bool GatherCheckedJob(frmdxf& window);
    friend void ShowPreview(frmdxf& window);
    friend void RunFromPreview(frmdxf& window);
    friend void ShowDrawingLayers(frmdxf& window);
    friend void OpenRunLog(frmdxf& window);
    friend void OpenGivenPaths(frmdxf& window, const std::vector<std::filesystem::path>& paths);
    friend void LoadSettings(frmdxf& window);
    friend bool WriteSettings(frmdxf& window);
    // The tests (tests/ui, and the benchmarks that drive the window) and the
    // guide's pictures (pictures/) work the controls as a user does.
    friend class FrmdxfTestPeer;
    friend class PicturePeer;

    // --- the platform ---
    platform::FileSystem& fs;
    platform::Dialogs& dialogs;
    const std::string settingsFilePath;
    SystemFileViewer systemViewer_;
    FileViewer& fileViewer;

    // --- state for the life of the program ---
    engine::DxfLineBuffer SourceLines;
    engine::ResultRuns ResultLines;
    settings::SettingsRecord settingsRecord;

    // The run's job, with saveMode (0 until a naming option is chosen),
    // blackMode (1: the colour values of kept entities become 7) and DstPath, which the
    // pages keep current.
    batch::BatchJob job;

    // --- controls; a container comes before what it holds ---
    toolkit::Form form;
    toolkit::TabStrip tabDxf;
    toolkit::ControlArray<toolkit::Frame> fraTab;  // the page frames of tabs 1 to 3
    ElementLayerPage elementLayerPage;             // in fraTab(0)
    SourceFilesPage sourceFilesPage;               // in fraTab(1)
    DestinationPage destinationPage;               // in fraTab(2)
    toolkit::CommandButton cmdAct;
    toolkit::CommandButton cmdCansel;
    toolkit::CommandButton cmdEnd;
    RunProgress prgRun;  // in the row of cmdAct and cmdEnd while a run hides them
    toolkit::ControlArray<toolkit::Menu> mnuFile;
    toolkit::ControlArray<toolkit::MenuEntry> mnuFileSub;
    toolkit::MenuEntry mnuPreview;        // 実行前の確認, F5; above the separator
    toolkit::MenuEntry mnuDrawingLayers;  // 図面のレイヤー
    toolkit::MenuEntry mnuRunLog;         // 実行の記録; above the separator
    toolkit::ControlArray<toolkit::Menu> mnuHelp;
    toolkit::ControlArray<toolkit::MenuEntry> mnuHelpSub;

    void ConnectEvents();
    void EndProgram();

    void tabDxf_Click();
    void cmdAct_Click();
    void cmdCansel_Click();
    void cmdEnd_Click();
    void mnuFileSub_Click(int index);
    void mnuHelpSub_Click(int index);
    void form_Dropped(const QStringList& paths);
    void mnuPreview_Click();
    void mnuDrawingLayers_Click();
    void mnuRunLog_Click();

    std::unique_ptr<PreviewDialog> preview_;
    std::unique_ptr<DrawingLayersDialog> drawingLayers_;
    std::function<void()> endProgram_;
    bool loaded_ = false;
    GuideViewer* guideViewer_ = nullptr;
    std::unique_ptr<GuideViewer> ownGuideViewer_;  // made at the first use
    QString programFolder_;
};

}  // namespace tolvaner::ui
