#include "ui/file_viewer.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace tolvaner::ui {

bool SystemFileViewer::Open(const std::filesystem::path& file) {
    // The path as the machine spells it; a file: URL carries any name.
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdU16String(file.u16string())));
}

}  // namespace tolvaner::ui
