// The window program: the machine's drives, the Qt dialogs, and the settings
// file tolvaner.ini in the folder the program starts in, or, for an installed
// program, in the user's own settings folder unless the start folder holds
// one; on Windows the system's style and dialog faces.

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/info_options.h"
#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "platform/signals.h"
#include "platform/user_settings_folder.h"
#include "ui/frmdxf.h"
#include "ui/given_files.h"
#include "ui/japanese_font.h"
#include "ui/settings_io.h"
#include "ui/toolkit/application_style.h"
#include "ui/toolkit/qt_dialogs.h"

namespace {

// For the smoke run under wine (scripts/smoke-windows.sh): with
// TOLVANER_READABILITY_REPORT naming a file, each page that comes to the
// front appends what can be read of its controls (ui/readability.h), as the
// style and fonts of this machine draw them.
void ReportReadability(tolvaner::ui::frmdxf& window) {
    const QString path = qEnvironmentVariable("TOLVANER_READABILITY_REPORT");
    if (path.isEmpty()) return;
    window.ReportReadability([path](const std::string& lines) {
        QFile file(path);
        if (!file.open(QIODevice::Append)) return;
        file.write(lines.data(), static_cast<qint64>(lines.size()));
        file.write("end of page\n");
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help and --version need no display: answered before Qt starts.
    if (const auto status = tolvaner::app::AnswerInfoOption(argc, argv)) return *status;
    // Before anything is written: a signal leaves no temporary file (signals.h).
    tolvaner::platform::PrepareForSignals();
    QApplication application(argc, argv);
#ifdef _WIN32
    // The look of a Japanese Windows program: the system's own style, and
    // the faces of its dialogs for the text the form's font does not cover.
    QApplication::setStyle(QStringLiteral("windowsvista"));
    QApplication::setFont(tolvaner::ui::WindowsUiFont(QApplication::font()));
#else
    // The default style, with the menu bar's unseen icon read only if it shows.
    tolvaner::ui::toolkit::SetApplicationStyle(QApplication::style());
#endif

    tolvaner::platform::FileSystem fs(tolvaner::platform::DriveTable::System());
    tolvaner::ui::toolkit::QtDialogs dialogs;
    // Fixed at start: the folder current now (or the user's own, installed),
    // whatever the folder commands make current later.
    std::optional<std::filesystem::path> userFolder;
    if (const auto program = tolvaner::platform::RunningProgramFile();
        program && tolvaner::platform::IsInstalledProgram(*program)) {
        userFolder = tolvaner::platform::UserSettingsFolder();
    }
    const std::string settingsFilePath = tolvaner::ui::SettingsFilePathAtStart(fs, userFolder);

    tolvaner::ui::frmdxf window(fs, dialogs, settingsFilePath, [] { QCoreApplication::exit(0); });
    dialogs.SetParent(window.Widget());
    window.Show();
    // Drawings named on the command line ("open with Tolvaner" in a file
    // manager) are taken as a drop of them on the window is. Qt has taken
    // its own options out of the arguments already.
    std::vector<std::filesystem::path> given;
#ifdef _WIN32
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        given.emplace_back(arguments[i].toStdWString());
#else
    for (int i = 1; i < argc; ++i) given.emplace_back(argv[i]);  // the names' own bytes
#endif
    if (!given.empty()) tolvaner::ui::OpenGivenPaths(window, given);
    ReportReadability(window);
    return QApplication::exec();
}
