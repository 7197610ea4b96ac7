#pragma once
// Page 2 of the window (frame fraTab(1), tab "処理対象ファイル"): the source
// drive, folder, name pattern and files of a run.
//
// The page keeps no state of its own: its handlers pass each choice on to the
// next control (drive, then folder, then file list), so that the file list
// shows the open folder's matching files and the folder lies on the drive the
// drive list shows. A run, the settings and the destination page ask the page
// for its choices through its methods.
//
// Error policy: a drive or folder that cannot be opened ends its handler
// silently with every list on the folder it showed before (the drive list
// back on that folder's drive); nothing reaches the caller.

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/dir_list.h"
#include "ui/toolkit/drive_list.h"
#include "ui/toolkit/file_list.h"
#include "ui/toolkit/list_box.h"

namespace tolvaner::ui {

class SourceFilesPage {
public:
    // The controls go into `frame` and list the drives and folders of
    // `fs`. The page keeps no state of the window's: its state is its
    // controls'.
    SourceFilesPage(QWidget* frame, platform::FileSystem& fs);
    SourceFilesPage(const SourceFilesPage&) = delete;
    SourceFilesPage& operator=(const SourceFilesPage&) = delete;

private:
    // The tests (tests/ui) and the guide's pictures (pictures/) work the
    // controls as a user does; nothing else reaches them.
    friend class SourceFilesPageTestPeer;
    friend class PicturePeer;

    // The controls, named as the window's layout names them.
    toolkit::DriveList lstSosDrv;
    toolkit::DirList lstSosDir;
    toolkit::ListBox lstSosFilePatern;  // "*.*" (0) and "*.dxf" (1)
    toolkit::CommandButton cmdAllFile;
    toolkit::CommandButton cmdNofile;
    toolkit::FileList lstSosFile;

public:
    // --- what the run, the settings and the destination page ask ---
    // The drive list's text ("c:").
    QString Drive() const { return lstSosDrv.Drive(); }
    // The open folder ("C:\work"), as it shows.
    QString Folder() const { return lstSosDir.Path(); }
    // The open folder as the file system's bytes: the one a run reads.
    const std::string& FolderPath() const { return lstSosDir.Folder(); }
    // The last open folder whose name is UTF-8 text.
    const std::string& LastTextFolder() const { return lstSosDir.LastTextFolder(); }
    // The selected entries of the file list, in list order, as the file
    // system's names (byte for byte, also where they are not UTF-8).
    std::vector<std::string> ChosenFiles() const;
    // The highlighted pattern entry, -1 for none.
    int PatternIndex() const { return lstSosFilePatern.ListIndex(); }

    // Restoring a saved choice; each is false when the page could not take
    // it, the page then showing what it could open.
    // Chooses the drive: true when the drive list and the open folder are
    // both on it (a drive that cannot be read leaves them on another).
    bool OpenDrive(const QString& drive);
    bool OpenFolder(const QString& path) { return static_cast<bool>(lstSosDir.SetPath(path)); }
    // Highlights pattern entry `index`; -1 highlights none (and keeps "*.dxf").
    bool ChoosePattern(int index) { return lstSosFilePatern.SetListIndex(index); }

    // Reads the folder and file lists again after folders changed under
    // them; a folder that went is left for the nearest one above it.
    void RefreshLists();

    // Files and folders given from outside (a drop, the command line).
    // Opens `folder` (the file system's bytes), the drive list on its drive,
    // and lists its files afresh; false when it cannot be read.
    bool OpenFolderPath(const std::string& folder);
    // Chooses exactly the files named (as the file system's bytes) in the
    // open folder, taking the pattern "*.*" when the one chosen hides some
    // of them. Gives back the names the list does not show even then.
    std::vector<std::string> ChooseFiles(const std::vector<std::string>& names);

private:
    void ConnectEvents();

    void lstSosDrv_Change();
    void lstSosDir_Change();
    void lstSosFilePatern_Click();
    void cmdAllFile_Click();
    void cmdNofile_Click();

    // Selects or clears every entry of the file list as it stands now.
    void SelectAllFiles(bool selected);
    // The pattern entry that reads `pattern`, -1 for none.
    int IndexOfPattern(const QString& pattern) const;
};

}  // namespace tolvaner::ui
