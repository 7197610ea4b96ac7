#include "ui/source_files_page.h"

#include <QChar>
#include <QString>

#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

// The pattern of the file list while no pattern entry is highlighted.
QString DefaultPattern() { return QStringLiteral("*.dxf"); }

}  // namespace

SourceFilesPage::SourceFilesPage(QWidget* frame, platform::FileSystem& fs)
    : lstSosDrv(frame, QStringLiteral("lstSosDrv"), {210, 420, 2115, 300}, fs),
      lstSosDir(frame, QStringLiteral("lstSosDir"), {210, 840, 2115, 3030}, fs),
      lstSosFilePatern(frame, QStringLiteral("lstSosFilePatern"), {2415, 315, 645, 420},
                       toolkit::SelectionStyle::Single),
      cmdAllFile(frame, QStringLiteral("cmdAllFile"), QStringLiteral("全選択"),
                 {3150, 420, 750, 330}),
      cmdNofile(frame, QStringLiteral("cmdNofile"), QStringLiteral("選択消"),
                {3990, 420, 750, 330}),
      lstSosFile(frame, QStringLiteral("lstSosFile"), {2415, 840, 2325, 2970}, fs) {
    lstSosFilePatern.AddItems({QStringLiteral("*.*"), DefaultPattern()});
    ConnectEvents();
}

void SourceFilesPage::ConnectEvents() {
    lstSosDrv.Change = [this] { lstSosDrv_Change(); };
    lstSosDir.Change = [this] { lstSosDir_Change(); };
    lstSosFilePatern.Click = [this] { lstSosFilePatern_Click(); };
    cmdAllFile.Click = [this] { cmdAllFile_Click(); };
    cmdNofile.Click = [this] { cmdNofile_Click(); };
}

void SourceFilesPage::lstSosDrv_Change() {
    // The folder already lies on this drive only while the drive list is
    // being set back below: nothing is to move then.
    if (toolkit::IsOnDrive(lstSosDir.Path(), lstSosDrv.Drive())) return;
    // The directory list opens the drive's current folder, and its Change
    // moves the file list there before this returns.
    if (lstSosDir.SetPath(lstSosDrv.Drive())) return;
    // A drive that cannot be read (no medium, its current folder gone): the
    // lists stay where they were, and so must the drive list, so that the
    // page shows what a run would take. Should that drive fail as well,
    // there is nothing better to show.
    static_cast<void>(lstSosDrv.SetDrive(lstSosDir.Path()));
}

void SourceFilesPage::lstSosDir_Change() {
    // The directory list has just read this folder; a folder that cannot be
    // opened never gets here (the directory list stays and raises nothing).
    static_cast<void>(lstSosFile.SetFolder(lstSosDir.Folder()));
}

void SourceFilesPage::RefreshLists() {
    const std::string before = lstSosDir.Folder();
    if (!lstSosDir.ReopenNearest()) return;
    // A folder that moved has listed its files by the Change; one that
    // stayed lists them here.
    // The nearest folder lies on the same drive: the drive list stays.
    if (lstSosDir.Folder() == before) static_cast<void>(lstSosFile.Refresh());
}

void SourceFilesPage::lstSosFilePatern_Click() {
    // With no entry highlighted (a saved index of -1, or the user's clearing
    // of the highlight) the list keeps a usable pattern: the one it starts with.
    const int index = lstSosFilePatern.ListIndex();
    const QString pattern = index < 0 ? DefaultPattern() : lstSosFilePatern.List(index);
    if (lstSosFile.SetPattern(pattern)) return;
    // The open folder went away: the file list keeps its entries and its
    // pattern, and the highlight goes back to that pattern, so that the next
    // folder is listed as the page shows.
    static_cast<void>(lstSosFilePatern.SetListIndex(IndexOfPattern(lstSosFile.Pattern())));
}

int SourceFilesPage::IndexOfPattern(const QString& pattern) const {
    for (int i = 0; i < lstSosFilePatern.ListCount(); ++i) {
        if (lstSosFilePatern.List(i) == pattern) return i;
    }
    return -1;
}

void SourceFilesPage::cmdAllFile_Click() { SelectAllFiles(true); }

void SourceFilesPage::cmdNofile_Click() { SelectAllFiles(false); }

void SourceFilesPage::SelectAllFiles(bool selected) {
    // The entries present now; the count is read once.
    const int count = lstSosFile.ListCount();
    for (int i = 0; i < count; ++i) static_cast<void>(lstSosFile.SetSelected(i, selected));
}

std::vector<std::string> SourceFilesPage::ChosenFiles() const {
    std::vector<std::string> names;
    const int count = lstSosFile.ListCount();
    for (int i = 0; i < count; ++i) {
        if (lstSosFile.Selected(i)) names.push_back(lstSosFile.FileName(i));
    }
    return names;
}

bool SourceFilesPage::OpenFolderPath(const std::string& folder) {
    const std::string before = lstSosDir.Folder();
    if (!lstSosDir.SetFolder(folder)) return false;
    // The same folder raised no Change: its files are listed here, since
    // the given ones may be new.
    if (lstSosDir.Folder() == before) static_cast<void>(lstSosFile.Refresh());
    // The drive list follows; its Change finds the folder already there.
    static_cast<void>(lstSosDrv.SetDrive(lstSosDir.Path()));
    return true;
}

std::vector<std::string> SourceFilesPage::ChooseFiles(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    auto choose = [&] {
        missing.clear();
        SelectAllFiles(false);
        for (const std::string& name : names) {
            int row = -1;
            for (int i = 0; i < lstSosFile.ListCount() && row < 0; ++i) {
                if (lstSosFile.FileName(i) == name) row = i;
            }
            if (row < 0) {
                missing.push_back(name);
            } else {
                static_cast<void>(lstSosFile.SetSelected(row, true));
            }
        }
    };
    choose();
    const int allFiles = IndexOfPattern(QStringLiteral("*.*"));
    if (!missing.empty() && PatternIndex() != allFiles && ChoosePattern(allFiles)) choose();
    return missing;
}

bool SourceFilesPage::OpenDrive(const QString& drive) {
    // The drive's Change opens its current folder, whose own Change moves the
    // file list there. The drive list is put back when that folder cannot be
    // opened, so a drive list or folder off `drive` means it could not be.
    if (!lstSosDrv.SetDrive(drive)) return false;
    return toolkit::IsOnDrive(lstSosDrv.Drive(), drive) &&
           toolkit::IsOnDrive(lstSosDir.Path(), drive);
}

}  // namespace tolvaner::ui
