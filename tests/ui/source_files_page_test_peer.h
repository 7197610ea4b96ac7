#pragma once
// The controls of SourceFilesPage for the tests' gestures and checks, under the
// names the page gives them: Controls(page).lstSosDrv.

#include "ui/source_files_page.h"

namespace tolvaner::ui {

class SourceFilesPageTestPeer {
public:
    explicit SourceFilesPageTestPeer(SourceFilesPage& page)
        : lstSosDrv(page.lstSosDrv),
          lstSosDir(page.lstSosDir),
          lstSosFilePatern(page.lstSosFilePatern),
          cmdAllFile(page.cmdAllFile),
          cmdNofile(page.cmdNofile),
          lstSosFile(page.lstSosFile) {}

    toolkit::DriveList& lstSosDrv;
    toolkit::DirList& lstSosDir;
    toolkit::ListBox& lstSosFilePatern;
    toolkit::CommandButton& cmdAllFile;
    toolkit::CommandButton& cmdNofile;
    toolkit::FileList& lstSosFile;
};

inline SourceFilesPageTestPeer Controls(SourceFilesPage& page) {
    return SourceFilesPageTestPeer(page);
}
// For the checks that read a window they were given as const.
inline const SourceFilesPageTestPeer Controls(const SourceFilesPage& page) {
    return SourceFilesPageTestPeer(const_cast<SourceFilesPage&>(page));
}

}  // namespace tolvaner::ui
