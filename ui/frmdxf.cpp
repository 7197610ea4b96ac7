/*
 * Builds the window from its controls and three pages, then passes on what the user does to the
 * code that does the work. ConnectEvents ties the controls' events to small handlers, which switch
 * pages, end the program or hand the window itself to free functions such as RunBatch and
 * ShowPreview that work on its state. Show runs Load first if the settings have not been loaded
 * yet.
 */
#include "ui/frmdxf.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <string>
#include <utility>

#include "batch/run_log.h"
#include "platform/windows_path.h"
#include "ui/given_files.h"
#include "ui/guide_window.h"
#include "ui/help_menu.h"
#include "ui/japanese_font.h"
#include "ui/preview_command.h"
#include "ui/readability.h"
#include "ui/run_batch.h"
#include "ui/run_log_view.h"
#include "ui/settings_io.h"
#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui {
namespace {

using toolkit::IndexedName;
using toolkit::TwipsRect;

// The client area, in twips.
constexpr int kClientWidth = 5580;
constexpr int kClientHeight = 6180;

// The three page frames lie at one place, the tab strip's page area.
constexpr TwipsRect kPageArea{420, 1155, 4845, 4005};

// Frame i serves tab i + 1. As the frames cover one another, changing the page means raising one
// with ZOrder(0), as tabDxf_Click and Load do.
toolkit::ControlArray<toolkit::Frame> MakePageFrames(QWidget* client) {
    toolkit::ControlArray<toolkit::Frame> frames;
    for (int i = 0; i < 3; ++i) {
        frames.Add(client, IndexedName(QStringLiteral("fraTab"), i),
                   QStringLiteral("F") + QString::number(i), kPageArea);
    }
    return frames;
}

toolkit::ControlArray<toolkit::Menu> MakeMenu(QMenuBar* bar, const QString& group,
                                              const QString& caption) {
    toolkit::ControlArray<toolkit::Menu> menus;
    menus.Add(bar, IndexedName(group, 0), caption);
    return menus;
}

// A caption's place in the list becomes the entry's index, which the menu's click handler compares
// with fixed numbers: a caption put in before others shifts those numbers, and the handler must
// follow.
toolkit::ControlArray<toolkit::MenuEntry> MakeEntries(toolkit::Menu& menu, const QString& group,
                                                      const QStringList& captions) {
    toolkit::ControlArray<toolkit::MenuEntry> entries;
    for (int i = 0; i < captions.size(); ++i) {
        entries.Add(menu, IndexedName(group, i), captions[i]);
    }
    return entries;
}

}  // namespace

