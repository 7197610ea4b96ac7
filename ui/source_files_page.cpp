#include "ui/source_files_page.h"

#include "ui/frmdxf.h"

namespace tolvaner::ui {

SourceFilesPage::SourceFilesPage(frmdxf& window, QWidget* frame, platform::FileSystem& fs)
    : lstSosDrv(frame, QStringLiteral("lstSosDrv"), {210, 420, 2115, 300}, fs),
      lstSosDir(frame, QStringLiteral("lstSosDir"), {210, 840, 2115, 3030}, fs),
      lstSosFilePatern(frame, QStringLiteral("lstSosFilePatern"), {2415, 315, 645, 420},
                       toolkit::SelectionStyle::Single),
      cmdAllFile(frame, QStringLiteral("cmdAllFile"), QStringLiteral("全選択"),
                 {3150, 420, 750, 330}),
      cmdNofile(frame, QStringLiteral("cmdNofile"), QStringLiteral("選択消"),
                {3990, 420, 750, 330}),
      lstSosFile(frame, QStringLiteral("lstSosFile"), {2415, 840, 2325, 2970}, fs),
      window_(window) {
    lstSosFilePatern.AddItem(QStringLiteral("*.*"));
    lstSosFilePatern.AddItem(QStringLiteral("*.dxf"));
}

}  // namespace tolvaner::ui
