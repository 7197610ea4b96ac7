#pragma once
// Page 3 of the window (frame fraTab(2), tab "処理ファイルの保存先"): how the
// results are named, the destination folder, and the folder commands.
//
// The page keeps the job's saveMode and DstPath current; it sees the source
// page only to read its drive and folder. Its two folder
// commands make the source drive current and the destination folder the
// current directory before they work; a bare file name given in the
// name-each-file mode then lands there. The settings file does not follow:
// its path is fixed when the program starts.
//
// Error policy: the handlers trap the failures of their own work; the folder
// commands report them in their messages, a failed change of drive or folder
// ends its handler silently, and nothing reaches the caller.

#include <QString>
#include <QWidget>
#include <functional>

#include "batch/batch_job.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "ui/source_files_page.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/control_array.h"
#include "ui/toolkit/dir_list.h"
#include "ui/toolkit/drive_list.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/option_button.h"
#include "ui/toolkit/text_box.h"

namespace tolvaner::ui {

// The path itself when its last character is "\", else the path and "\"
// (the empty text gives "\").
QString WithTrailingBackslash(const QString& path);

class DestinationPage {
public:
    // The controls go into `frame` and list the drives and folders of `fs`;
    // the page's messages and question go to `dialogs`; mode 1 shows
    // `source`'s folder; the save mode and folder are kept in `job`.
    DestinationPage(QWidget* frame, platform::FileSystem& fs, platform::Dialogs& dialogs,
                    const SourceFilesPage& source, batch::BatchJob& job);
    DestinationPage(const DestinationPage&) = delete;
    DestinationPage& operator=(const DestinationPage&) = delete;

private:
    // The tests (tests/ui) and the guide's pictures (pictures/) work the
    // controls as a user does; nothing else reaches them.
    friend class DestinationPageTestPeer;
    friend class PicturePeer;

    // The controls, named as the window's layout names them; a frame comes
    // before the controls it holds.
    toolkit::Frame fraDstDir;
    toolkit::TextBox txtDstDir;                            // a display only: nothing reads it back
    toolkit::ControlArray<toolkit::Frame> fraDstFileName;  // one frame
    toolkit::ControlArray<toolkit::OptionButton> optDstFileName;  // in fraDstFileName(0)
    toolkit::DriveList lstDstDrv;
    toolkit::DirList lstDstDir;
    toolkit::CommandButton cmdMakeDir;
    toolkit::CommandButton cmdDelDir;
    toolkit::TextBox txtNewDir;

public:
    // --- what the run and the settings ask of the page ---
    // The drive list's text ("d:").
    QString Drive() const { return lstDstDrv.Drive(); }
    // The folder list's open folder, in every mode (mode 1 only hides it).
    QString Folder() const { return lstDstDir.Path(); }
    // The open folder as the file system's bytes: where a run writes.
    const std::string& FolderPath() const { return lstDstDir.Folder(); }
    // The last open folder whose name is UTF-8 text.
    const std::string& LastTextFolder() const { return lstDstDir.LastTextFolder(); }
    // Raised after ﾌｫﾙﾀﾞｰ消去 has deleted a folder or found it gone: other
    // lists may show what is no longer there.
    std::function<void()> FoldersChanged;

    // The job's save mode: 0 while no naming option was chosen.
    int SaveMode() const { return job_.saveMode; }
    // The caption of the naming option of `mode` (1 to 4); empty for any
    // other value.
    QString SaveModeCaption(int mode) const {
        if (mode < 1 || mode > optDstFileName.Count()) return QString();
        return optDstFileName(mode - 1).Caption();
    }

    // Restoring a saved choice; each is false when the page could not take it.
    // Chooses the drive: true when the folder list then lies on it (its
    // Change ends silently when the drive's current folder cannot be opened).
    bool OpenDrive(const QString& drive);
    // Opens `path` ("" leaves the folder list where it is), then shows the
    // open folder in txtDstDir.
    bool OpenFolder(const QString& path);
    // Chooses the naming option of `mode` (1 to 4), whose Click sets the
    // job's saveMode and shows or hides the destination lists; any other
    // value chooses no option. The job's saveMode is `mode` in either case.
    void ChooseSaveMode(int mode);

private:
    void ConnectEvents();

    void optDstFileName_Click(int index);
    void lstDstDrv_Change();
    void lstDstDir_Change();
    void cmdMakeDir_Click();
    void txtNewDir_KeyPress(int keyAscii);
    void cmdDelDir_Click();
    // A folder to delete that is no longer there: says so, reads the lists again.
    void FolderGone(const std::string& folder);

    // Makes the source drive current, then the open destination folder the
    // current directory (of its own drive, which need not be the source one).
    platform::FsStatus EnterDestinationFolder();
    // Adding a folder, from the button or from Enter in txtNewDir.
    void MakeFolder();

    platform::FileSystem& fs_;
    platform::Dialogs& dialogs_;
    const SourceFilesPage& source_;
    batch::BatchJob& job_;
};

}  // namespace tolvaner::ui
