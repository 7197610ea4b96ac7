#include "ui/destination_page.h"

#include <array>

#include "ui/toolkit/control_setup.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

using toolkit::ToQString;
using toolkit::ToUtf8;

// The save mode of each naming option, top to bottom.
constexpr std::array<int, 4> kModeOfOption = {batch::kSaveOverSource, batch::kSaveDollarPrefixed,
                                              batch::kSaveSameName, batch::kSaveAskEachName};

constexpr int kEnterKey = 13;

toolkit::ControlArray<toolkit::Frame> MakeNamingFrame(QWidget* frame) {
    toolkit::ControlArray<toolkit::Frame> frames;
    frames.Add(frame, toolkit::IndexedName(QStringLiteral("fraDstFileName"), 0),
               QStringLiteral("保存ﾌｧｲﾙ名"), toolkit::TwipsRect{105, 1365, 2535, 1485});
    return frames;
}

// The four naming options, top to bottom: save modes 1 to 4.
toolkit::ControlArray<toolkit::OptionButton> MakeNamingOptions(QWidget* frame) {
    const QString captions[] = {
        QStringLiteral("同じﾌｧｲﾙ名で上書き保存"),
        QStringLiteral("｢$｣+元のﾌｧｲﾙ名で保存"),
        QStringLiteral("同名で別ﾌｫﾙﾀﾞｰに保存"),
        QStringLiteral("名前を指定して保存"),
    };
    toolkit::ControlArray<toolkit::OptionButton> options;
    for (int i = 0; i < 4; ++i) {
        options.Add(frame, toolkit::IndexedName(QStringLiteral("optDstFileName"), i), captions[i],
                    toolkit::TwipsRect{105, 210 + 315 * i, 2325, 225});
    }
    return options;
}

// The message of a folder that could not be made. There is no line break
// between the open folder and "フォルダー名 = ": the message has always read so.
QString MakeFolderFailedText(const QString& openFolder, const QString& newPath) {
    return QStringLiteral("同名のﾌｫﾙﾀﾞｰが存在するか、ﾌｫﾙﾀﾞｰ名が不正です") + QLatin1Char('\n') +
           QStringLiteral("パス名 = ") + openFolder + QStringLiteral("フォルダー名 = ") + newPath;
}

QString DeleteFolderQuestion(const QString& folder) {
    return QStringLiteral("ﾃﾞｨﾚｸﾄﾘｰを消去します。") + QStringLiteral("\r\n") + folder +
           QStringLiteral("\r\n") + QStringLiteral("内部のﾌｧｲﾙも全て消去されます。");
}

QString SubfoldersFirstText() { return QStringLiteral("ｻﾌﾞﾃﾞｨﾚｸﾄﾘｰを先に消してください"); }

QString FolderGoneText(const QString& folder) {
    return QStringLiteral("ﾌｫﾙﾀﾞｰがなくなっています") + QLatin1Char('\n') +
           QStringLiteral("パス名 = ") + folder;
}

QString FolderInUseText() {
    return QStringLiteral("ﾌｫﾙﾀﾞｰが開いていると消去できません") + QLatin1Char('\n') +
           QStringLiteral("閉じた状態で選択して下さい");
}

}  // namespace

QString WithTrailingBackslash(const QString& path) {
    return path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
}

