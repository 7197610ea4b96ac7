#pragma once
// The controls of DestinationPage for the tests' gestures and checks, under the
// names the page gives them: Controls(page).fraDstDir.

#include "ui/destination_page.h"

namespace tolvaner::ui {

class DestinationPageTestPeer {
public:
    explicit DestinationPageTestPeer(DestinationPage& page)
        : fraDstDir(page.fraDstDir),
          txtDstDir(page.txtDstDir),
          fraDstFileName(page.fraDstFileName),
          optDstFileName(page.optDstFileName),
          lstDstDrv(page.lstDstDrv),
          lstDstDir(page.lstDstDir),
          cmdMakeDir(page.cmdMakeDir),
          cmdDelDir(page.cmdDelDir),
          txtNewDir(page.txtNewDir) {}

    toolkit::Frame& fraDstDir;
    toolkit::TextBox& txtDstDir;
    toolkit::ControlArray<toolkit::Frame>& fraDstFileName;
    toolkit::ControlArray<toolkit::OptionButton>& optDstFileName;
    toolkit::DriveList& lstDstDrv;
    toolkit::DirList& lstDstDir;
    toolkit::CommandButton& cmdMakeDir;
    toolkit::CommandButton& cmdDelDir;
    toolkit::TextBox& txtNewDir;
};

inline DestinationPageTestPeer Controls(DestinationPage& page) {
    return DestinationPageTestPeer(page);
}
// For the checks that read a window they were given as const.
inline const DestinationPageTestPeer Controls(const DestinationPage& page) {
    return DestinationPageTestPeer(const_cast<DestinationPage&>(page));
}

}  // namespace tolvaner::ui
