#pragma once
// The controls that the guide's pictures work as a user works them, under the
// names the window and its pages give them. The window and the pages open
// their controls to the tests and to this class alone.

#include "ui/destination_page.h"
#include "ui/element_layer_page.h"
#include "ui/frmdxf.h"
#include "ui/source_files_page.h"

namespace tolvaner::ui {

class PicturePeer {
public:
    static toolkit::TabStrip& tabDxf(frmdxf& window) { return window.tabDxf; }
    static toolkit::Menu& mnuFile(frmdxf& window, int index) { return window.mnuFile(index); }
    static toolkit::MenuEntry& mnuPreview(frmdxf& window) { return window.mnuPreview; }
    static toolkit::MenuEntry& mnuDrawingLayers(frmdxf& window) { return window.mnuDrawingLayers; }
    static ElementLayerPage& elementLayerPage(frmdxf& window) { return window.elementLayerPage; }
    static SourceFilesPage& sourceFilesPage(frmdxf& window) { return window.sourceFilesPage; }
    static DestinationPage& destinationPage(frmdxf& window) { return window.destinationPage; }
    static toolkit::CommandButton& cmdAct(frmdxf& window) { return window.cmdAct; }

    static toolkit::SimpleComboBox& cmbDelRayer(ElementLayerPage& page) { return page.cmbDelRayer; }
    static toolkit::CommandButton& cmdAdd(ElementLayerPage& page) { return page.cmdAdd; }
    static toolkit::ListBox& lstDxfRayer2(ElementLayerPage& page) { return page.lstDxfRayer2; }
    static toolkit::ListBox& lstDxfRayer1(ElementLayerPage& page) { return page.lstDxfRayer1; }

    static toolkit::FileList& lstSosFile(SourceFilesPage& page) { return page.lstSosFile; }
    static toolkit::CommandButton& cmdNofile(SourceFilesPage& page) { return page.cmdNofile; }

    static toolkit::OptionButton& optDstFileName(DestinationPage& page, int index) {
        return page.optDstFileName(index);
    }
    static toolkit::DriveList& lstDstDrv(DestinationPage& page) { return page.lstDstDrv; }
    static toolkit::DirList& lstDstDir(DestinationPage& page) { return page.lstDstDir; }
};

}  // namespace tolvaner::ui
