#include "ui/toolkit/dir_list.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <utility>

#include "platform/windows_path.h"
#include "ui/toolkit/control_setup.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::toolkit {

namespace {

// The classic folder list's two folders, drawn here rather than taken from
// the style: the styles' open and closed folders differ only in the shade of
// the front, and the open folder must be told from a highlighted subfolder
// at a glance. Closed: a filled folder with its tab. Open: the back of the
// folder as an outline, its front fallen open below it.
QIcon FolderIcon(bool open) {
    constexpr int kSide = 16;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor outline(0x80, 0x60, 0x10);
    const QColor body(0xE8, 0xC0, 0x48);
    const QColor front(0xF8, 0xE0, 0x88);
    painter.setPen(outline);
    painter.setBrush(body);
    painter.drawRect(1, 2, 5, 2);  // the tab
    if (!open) {
        painter.drawRect(1, 4, 13, 9);
        return QIcon(pixmap);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(1, 4, 11, 9);  // the back, empty
    painter.setBrush(front);
    const QPoint flap[] = {{4, 9}, {15, 9}, {12, 14}, {1, 14}};
    painter.drawPolygon(flap, 4);
    return QIcon(pixmap);
}

}  // namespace

// Draws rows as a tree: an open folder icon and one step of indent per level
// for the ancestors, a closed one one level below the open folder for the
// subfolders. The rows are plain texts, so that a folder of many subfolders
// fills the list in one call.
class DirList::Delegate : public QStyledItemDelegate {
public:
    Delegate(QObject* parent, const DirList& list)
        : QStyledItemDelegate(parent),
          openIcon_(FolderIcon(true)),
          closedIcon_(FolderIcon(false)),
          list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + list_.Indent(index.row()));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += list_.Indent(index.row());
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool ancestor = index.row() < list_.AncestorCount();
        option->icon = ancestor ? openIcon_ : closedIcon_;
        option->features |= QStyleOptionViewItem::HasDecoration;
    }

private:
    const QIcon openIcon_;
    const QIcon closedIcon_;
    const DirList& list_;
};

DirList::DirList(QWidget* parent, const QString& name, TwipsRect place, platform::FileSystem& fs)
    : widget_(new RowList(parent)),
      fs_(fs),
      keyWatcher_(new KeyTaker(widget_.get(), [this](QObject*, int key) {
          // Enter opens the highlighted folder, and goes no further.
          if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
          OpenHighlighted();
          return true;
      })) {
    SetUpControl(widget_.get(), name, "DirListBox", place);
    widget_->setSelectionMode(QAbstractItemView::SingleSelection);
    widget_->setUniformItemSizes(true);
    widget_->setItemDelegate(new Delegate(widget_.get(), *this));
    widget_->installEventFilter(keyWatcher_);
    // A folder's tooltip is its whole path.
    widget_->toolTipOf = [this](int row) {
        return row < AncestorCount() ? ToQString(ancestors_[static_cast<std::size_t>(row)])
                                     : List(row - AncestorCount());
    };

    // The folder current at start; an unreadable one leaves the list empty.
    std::string start = fs_.CurrentFolder(fs_.CurrentDrive());
    if (auto listing = Read(start)) {
        Show(std::move(listing.value));
    } else {
        path_ = start;
    }

    QObject::connect(widget_.get(), &QListWidget::currentRowChanged, widget_.Receiver(),
                     [this](int row) {
                         if (row < 0) return;
                         listIndex_ = row - AncestorCount();
                         if (Click) Click();
                     });
    QObject::connect(widget_.get(), &QListWidget::itemDoubleClicked, widget_.Receiver(),
                     [this] { OpenHighlighted(); });
}

DirList::~DirList() = default;

int DirList::Indent(int row) const {
    constexpr int kIndentPixels = 8;
    const int level = row < AncestorCount() ? row : AncestorCount();
    return level * kIndentPixels;
}

QString DirList::Path() const { return ToQString(path_); }

platform::FsStatus DirList::SetPath(const QString& path) { return SetFolder(ToUtf8(path)); }

platform::FsStatus DirList::SetFolder(const std::string& path) {
    const std::optional<std::string> full = fs_.FullPath(path);
    if (!full) return {platform::FsError::InvalidPath, 0};
    auto listing = Read(*full);
    if (!listing) return listing.status;
    const bool changed = listing.value.path != path_;
    Show(std::move(listing.value));
    if (changed && Change) Change();
    return platform::FsStatus::Ok();
}

platform::FsStatus DirList::Refresh() {
    auto listing = Read(path_);
    if (!listing) return listing.status;
    Show(std::move(listing.value));
    return platform::FsStatus::Ok();
}

bool DirList::ReopenNearest() {
    if (Refresh()) return true;
    // From the open folder's parent up to the root.
    for (int index = -2; - index <= AncestorCount(); --index) {
        if (SetFolder(Entry(index))) return true;
    }
    return false;
}

QString DirList::List(int index) const { return ToQString(Entry(index)); }

std::string DirList::Entry(int index) const {
    if (index >= 0 && index < ListCount()) {
        const std::string& name = subfolders_[static_cast<std::size_t>(index)];
        return path_.back() == '\\' ? path_ + name : path_ + '\\' + name;
    }
    if (index < 0 && -index <= AncestorCount()) {
        return ancestors_[static_cast<std::size_t>(AncestorCount() + index)];
    }
    return {};
}

bool DirList::SetListIndex(int index) {
    if (index < -AncestorCount() || index >= ListCount()) return false;
    if (index == listIndex_) return true;
    {
        const QSignalBlocker blocker(widget_.get());
        widget_->setCurrentRow(index + AncestorCount());
    }
    listIndex_ = index;
    if (Click) Click();
    return true;
}

platform::FsResult<DirList::Listing> DirList::Read(const std::string& normalPath) const {
    platform::FsResult<Listing> result;
    // One read of the folder: it fails as opening the folder would.
    auto subfolders = fs_.ListSubfolders(normalPath);
    if (!subfolders) {
        result.status = subfolders.status;
        return result;
    }
    Listing& listing = result.value;
    listing.path = normalPath;
    listing.subfolders = std::move(subfolders.value);
    for (std::string folder = normalPath;; folder = platform::ParentOf(folder)) {
        listing.ancestors.insert(listing.ancestors.begin(), folder);
        if (platform::ParentOf(folder) == folder) break;
    }
    return result;
}

void DirList::Show(Listing listing) {
    path_ = std::move(listing.path);
    if (IsUtf8Text(path_)) lastTextFolder_ = path_;
    ancestors_ = std::move(listing.ancestors);
    subfolders_ = std::move(listing.subfolders);
    listIndex_ = -1;

    QStringList rows;
    rows.reserve(static_cast<qsizetype>(ancestors_.size() + subfolders_.size()));
    for (const std::string& folder : ancestors_) {
        const std::string name = platform::NameOf(folder);
        // A root shows as the drive, in lower case like the drive list ("c:\").
        rows.append(name.empty() ? ToQString(folder).toLower() : ToQString(name));
    }
    for (const std::string& name : subfolders_) rows.append(ToQString(name));

    const QSignalBlocker blocker(widget_.get());
    widget_->clear();
    widget_->addItems(rows);
    widget_->FitWidestRow();
    widget_->setCurrentRow(AncestorCount() - 1);
}

void DirList::OpenHighlighted() {
    // A user's opening that fails leaves the list as it was.
    if (!SetFolder(Entry(listIndex_))) QApplication::beep();
}

}  // namespace tolvaner::ui::toolkit
