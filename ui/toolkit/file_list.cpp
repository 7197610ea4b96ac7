/*
 * Lists a folder's matching files and handles their selection. The constructor, the setters and
 * Refresh go through ListFolder, which reads the folder first and replaces path, pattern, names
 * and rows only when that succeeds. Row i and names_[i] come from the same reading, so one index
 * serves both. Selection from code works on runs of rows: SelectedRuns reads them, SetSelected
 * edits them and MergedRuns joins them again.
 */
#include "ui/toolkit/file_list.h"

#include <QItemSelection>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "ui/toolkit/control_setup.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::toolkit {

FileList::FileList(QWidget* parent, const QString& name, TwipsRect place, platform::FileSystem& fs)
    : widget_(new RowList(parent)), fs_(fs) {
    SetUpControl(widget_.get(), name, "FileListBox", place);
    widget_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    widget_->setUniformItemSizes(true);
    path_ = fs_.CurrentFolder(fs_.CurrentDrive());
    // path_ is already set, so even then Path names this folder and Refresh can try it again.
    ListFolder(path_, pattern_);  // an unreadable folder leaves the list empty
    QObject::connect(widget_.get(), &QListWidget::itemSelectionChanged, widget_.Receiver(), [this] {
        if (Click) Click();
    });
}

QString FileList::Path() const { return ToQString(path_); }

platform::FsStatus FileList::SetPath(const QString& path) { return SetFolder(ToUtf8(path)); }

platform::FsStatus FileList::SetFolder(const std::string& path) {
    const std::optional<std::string> full = fs_.FullPath(path);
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

std::string FileList::FileName(int index) const {
    return index >= 0 && index < ListCount() ? names_[static_cast<std::size_t>(index)]
                                             : std::string();
}

bool FileList::Selected(int index) const {
    return index >= 0 && index < ListCount() && widget_->item(index)->isSelected();
}

bool FileList::SetSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount()) return false;
    if (Selected(index) == selected) return true;
    // Qt's selection model keeps one range per selected entry and compares
    // them all at each change, so selecting thousands of entries one by one
    // would take minutes. The selection goes back as merged runs of rows.
    std::vector<std::pair<int, int>> runs = SelectedRuns();
    if (selected) {
        runs.emplace_back(index, index);
    } else {
        // Merged runs don't overlap, so at most one holds the index, and the search ends there.
        // Taking 4 out of (2, 6) leaves (2, 3) and (5, 6); taking out 2 leaves only (3, 6).
        for (std::size_t r = 0; r < runs.size(); ++r) {
            auto [top, bottom] = runs[r];
            if (index < top || index > bottom) continue;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(r));
            if (top < index) runs.emplace_back(top, index - 1);
            if (index < bottom) runs.emplace_back(index + 1, bottom);
            break;
        }
    }
    QItemSelection selection;
    for (auto [top, bottom] : MergedRuns(std::move(runs))) {
        selection.select(widget_->model()->index(top, 0), widget_->model()->index(bottom, 0));
    }
    // Blocks the widget's own signals, and so Click; the selection model is a separate object and
    // still tells the view what changed.
    const QSignalBlocker blocker(widget_.get());
    widget_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    return true;
}

std::vector<std::pair<int, int>> FileList::SelectedRuns() const {
    std::vector<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : widget_->selectionModel()->selection()) {
        runs.emplace_back(range.top(), range.bottom());
    }
    return MergedRuns(std::move(runs));
}

// Sorting by first row means each run need only be compared with the last merged one. The + 1
// joins runs that merely touch: (5, 6), (2, 3), (4, 4) become (2, 6). The larger end is kept
// because a run may lie inside the one before, as (3, 4) does in (1, 9).
std::vector<std::pair<int, int>> FileList::MergedRuns(std::vector<std::pair<int, int>> runs) {
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& run : runs) {
        if (!merged.empty() && run.first <= merged.back().second + 1) {
            merged.back().second = std::max(merged.back().second, run.second);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

platform::FsStatus FileList::ListFolder(const std::string& normalPath, const std::string& pattern) {
    auto names = fs_.ListFiles(normalPath, pattern);
    if (!names) return names.status;
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(names.value.size()));
    for (const std::string& n : names.value) rows.append(ToQString(n));
    // Refresh passes path_ and pattern_ themselves, so these may be self-assignments, which leave
    // a string as it is.
    path_ = normalPath;
    pattern_ = pattern;
    names_ = std::move(names.value);
    // Keeps the refilling of the rows from raising Click.
    const QSignalBlocker blocker(widget_.get());
    widget_->clear();
    widget_->addItems(rows);
    widget_->FitWidestRow();
    return platform::FsStatus::Ok();
}

}  // namespace tolvaner::ui::toolkit
