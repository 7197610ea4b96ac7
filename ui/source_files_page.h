#pragma once
// Page 2 of the window (frame fraTab(1), tab "処理対象ファイル"): the source
// drive, folder, name pattern and files of a run.

#include <QWidget>

#include "platform/file_system.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/dir_list.h"
#include "ui/toolkit/drive_list.h"
#include "ui/toolkit/file_list.h"
#include "ui/toolkit/list_box.h"

namespace tolvaner::ui {

class frmdxf;

class SourceFilesPage {
public:
    // The controls go into `frame` and list the drives and folders of
    // `fs`; the page reaches the window's state through `window`.
    SourceFilesPage(frmdxf& window, QWidget* frame, platform::FileSystem& fs);
    SourceFilesPage(const SourceFilesPage&) = delete;
    SourceFilesPage& operator=(const SourceFilesPage&) = delete;

    // The controls, named as the window's layout names them.
    toolkit::DriveList lstSosDrv;
    toolkit::DirList lstSosDir;
    toolkit::ListBox lstSosFilePatern;  // "*.*" (0) and "*.dxf" (1)
    toolkit::CommandButton cmdAllFile;
    toolkit::CommandButton cmdNofile;
    toolkit::FileList lstSosFile;

private:
    frmdxf& window_;
};

}  // namespace tolvaner::ui