DestinationPage::DestinationPage(QWidget* frame, platform::FileSystem& fs,
                                 platform::Dialogs& dialogs, const SourceFilesPage& source,
                                 batch::BatchJob& job)
    : fraDstDir(frame, QStringLiteral("fraDstDir"), QStringLiteral("保存先ﾌｫﾙﾀﾞｰ"),
                {105, 210, 4635, 960}),
      txtDstDir(fraDstDir.Widget(), QStringLiteral("txtDstDir"), {105, 315, 4425, 540},
                toolkit::TextBoxStyle::MultiLine),
      fraDstFileName(MakeNamingFrame(frame)),
      optDstFileName(MakeNamingOptions(fraDstFileName(0).Widget())),
      lstDstDrv(frame, QStringLiteral("lstDstDrv"), {2730, 1260, 2115, 300}, fs),
      lstDstDir(frame, QStringLiteral("lstDstDir"), {2730, 1680, 2115, 2190}, fs),
      cmdMakeDir(frame, QStringLiteral("cmdMakeDir"), QStringLiteral("ﾌｫﾙﾀﾞｰ追加"),
                 {210, 3045, 1170, 330}),
      cmdDelDir(frame, QStringLiteral("cmdDelDir"), QStringLiteral("ﾌｫﾙﾀﾞｰ消去"),
                {1365, 3045, 1170, 330}),
      txtNewDir(frame, QStringLiteral("txtNewDir"), {210, 3465, 2325, 330}),
      fs_(fs),
      dialogs_(dialogs),
      source_(source),
      job_(job) {
    txtNewDir.SetVisible(false);
    ConnectEvents();
}

void DestinationPage::ConnectEvents() {
    for (int i = 0; i < optDstFileName.Count(); ++i) {
        optDstFileName(i).Click = [this, i] { optDstFileName_Click(i); };
    }
    lstDstDrv.Change = [this] { lstDstDrv_Change(); };
    lstDstDir.Change = [this] { lstDstDir_Change(); };
    cmdMakeDir.Click = [this] { cmdMakeDir_Click(); };
    txtNewDir.KeyPress = [this](int keyAscii) { txtNewDir_KeyPress(keyAscii); };
    cmdDelDir.Click = [this] { cmdDelDir_Click(); };
}

void DestinationPage::optDstFileName_Click(int /*index*/) {
    // The buttons' values decide, top down; the index is not needed.
    for (int i = 0; i < optDstFileName.Count(); ++i) {
        if (optDstFileName(i).Value() != -1) continue;
        job_.saveMode = kModeOfOption[static_cast<std::size_t>(i)];
        const bool overSource = i == 0;
        lstDstDir.SetVisible(!overSource);
        lstDstDrv.SetVisible(!overSource);
        // Shows where the results will go; DstPath keeps the destination folder.
        if (overSource) txtDstDir.SetText(source_.Folder());
        return;
    }
}

void DestinationPage::lstDstDrv_Change() {
    // A drive that cannot be read leaves the folder list, DstPath and
    // txtDstDir on the folder they had; the drive list shows the new drive.
    if (!lstDstDir.SetPath(lstDstDrv.Drive())) return;
    txtDstDir.SetText(lstDstDir.Path());
}

void DestinationPage::lstDstDir_Change() {
    job_.DstPath = lstDstDir.Folder();
    txtDstDir.SetText(lstDstDir.Path());
}

void DestinationPage::cmdMakeDir_Click() { MakeFolder(); }

void DestinationPage::txtNewDir_KeyPress(int keyAscii) {
    // The key goes on to the field unchanged.
    if (keyAscii == kEnterKey) MakeFolder();
}

platform::FsStatus DestinationPage::EnterDestinationFolder() {
    const QString sourceDrive = source_.Drive();
    const char letter = sourceDrive.isEmpty() ? '\0' : sourceDrive.front().toLatin1();
    if (const platform::FsStatus status = fs_.SetCurrentDrive(letter); !status) return status;
    return fs_.SetCurrentDirectory(lstDstDir.Folder());
}

