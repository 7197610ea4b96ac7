#pragma once
// The Help menu: the user's guide installed with the program, and what the
// program is (version, build, Qt, licences).
//
// The guide is looked for relative to the program's folder, in the
// installed layouts and the build tree:
//   <program folder>/../share/doc/tolvaner/guide.LL.md   (the .deb's
//       /usr/bin/tolvaner and /usr/share/doc/tolvaner; the build tree's
//       app/tolvaner and share/doc/tolvaner, copied there by the build)
//   <program folder>/docs/guide.LL.md                    (the Windows zip
//       and installer: docs\ beside tolvaner.exe)
// LL is "ja" where the language is Japanese, else "en"; the other guide is
// taken where the one wanted is missing. Its pictures lie beside it, in
// images/.
//
// Error policy: a guide found nowhere is told with the places looked in;
// nothing reaches the caller.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/dialogs.h"
#include "ui/guide_viewer.h"

namespace tolvaner::ui {

// The guide files to look for, in order: the wanted language's in each
// place, then the other's.
QStringList GuideCandidates(const QString& programFolder, bool japanese);
std::optional<QString> FindGuide(const QString& programFolder, bool japanese);
// Whether the language the program is used in is Japanese (QLocale's
// default: the system's unless set otherwise).
bool UsesJapanese();

// "Tolvaner　の使い方": the guide in `viewer`, or the message that it is missing.
void ShowGuide(platform::Dialogs& dialogs, GuideViewer& viewer, const QString& programFolder);

// "ﾊﾞｰｼﾞｮﾝ情報": the text shown, and showing it.
QString VersionText();
void ShowVersion(platform::Dialogs& dialogs);

}  // namespace tolvaner::ui
