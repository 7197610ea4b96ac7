#pragma once
// File list: the files of the folder Path whose names match Pattern ("*.dxf"
// at creation; Windows wildcards), sorted by name without regard to case;
// several entries can be selected (extended selection). List(i) is a name
// without folder, FileName(i) the same name as the file system's bytes
// (which differ where a name is not valid UTF-8). A new Path or Pattern lists afresh, with nothing
// selected. The folder is read once per listing and the list filled in one go, so that a folder of
// many thousand files opens without a pause.
//
// Error policy: SetPath, SetPattern and Refresh return the reason the folder
// could not be read; the list is then as it was.

#include <QListWidget>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/fs_status.h"
#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/row_list.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class FileList {
public:
    // Lists the current folder of the file system's current drive.
    FileList(QWidget* parent, const QString& name, TwipsRect place, platform::FileSystem& fs);

    QString Path() const;
    platform::FsStatus SetPath(const QString& path);
    // The folder as the file system's bytes (a DirList's Folder).
    platform::FsStatus SetFolder(const std::string& path);
    QString Pattern() const;
    platform::FsStatus SetPattern(const QString& pattern);
    platform::FsStatus Refresh();

    int ListCount() const { return widget_->count(); }
    // The empty text for an index out of range. A name that is not UTF-8
    // shows its stray bytes as the replacement character U+FFFD.
    QString List(int index) const;
    // The name as the file system gave it, byte for byte: the one to open the
    // file by (empty for an index out of range).
    std::string FileName(int index) const;
    // The entry with the focus, -1 for none.
    int ListIndex() const { return widget_->currentRow(); }

    bool Selected(int index) const;
    // Raises nothing; refuses (returns false) an index out of range.
    bool SetSelected(int index, bool selected);

    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    QListWidget* Widget() const { return widget_.get(); }

    // The user's change of the selection.
    std::function<void()> Click;

private:
    platform::FsStatus ListFolder(const std::string& normalPath, const std::string& pattern);
    // The selected rows as sorted runs (first, last), adjacent runs merged.
    std::vector<std::pair<int, int>> SelectedRuns() const;
    static std::vector<std::pair<int, int>> MergedRuns(std::vector<std::pair<int, int>> runs);

    OwnedWidget<RowList> widget_;
    platform::FileSystem& fs_;
    std::string path_;
    std::string pattern_ = "*.dxf";
    std::vector<std::string> names_;  // the rows' names as listed, row by row
};

}  // namespace tolvaner::ui::toolkit