void DestinationPage::MakeFolder() {
    // The first press only shows the field for the name.
    if (txtNewDir.Text().isEmpty()) {
        txtNewDir.SetVisible(true);
        txtNewDir.SetFocus();
        return;
    }
    QString newPath;  // stays empty when the folder could not be entered
    const platform::FsStatus made = [&] {
        if (const platform::FsStatus status = EnterDestinationFolder(); !status) return status;
        // The name goes in exactly as typed; the file system judges it. The
        // open folder's own bytes, which need not be UTF-8, come first.
        const std::string folder = lstDstDir.Folder();
        newPath = WithTrailingBackslash(lstDstDir.Path()) + txtNewDir.Text();
        const std::string newFolder =
            (folder.empty() || folder.back() != '\\' ? folder + '\\' : folder) +
            ToUtf8(txtNewDir.Text());
        if (const platform::FsStatus status = fs_.MakeDirectory(newFolder); !status) {
            return status;
        }
        txtNewDir.SetText(QString());
        return lstDstDir.Refresh();  // the new folder shows under the open one
    }();
    if (made) return;
    dialogs_.ShowMessage(ToUtf8(MakeFolderFailedText(lstDstDir.Path(), newPath)));
    txtNewDir.SetFocus();
}

void DestinationPage::cmdDelDir_Click() {
    // The highlighted folder, or the open one with none highlighted. One
    // deleted or renamed behind the window's back is told, and the lists
    // read again, before anything else is tried.
    if (const std::string target = lstDstDir.Entry(lstDstDir.ListIndex()); !fs_.IsFolder(target)) {
        FolderGone(target);
        return;
    }
    // Nothing has been deleted before the question: a drive or folder that
    // cannot be read ends the command silently, as a change of drive does.
    if (!EnterDestinationFolder()) return;
    // Opens the highlighted folder; with none highlighted the open one stays.
    if (!lstDstDir.SetFolder(lstDstDir.Entry(lstDstDir.ListIndex()))) return;
    if (!lstDstDir.Refresh()) return;
    if (lstDstDir.ListCount() != 0) {
        dialogs_.ShowMessage(ToUtf8(SubfoldersFirstText()));
        return;
    }
    const std::string folder = lstDstDir.Folder();
    if (dialogs_.AskYesNo(ToUtf8(DeleteFolderQuestion(lstDstDir.Path()))) != platform::kAnswerYes) {
        return;
    }
    // A file that stays makes the removal below fail, which is reported.
    static_cast<void>(fs_.DeleteMatchingFiles(folder + "\\*.*"));
    // ListIndex is -1 since the folder was opened: one above it is its parent.
    const bool removed = lstDstDir.SetFolder(lstDstDir.Entry(lstDstDir.ListIndex() - 1)) &&
                         lstDstDir.Refresh() && fs_.RemoveDirectory(folder);
    if (FoldersChanged) FoldersChanged();
    if (!removed) {
        dialogs_.ShowMessage(ToUtf8(FolderInUseText()));
        return;
    }
    // The folder is gone; a list that cannot be read again shows what it had.
    static_cast<void>(lstDstDir.Refresh());
}

void DestinationPage::FolderGone(const std::string& folder) {
    dialogs_.ShowMessage(ToUtf8(FolderGoneText(ToQString(folder))));
    static_cast<void>(lstDstDir.ReopenNearest());
    if (FoldersChanged) FoldersChanged();
}

bool DestinationPage::OpenDrive(const QString& drive) {
    // The drive's Change opens its current folder in lstDstDir, whose Change
    // sets DstPath and txtDstDir.
    if (!lstDstDrv.SetDrive(drive)) return false;
    return toolkit::IsOnDrive(lstDstDir.Path(), drive);
}

bool DestinationPage::OpenFolder(const QString& path) {
    if (!path.isEmpty() && !lstDstDir.SetPath(path)) return false;
    // The open folder: ListIndex is -1 right after Path is set.
    txtDstDir.SetText(lstDstDir.List(lstDstDir.ListIndex()));
    return true;
}

void DestinationPage::ChooseSaveMode(int mode) {
    if (mode >= batch::kSaveOverSource && mode <= batch::kSaveAskEachName) {
        optDstFileName(mode - 1).SetValue(-1);
    }
    job_.saveMode = mode;
}

}  // namespace tolvaner::ui
