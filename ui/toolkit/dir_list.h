#pragma once
// Directory list, like the classic one: the open folder's ancestors from the
// drive's root down, the open folder, then its subfolders, indented like a
// tree. List(i) is a full path: 0 to ListCount() - 1 the subfolders (sorted
// by name without regard to case), -1 the open folder, -2 its parent, and so
// on up to the root.
//
// ListIndex is the highlighted entry; it is -1 (the open folder) right after
// Path is set and after Refresh. A click highlights an entry and raises
// Click; a double click or Enter opens it, which sets Path. Setting a new
// Path, by the user or from code, raises Change (from code: before the setter
// returns). Setting Path to a drive text ("d:") opens that drive's current
// folder. The list never changes the file system's current drive or folders.
//
// Folders are kept as the file system's names, byte for byte: Folder and
// Entry give them so (a POSIX name that is not UTF-8 shows U+FFFD in Path,
// List and the rows, and is still opened by its own bytes).
//
// Error policy: SetPath, SetFolder and Refresh return the reason a folder
// could not be read; the list is then as it was and nothing is raised.

#include <QListWidget>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/fs_status.h"
#include "ui/toolkit/key_press.h"
#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/row_list.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class DirList {
public:
    // Opens the current folder of the file system's current drive.
    DirList(QWidget* parent, const QString& name, TwipsRect place, platform::FileSystem& fs);
    ~DirList();

    QString Path() const;
    platform::FsStatus SetPath(const QString& path);
    // The open folder as the file system's bytes: the path to work in.
    const std::string& Folder() const { return path_; }
    platform::FsStatus SetFolder(const std::string& path);
    // The last open folder whose name is UTF-8 text (the open one when it
    // is): what a file of texts can keep. Empty while there was none.
    const std::string& LastTextFolder() const { return lastTextFolder_; }
    // Reads the open folder's subfolders again.
    platform::FsStatus Refresh();
    // Reads the open folder again or, where it has gone, opens the nearest
    // folder above it that can be read (raising Change); false when none can.
    bool ReopenNearest();

    int ListCount() const { return static_cast<int>(subfolders_.size()); }
    // The empty text for an index out of range.
    QString List(int index) const;
    // List(index) as the file system's bytes.
    std::string Entry(int index) const;

    int ListIndex() const { return listIndex_; }
    // Highlights an entry; refuses (returns false) an index out of range.
    bool SetListIndex(int index);

    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    QListWidget* Widget() const { return widget_.get(); }
    // How far row `row` (from the top) is indented, in pixels: one step a
    // level, the subfolders one level below the open folder.
    int Indent(int row) const;

    std::function<void()> Change;
    std::function<void()> Click;

private:
    struct Listing {
        std::string path;                     // normal form
        std::vector<std::string> ancestors;   // root first, the open folder last
        std::vector<std::string> subfolders;  // names
    };
    platform::FsResult<Listing> Read(const std::string& normalPath) const;
    void Show(Listing listing);
    int AncestorCount() const { return static_cast<int>(ancestors_.size()); }
    void OpenHighlighted();

    OwnedWidget<RowList> widget_;
    platform::FileSystem& fs_;
    std::string path_;
    std::string lastTextFolder_;
    std::vector<std::string> ancestors_;
    std::vector<std::string> subfolders_;
    int listIndex_ = -1;
    class Delegate;
    KeyTaker* keyWatcher_;  // owned by the widget
};

}  // namespace tolvaner::ui::toolkit
