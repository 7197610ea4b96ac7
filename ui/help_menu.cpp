/*
 * Finds the user's guide on disk and hands it to a viewer, and composes the text that tells what
 * the program is. The guide's places are built as an ordered list of paths, and the first that is
 * a file wins; ShowGuide takes the language from the locale and falls back to a message naming the
 * folders tried. Both messages are built as QString and turned to UTF-8 for the dialogs.
 */
#include "ui/help_menu.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtGlobal>

#include "ui/build_info.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

// cleanPath folds the ".." by text alone, without asking the disk: /usr/bin gives
// /usr/share/doc/tolvaner. The missing-guide message therefore shows plain paths.
QStringList GuideFolders(const QString& programFolder) {
    const QDir program(programFolder);
    return {QDir::cleanPath(program.filePath(QStringLiteral("../share/doc/tolvaner"))),
            QDir::cleanPath(program.filePath(QStringLiteral("docs")))};
}

QString GuideName(bool japanese) {
    return japanese ? QStringLiteral("guide.ja.md") : QStringLiteral("guide.en.md");
}

QString GuideMissingText(const QStringList& looked) {
    return QStringLiteral("使い方のﾌｧｲﾙが見つかりません") + QLatin1Char('\n') +
           QDir::toNativeSeparators(looked.join(QLatin1Char('\n')));
}

// Where Qt's licence and source are, for the build as it ships.
QString QtLicenceText() {
#ifdef _WIN32
    return QStringLiteral(
        "Qt: GNU LGPL version 3 (LICENSES\\Qt-LGPL-3.0.txt)\n"
        "Qt のｿｰｽと作り方: LICENSES\\Qt-SOURCE.txt\n"
        "Qt の DLL は置き換えられます。");
#else
    return QStringLiteral(
        "Qt: GNU LGPL version 3 (/usr/share/common-licenses/LGPL-3)\n"
        "Qt は Debian のﾊﾟｯｹｰｼﾞです。ｿｰｽ: apt-get source qt6-base\n"
        "(/usr/share/doc/libqt6core6/copyright)");
#endif
}

}  // namespace

QStringList GuideCandidates(const QString& programFolder, bool japanese) {
    QStringList candidates;
    // Language is the outer loop, so the wanted guide in the second folder goes before the other
    // language's in the first. With japanese true: ja, ja, en, en. ShowGuide takes the first two
    // as the wanted language's, so it depends on this order and on there being two folders.
    for (const bool language : {japanese, !japanese}) {
        for (const QString& folder : GuideFolders(programFolder)) {
            candidates.append(folder + QLatin1Char('/') + GuideName(language));
        }
    }
    return candidates;
}

std::optional<QString> FindGuide(const QString& programFolder, bool japanese) {
    for (const QString& candidate : GuideCandidates(programFolder, japanese)) {
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return std::nullopt;
}

bool UsesJapanese() { return QLocale().language() == QLocale::Japanese; }

void ShowGuide(platform::Dialogs& dialogs, GuideViewer& viewer, const QString& programFolder) {
    const bool japanese = UsesJapanese();
    if (const std::optional<QString> guide = FindGuide(programFolder, japanese)) {
        viewer.ShowGuide(*guide);
        return;
    }
    // The places of the wanted language: the other's are the same folders.
    const QStringList looked = GuideCandidates(programFolder, japanese).mid(0, 2);
    dialogs.ShowMessage(toolkit::ToUtf8(GuideMissingText(looked)));
}

QString VersionText() {
    using toolkit::ToQString;
    // Qt is named twice since the two can differ: qVersion() is the library loaded at run time,
    // QT_VERSION_STR the headers the program was built with.
    return QStringLiteral("Tolvaner ﾊﾞｰｼﾞｮﾝ ") + ToQString(build::kVersion) + QLatin1Char('\n') +
           QStringLiteral("ﾋﾞﾙﾄﾞ: ") + ToQString(build::kCommit) + QStringLiteral(" (") +
           ToQString(build::kBuildType) + QStringLiteral(", ") + ToQString(build::kCompiler) +
           QStringLiteral(")\n") + QStringLiteral("Qt ") + ToQString(qVersion()) +
           QStringLiteral(" (ﾋﾞﾙﾄﾞ時 ") + QStringLiteral(QT_VERSION_STR) + QStringLiteral(")\n\n") +
           QStringLiteral("ﾗｲｾﾝｽ\n") + QtLicenceText() + QStringLiteral("\n\nTolvaner:\n") +
           ToQString(build::kLicence).trimmed();
}

void ShowVersion(platform::Dialogs& dialogs) {
    dialogs.ShowMessage(toolkit::ToUtf8(VersionText()));
}

}  // namespace tolvaner::ui
