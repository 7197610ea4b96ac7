/*
 * Probes the run log for reading before handing its native path to the viewer, so each kind of
 * failure gets its own message, ending in the log's path.
 */
#include "ui/run_log_view.h"

#include <QString>

#include "ui/frmdxf.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

using toolkit::ToQString;
using toolkit::ToUtf8;

QString NoRunLogYetText() { return QStringLiteral("実行の記録はまだありません。"); }
QString CannotOpenRunLogText() { return QStringLiteral("実行の記録を開けません。"); }

}  // namespace

void OpenRunLog(frmdxf& window) {
    const std::string path = window.RunLogPath();
    if (!window.fs.CanOpenForReading(path)) {
        window.dialogs.ShowMessage(ToUtf8(NoRunLogYetText() + QLatin1Char('\n') + ToQString(path)));
        return;
    }
    const auto native = window.fs.NativePath(path);
    // The test of native comes first because Open dereferences it; a path with no native form
    // shares the viewer's failure message.
    if (!native || !window.fileViewer.Open(*native)) {
        window.dialogs.ShowMessage(
            ToUtf8(CannotOpenRunLogText() + QLatin1Char('\n') + ToQString(path)));
    }
}

}  // namespace tolvaner::ui