// Members are built in the order the class declares them, whatever the order of this list.
// fileViewer may bind to systemViewer_, the pages need their fraTab frames, destinationPage takes
// sourceFilesPage, and the single File menu entries take the address of mnuFileSub(0), so what is
// used must stay declared before its user.
frmdxf::frmdxf(platform::FileSystem& fileSystem, platform::Dialogs& dialogSet,
               std::string settingsFile, std::function<void()> endProgram, FileViewer* viewer)
    : fs(fileSystem),
      dialogs(dialogSet),
      settingsFilePath(std::move(settingsFile)),
      fileViewer(viewer != nullptr ? *viewer : systemViewer_),
      // Every control but lblLayer takes the window's font.
      form(QStringLiteral("frmdxf"), QStringLiteral("Ｔｏｌｖａｎｅｒ　Ver 1.0"), kClientWidth,
           kClientHeight, JapaneseFont(9)),
      tabDxf(form.Client(), QStringLiteral("tabDxf"),
             {QStringLiteral("削除要素とレイヤー"), QStringLiteral("処理対象ファイル"),
              QStringLiteral("処理ファイルの保存先")},
             {210, 735, 5265, 4635}),
      fraTab(MakePageFrames(form.Client())),
      elementLayerPage(fraTab(0).Widget(), dialogs, job),
      sourceFilesPage(fraTab(1).Widget(), fs),
      destinationPage(fraTab(2).Widget(), fs, dialogs, sourceFilesPage, job),
      cmdAct(form.Client(), QStringLiteral("cmdAct"), QStringLiteral("実行"),
             {630, 5565, 1065, 435}),
      cmdCansel(form.Client(), QStringLiteral("cmdCansel"), QStringLiteral("ｷｬﾝｾﾙ"),
                {2100, 5565, 1065, 435}),
      cmdEnd(form.Client(), QStringLiteral("cmdEnd"), QStringLiteral("終了"),
             {3570, 5565, 1065, 435}),
      // Over the row of the buttons, from the tab strip's left edge to its
      // right one and from below it to the window's bottom, so that two
      // lines of text hold a long name whole. cmdCansel lies under it: it
      // can do nothing while a run holds the window's thread.
      prgRun(form.Client(), QStringLiteral("prgRun"), {210, 5415, 5265, 720}),
      mnuFile(MakeMenu(form.MenuBar(), QStringLiteral("mnuFile"), QStringLiteral("ﾌｧｲﾙ(&F)"))),
      mnuFileSub(MakeEntries(mnuFile(0), QStringLiteral("mnuFileSub"),
                             {QStringLiteral("-"), QStringLiteral("終了(&X)")})),
      mnuPreview(mnuFile(0), QStringLiteral("mnuPreview"), QStringLiteral("実行前の確認(&P)"),
                 &mnuFileSub(0)),
      mnuDrawingLayers(mnuFile(0), QStringLiteral("mnuDrawingLayers"),
                       QStringLiteral("図面のレイヤー(&L)"), &mnuFileSub(0)),
      mnuRunLog(mnuFile(0), QStringLiteral("mnuRunLog"), QStringLiteral("実行の記録(&R)"),
                &mnuFileSub(0)),
      mnuHelp(MakeMenu(form.MenuBar(), QStringLiteral("mnuHelp"), QStringLiteral("ﾍﾙﾌﾟ(&H)"))),
      mnuHelpSub(
          MakeEntries(mnuHelp(0), QStringLiteral("mnuHelpSub"),
                      {QStringLiteral("Tolvaner　の使い方"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")})),
      endProgram_(std::move(endProgram)) {
    ConnectEvents();
}

// The handlers capture this, so the window must stay where it was built. Closing the form ends the
// program as cmdCansel does, without saving; cmdEnd and mnuFileSub(1) save first.
void frmdxf::ConnectEvents() {
    form.Closed = [this] { EndProgram(); };
    tabDxf.Click = [this] { tabDxf_Click(); };
    cmdAct.Click = [this] { cmdAct_Click(); };
    cmdCansel.Click = [this] { cmdCansel_Click(); };
    cmdEnd.Click = [this] { cmdEnd_Click(); };
    destinationPage.FoldersChanged = [this] { sourceFilesPage.RefreshLists(); };
    for (int i = 0; i < mnuFileSub.Count(); ++i) {
        mnuFileSub(i).Click = [this, i] { mnuFileSub_Click(i); };
    }
    mnuPreview.Action()->setShortcut(QKeySequence(Qt::Key_F5));
    mnuPreview.Click = [this] { mnuPreview_Click(); };
    mnuDrawingLayers.Click = [this] { mnuDrawingLayers_Click(); };
    mnuRunLog.Click = [this] { mnuRunLog_Click(); };
    for (int i = 0; i < mnuHelpSub.Count(); ++i) {
        mnuHelpSub(i).Click = [this, i] { mnuHelpSub_Click(i); };
    }
    form.Dropped = [this](const QStringList& paths) { form_Dropped(paths); };
}

void frmdxf::Load() {
    // Set before the settings are read, so that a Show reached during loading would not load
    // again. Load itself does not test the flag: a second direct call reads the settings anew.
    loaded_ = true;
    // Whatever the loading restored, and wherever it stopped, page 1 opens.
    LoadSettings(*this);
    fraTab(0).ZOrder(0);
}

void frmdxf::Show() {
    if (!loaded_) Load();
    form.Show();
}

void frmdxf::SaveSettings() {
    // A failed save has told the user; the program ends all the same.
    static_cast<void>(WriteSettings(*this));
    EndProgram();
}

void frmdxf::EndProgram() {
    if (endProgram_) endProgram_();
}

// Tabs count from 1 and frames from 0: the second tab, Index 2, raises fraTab(1).
void frmdxf::tabDxf_Click() { fraTab(tabDxf.SelectedItem().Index - 1).ZOrder(0); }

void frmdxf::cmdAct_Click() { RunBatch(*this); }

void frmdxf::cmdCansel_Click() { EndProgram(); }

void frmdxf::cmdEnd_Click() { SaveSettings(); }

void frmdxf::mnuFileSub_Click(int index) {
    if (index == 1) cmdEnd_Click();
}

void frmdxf::mnuHelpSub_Click(int index) {
    if (index == 0) {
        // Without a viewer from SetGuideViewer, one is made at the first request and kept for
        // later ones. guideViewer_ only points: ownGuideViewer_ owns what is made here, while a
        // viewer that was set must outlive its use by the window.
        if (guideViewer_ == nullptr) {
            ownGuideViewer_ = std::make_unique<GuideWindow>();
            guideViewer_ = ownGuideViewer_.get();
        }
        const QString folder =
            programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
        ShowGuide(dialogs, *guideViewer_, folder);
    }
    if (index == 1) ShowVersion(dialogs);
}

void frmdxf::form_Dropped(const QStringList& paths) {
    std::vector<std::filesystem::path> natives;
    for (const QString& path : paths) natives.push_back(NativePathOf(path));
    OpenGivenPaths(*this, natives);
}

void frmdxf::mnuPreview_Click() { ShowPreview(*this); }

void frmdxf::mnuDrawingLayers_Click() { ShowDrawingLayers(*this); }
void frmdxf::mnuRunLog_Click() { OpenRunLog(*this); }

// Each call adds a connection, so two calls would report every page change twice. The zero timer
// runs reportFront from the event loop, after the switch itself has returned, and form.Widget() as
// context drops the call once that widget is gone.
void frmdxf::ReportReadability(std::function<void(const std::string& lines)> report) {
    const auto reportFront = [this, report = std::move(report)] {
        const int page = tabDxf.Widget()->currentIndex();
        report(ReadabilityReport("page" + std::to_string(page + 1), fraTab(page).Widget()));
    };
    // Once the page is in front and laid out.
    QObject::connect(tabDxf.Widget(), &QTabWidget::currentChanged, form.Widget(),
                     [this, reportFront] { QTimer::singleShot(0, form.Widget(), reportFront); });
    QTimer::singleShot(0, form.Widget(), reportFront);
}

std::string frmdxf::RunLogPath() const {
    const std::string folder = platform::ParentOf(settingsFilePath);
    // A folder that already ends in a backslash gets no second one: "C:\" gives C:\tolvaner.log,
    // and "C:\work" gives C:\work\tolvaner.log.
    return folder + (folder.ends_with('\\') ? "" : "\\") + std::string(batch::kRunLogName);
}

}  // namespace tolvaner::ui
