/*
 * Keeps the edit field and the list beneath it in step. The user's choices arrive through the
 * list's selection signal and typing through textEdited, while calls from code and the field's
 * arrow keys go through the setters. The list's selection is the only record of the highlighted
 * entry. Code changes entries, highlight and text with the changed widget's signals blocked, so
 * each path updates the other half itself and Click comes once for a choice.
 */
#include "ui/toolkit/combo_box.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {

SimpleComboBox::SimpleComboBox(QWidget* parent, const QString& name, TwipsRect place)
    : widget_(new QWidget(parent)),
      edit_(new QLineEdit(widget_.get())),
      list_(new RowList(widget_.get())),
      keys_(std::make_unique<KeyPressWatcher>([this](int code) {
          if (KeyPress) KeyPress(code);
      })),
      arrows_(new KeyTaker(widget_.get(), [this](QObject* watched, int key) {
          return TakeArrowOrDelete(watched, key);
      })) {
    SetUpControl(widget_.get(), name, "ComboBox", place);
    const QRect area = ToPixels(place);
    const int editHeight = edit_->sizeHint().height();
    edit_->setGeometry(0, 0, area.width(), editHeight);
    list_->setGeometry(0, editHeight, area.width(), area.height() - editHeight);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    // Tab reaches the list after the field; a click on an entry leaves the
    // keyboard in the field.
    list_->setFocusPolicy(Qt::TabFocus);
    widget_->setFocusProxy(edit_);
    // Drawings dropped on the field are dropped on the window, not typed in.
    edit_->setAcceptDrops(false);
    // Qt asks the filter installed last first, so in the field arrows_ sees a key before keys_
    // does.
    edit_->installEventFilter(keys_.get());
    edit_->installEventFilter(arrows_);
    list_->installEventFilter(arrows_);

    QObject::connect(list_, &QListWidget::itemSelectionChanged, widget_.Receiver(), [this] {
        // The selection can become empty, as by a Ctrl+click on the highlighted entry; the text
        // then stays and Click is not raised.
        const int index = ListIndex();
        if (index < 0) return;
        {
            const QSignalBlocker blocker(edit_);
            edit_->setText(List(index));
        }
        if (Click) Click();
    });
    QObject::connect(edit_, &QLineEdit::textEdited, widget_.Receiver(),
                     [this] { HighlightEntryEqualToText(); });
}

void SimpleComboBox::SetText(const QString& text) {
    {
        const QSignalBlocker blocker(edit_);
        edit_->setText(text);
    }
    HighlightEntryEqualToText();
}

void SimpleComboBox::AddItem(const QString& text) {
    const QSignalBlocker blocker(list_);
    list_->addItem(text);
    list_->FitWidestRow();
}

bool SimpleComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    // Read before the row goes, since later rows then move up: with 3 highlighted, removing 1
    // highlights 2, and removing 3 highlights none. The field's text stays and Click is not
    // raised.
    const int highlighted = ListIndex();
    {
        const QSignalBlocker blocker(list_);
        delete list_->takeItem(index);
        list_->FitWidestRow();
    }
    // The view would move the highlight to a neighbour of a removed entry.
    Highlight(highlighted == index ? -1 : highlighted > index ? highlighted - 1 : highlighted);
    return true;
}

void SimpleComboBox::Clear() {
    {
        const QSignalBlocker blocker(list_);
        list_->clear();
    }
    const QSignalBlocker blocker(edit_);
    edit_->clear();
}

QString SimpleComboBox::List(int index) const {
    return index >= 0 && index < ListCount() ? list_->item(index)->text() : QString();
}

int SimpleComboBox::ListIndex() const {
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

bool SimpleComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    // Setting the highlighted entry again raises no Click. Going from an entry to -1 does raise
    // it, and keeps the text.
    if (index == ListIndex()) return true;
    Highlight(index);
    if (index >= 0) {
        const QSignalBlocker blocker(edit_);
        edit_->setText(List(index));
    }
    if (Click) Click();
    return true;
}

void SimpleComboBox::HighlightEntryEqualToText() {
    const QString text = Text();
    int found = -1;
    // The first of several equal entries wins; the whole text must match, upper and lower case
    // included.
    for (int i = 0; i < ListCount() && found < 0; ++i) {
        if (list_->item(i)->text() == text) found = i;
    }
    Highlight(found);
}

void SimpleComboBox::Highlight(int index) {
    const QSignalBlocker blocker(list_);
    if (index < 0) {
        list_->clearSelection();
        // clearSelection leaves the current row where it was, so the current row is reset
        // separately.
        list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

// Up and Down in the field step the highlight through the list, as in a
// Windows simple combo box; Delete in the list asks the page to remove.
bool SimpleComboBox::TakeArrowOrDelete(QObject* watched, int key) {
    if (watched == edit_ && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int step = key == Qt::Key_Up ? -1 : 1;
        // With nothing highlighted (-1), Down gives 0 and Up gives -2, which is out of range. At
        // either end of the list the key is still taken, but nothing changes.
        const int next = ListIndex() + step;
        if (ListCount() > 0 && next >= 0 && next < ListCount()) {
            static_cast<void>(SetListIndex(next));
            list_->scrollToItem(list_->item(next));
        }
        return true;
    }
    if (watched == list_ && key == Qt::Key_Delete) {
        if (DeleteKey) DeleteKey();
        return true;
    }
    return false;
}

}  // namespace tolvaner::ui::toolkit
