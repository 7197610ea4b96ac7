#include "ui/toolkit/file_list.h"

#include <QSignalBlocker>
#include <QStringList>

#include "ui/toolkit/control_setup.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::toolkit {

FileList::FileList(QWidget* parent, const QString& name, TwipsRect place, platform::FileSystem& fs)
    : widget_(new QListWidget(parent)), fs_(fs) {
    SetUpControl(widget_.get(), name, "FileListBox", place);
    widget_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    widget_->setUniformItemSizes(true);
    path_ = fs_.CurrentFolder(fs_.CurrentDrive());
    ListFolder(path_, pattern_);  // an unreadable folder leaves the list empty
    QObject::connect(widget_.get(), &QListWidget::itemSelectionChanged, widget_.Receiver(), [this] {
        if (Click) Click();
    });
}

QString FileList::Path() const { return ToQString(path_); }

platform::FsStatus FileList::SetPath(const QString& path) {
    const std::optional<std::string> full = fs_.FullPath(ToUtf8(path));
    if (!full) return {platform::FsError::InvalidPath, 0};
    return ListFolder(*full, pattern_);
}

QString FileList::Pattern() const { return ToQString(pattern_); }

platform::FsStatus FileList::SetPattern(const QString& pattern) {
    return ListFolder(path_, ToUtf8(pattern));
}

platform::FsStatus FileList::Refresh() { return ListFolder(path_, pattern_); }

QString FileList::List(int index) const {
    return index >= 0 && index < ListCount() ? widget_->item(index)->text() : QString();
}

bool FileList::Selected(int index) const {
    return index >= 0 && index < ListCount() && widget_->item(index)->isSelected();
}

bool FileList::SetSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount()) return false;
    const QSignalBlocker blocker(widget_.get());
    widget_->item(index)->setSelected(selected);
    return true;
}

platform::FsStatus FileList::ListFolder(const std::string& normalPath, const std::string& pattern) {
    auto names = fs_.ListFiles(normalPath, pattern);
    if (!names) return names.status;
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(names.value.size()));
    for (const std::string& n : names.value) rows.append(ToQString(n));
    path_ = normalPath;
    pattern_ = pattern;
    const QSignalBlocker blocker(widget_.get());
    widget_->clear();
    widget_->addItems(rows);
    return platform::FsStatus::Ok();
}

}  // namespace tolvaner::ui::toolkit
