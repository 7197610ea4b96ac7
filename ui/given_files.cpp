/*
 * Turns paths given from outside into a folder opened on the source page and files selected there.
 * The first path that maps to a program path decides the folder; whatever cannot be taken along
 * the way is collected and told in one message at the end.
 */
#include "ui/given_files.h"

#include <QFile>
#include <QStringList>
#include <optional>
#include <utility>

#include "platform/windows_path.h"
#include "ui/frmdxf.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {

using toolkit::ToQString;
using toolkit::ToUtf8;

std::filesystem::path NativePathOf(const QString& path) {
#ifdef _WIN32
    // The wide string keeps characters that the narrow code page may lack.
    return std::filesystem::path(path.toStdWString());
#else
    // The bytes the system names the file by, as Qt encodes file names.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString NotTakenText(const std::vector<std::string>& paths) {
    QStringList lines{QStringLiteral("最初のﾌｧｲﾙと同じﾌｫﾙﾀﾞｰのﾌｧｲﾙだけを選択しました。"),
                      QStringLiteral("選択されていないﾌｧｲﾙ:")};
    for (const std::string& path : paths) lines.append(ToQString(path));
    return lines.join(QLatin1Char('\n'));
}

QString FolderNotOpenedText(const std::string& folder) {
    return QStringLiteral("ﾌｫﾙﾀﾞｰを開けません") + QLatin1Char('\n') + QStringLiteral("パス名 = ") +
           ToQString(folder);
}

void OpenGivenPaths(frmdxf& window, const std::vector<std::filesystem::path>& paths) {
    // Program paths first; a path on none of the drives is not taken.
    std::vector<std::string> programPaths;
    std::vector<std::string> notTaken;
    for (const std::filesystem::path& native : paths) {
        // A relative path is resolved against the current directory before it is matched to a
        // drive.
        const std::optional<std::string> path =
            window.fs.FromNativePath(std::filesystem::absolute(native));
        if (path) {
            programPaths.push_back(*path);
        } else {
            notTaken.push_back(native.string());
        }
    }
    if (!programPaths.empty()) {
        const std::string& first = programPaths.front();
        // A folder in first place is opened alone, and the paths after it go to notTaken. With a
        // file first, as in C:\a\1.dxf, C:\a\2.dxf, C:\b\3.dxf, the folder is C:\a, the names are
        // 1.dxf and 2.dxf, and the third path is not taken.
        const bool folderFirst = window.fs.IsFolder(first);
        const std::string folder = folderFirst ? first : platform::ParentOf(first);
        std::vector<std::string> names;
        for (std::size_t i = folderFirst ? 1 : 0; i < programPaths.size(); ++i) {
            const std::string& path = programPaths[i];
            if (!folderFirst && platform::ParentOf(path) == folder && !window.fs.IsFolder(path)) {
                names.push_back(platform::NameOf(path));
            } else {
                notTaken.push_back(path);
            }
        }
        SourceFilesPage& page = window.sourceFilesPage;
        if (!page.OpenFolderPath(folder)) {
            window.dialogs.ShowMessage(ToUtf8(FolderNotOpenedText(folder)));
            return;
        }
        // Reached only once the folder is open, so a failure leaves the user on the current tab.
        static_cast<void>(window.tabDxf.SelectItem(2));
        if (!folderFirst) {
            // The names ChooseFiles hands back get their folder again, so that the message shows
            // full paths throughout.
            for (const std::string& name : page.ChooseFiles(names)) {
                notTaken.push_back(folder.back() == '\\' ? folder + name : folder + '\\' + name);
            }
        }
    }
    if (!notTaken.empty()) window.dialogs.ShowMessage(ToUtf8(NotTakenText(notTaken)));
}

}  // namespace tolvaner::ui
