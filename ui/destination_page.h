#pragma once
// Page 3 of the window (frame fraTab(2), tab "処理ファイルの保存先"): how the
// results are named, the destination folder, and the folder commands.

#include <QWidget>

#include "platform/file_system.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/control_array.h"
#include "ui/toolkit/dir_list.h"
#include "ui/toolkit/drive_list.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/option_button.h"
#include "ui/toolkit/text_box.h"

namespace tolvaner::ui {

class frmdxf;

class DestinationPage {
public:
    // The controls go into `frame` and list the drives and folders of
    // `fs`; the page reaches the window's state through `window`.
    DestinationPage(frmdxf& window, QWidget* frame, platform::FileSystem& fs);
    DestinationPage(const DestinationPage&) = delete;
    DestinationPage& operator=(const DestinationPage&) = delete;

    // The controls, named as the window's layout names them; a frame comes
    // before the controls it holds.
    toolkit::Frame fraDstDir;
    toolkit::TextBox txtDstDir;
    toolkit::ControlArray<toolkit::Frame> fraDstFileName;         // one frame
    toolkit::ControlArray<toolkit::OptionButton> optDstFileName;  // in fraDstFileName(0)
    toolkit::DriveList lstDstDrv;
    toolkit::DirList lstDstDir;
    toolkit::CommandButton cmdMakeDir;
    toolkit::CommandButton cmdDelDir;
    toolkit::TextBox txtNewDir;

private:
    frmdxf& window_;
};

}  // namespace tolvaner::ui
