#pragma once
// Drive list: the drives of the file system's drive table. Drive is the
// chosen drive as a lower-case letter and a colon ("c:"); at creation it is
// the file system's current drive. Choosing a drive, by the user or by
// setting Drive from code, raises Change (from code: before the setter
// returns). Choosing a drive does not make it current. The user can choose
// a drive that cannot be read (one without a medium): the list then shows it,
// and what the Change handler does with it fails there.
//
// Error policy: SetDrive returns the reason it refused; the list is then as
// it was and nothing is raised.

#include <QComboBox>
#include <QString>
#include <functional>

#include "platform/file_system.h"
#include "platform/fs_status.h"
#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

// Whether a path or a drive list's text ("C:\work", "c:") lies on the drive
// that the drive text `drive` names (its first letter, in either case).
inline bool IsOnDrive(const QString& pathOrDrive, const QString& drive) {
    return !pathOrDrive.isEmpty() && !drive.isEmpty() &&
           pathOrDrive.front().toUpper() == drive.front().toUpper();
}

class DriveList {
public:
    DriveList(QWidget* parent, const QString& name, TwipsRect place, platform::FileSystem& fs);

    QString Drive() const;
    // Takes the drive letter that begins the text, in either case ("D:",
    // "d:\work"). Fails with InvalidPath for a letter the table does not
    // have, or with the reason the drive's root cannot be read.
    platform::FsStatus SetDrive(const QString& text);

    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    QComboBox* Widget() const { return widget_.get(); }

    std::function<void()> Change;

private:
    int IndexOfLetter(char upperLetter) const;

    OwnedWidget<QComboBox> widget_;
    platform::FileSystem& fs_;
};

}  // namespace tolvaner::ui::toolkit
