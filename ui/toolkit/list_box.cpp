/*
 * Keeps a list widget's selection and raises Click when it changes. The methods that alter rows or
 * selection block the widget's signals while they work, so itemSelectionChanged reports the user's
 * changes; SetListIndex calls Click itself afterwards. Adding or removing rows also has the widest
 * row fitted again.
 */
#include "ui/toolkit/list_box.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {

ListBox::ListBox(QWidget* parent, const QString& name, TwipsRect place, SelectionStyle style)
    : widget_(new RowList(parent)), style_(style) {
    widget_->setSelectionMode(style == SelectionStyle::Single
                                  ? QAbstractItemView::SingleSelection
                                  : QAbstractItemView::ExtendedSelection);
    widget_->setUniformItemSizes(true);
    SetUpControl(widget_.get(), name, "ListBox", place);
    QObject::connect(widget_.get(), &QListWidget::itemSelectionChanged, widget_.Receiver(), [this] {
        if (Click) Click();
    });
}

void ListBox::AddItem(const QString& text) {
    const QSignalBlocker blocker(widget_.get());
    widget_->addItem(text);
    widget_->FitWidestRow();
}

void ListBox::AddItems(const QStringList& texts) {
    if (texts.isEmpty()) return;
    const QSignalBlocker blocker(widget_.get());
    widget_->addItems(texts);
    widget_->FitWidestRow();
}

bool ListBox::RemoveItem(int index) {
    if (!InRange(index)) return false;
    // Read before the row goes, as the index is needed to put the choice back.
    const int selected = style_ == SelectionStyle::Single ? ListIndex() : -1;
    const QSignalBlocker blocker(widget_.get());
    // takeItem gives up ownership, so the item is deleted here.
    delete widget_->takeItem(index);
    widget_->FitWidestRow();
    if (style_ == SelectionStyle::Single) {
        // The view would select a neighbour of a removed entry.
        widget_->clearSelection();
        // Entries after the removed one move up: with 4 selected, removing 2 keeps 3, removing 6
        // keeps 4, and removing 4 leaves none.
        const int kept = selected == index ? -1 : selected > index ? selected - 1 : selected;
        if (kept >= 0) widget_->setCurrentRow(kept, QItemSelectionModel::ClearAndSelect);
    }
    return true;
}

void ListBox::Clear() {
    const QSignalBlocker blocker(widget_.get());
    widget_->clear();
}

QString ListBox::List(int index) const {
    return InRange(index) ? widget_->item(index)->text() : QString();
}

int ListBox::ListIndex() const {
    if (style_ == SelectionStyle::Extended) return widget_->currentRow();
    // The current row can outlast its selection, so the selection itself is asked.
    const QModelIndexList selected = widget_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

bool ListBox::SetListIndex(int index) {
    if (index != -1 && !InRange(index)) return false;
    if (index == ListIndex()) return true;
    {
        // The braces end the blocking before Click runs, so a handler finds the widget's signals
        // working and the new index in place.
        const QSignalBlocker blocker(widget_.get());
        if (style_ == SelectionStyle::Extended) {
            // Moves the focus only; the selection stays the user's.
            widget_->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        } else if (index == -1) {
            widget_->clearSelection();
            // clearSelection leaves the current row where it was; this drops it too.
            widget_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        } else {
            widget_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    }
    if (Click) Click();
    return true;
}

bool ListBox::Selected(int index) const {
    return InRange(index) && widget_->item(index)->isSelected();
}

bool ListBox::SetSelected(int index, bool selected) {
    if (!InRange(index)) return false;
    const QSignalBlocker blocker(widget_.get());
    if (selected && style_ == SelectionStyle::Single) {
        // Moves the current row along with the selection and deselects the former entry.
        widget_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // Deselecting the chosen entry of a single selection leaves it current, yet ListIndex then
        // gives -1.
        widget_->item(index)->setSelected(selected);
    }
    return true;
}

}  // namespace tolvaner::ui::toolkit
