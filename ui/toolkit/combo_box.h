#pragma once
// Simple combo box: an edit field with its list always shown beneath it.
// Entries count from 0; the list is not sorted.
//
// ListIndex is the highlighted entry, -1 for none. Choosing an entry, by the
// user or by setting ListIndex from code, puts its text into the edit field
// and raises Click (from code: before the setter returns). A change of the
// edit field's text, typed or set, highlights the entry equal to the new text,
// or none. KeyPress gets each character code typed into the edit field (13 for
// Enter); the key then reaches the field as usual.
//
// The keyboard: Tab goes from the field to the list, Up and Down in the
// field move the highlight as they do in the list, and Delete in the list
// raises DeleteKey (the page removes the highlighted entry).

#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/toolkit/key_press.h"
#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/row_list.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class SimpleComboBox {
public:
    SimpleComboBox(QWidget* parent, const QString& name, TwipsRect place);

    QString Text() const { return edit_->text(); }
    void SetText(const QString& text);

    void AddItem(const QString& text);
    // Refuses (returns false) an index out of range.
    bool RemoveItem(int index);
    // Removes every entry and empties the edit field.
    void Clear();

    int ListCount() const { return list_->count(); }
    // The empty text for an index out of range.
    QString List(int index) const;

    int ListIndex() const;
    // Refuses (returns false) an index that is neither -1 nor an entry's.
    bool SetListIndex(int index);

    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { edit_->setFocus(Qt::OtherFocusReason); }

    // The whole control, its edit field and its list.
    QWidget* Widget() const { return widget_.get(); }
    QLineEdit* EditField() const { return edit_; }
    QListWidget* ListWidget() const { return list_; }

    std::function<void()> Click;
    std::function<void(int)> KeyPress;
    std::function<void()> DeleteKey;

private:
    void HighlightEntryEqualToText();
    void Highlight(int index);
    bool TakeArrowOrDelete(QObject* watched, int key);

    OwnedWidget<QWidget> widget_;
    QLineEdit* edit_;
    RowList* list_;
    std::unique_ptr<KeyPressWatcher> keys_;
    KeyTaker* arrows_;  // owned by the control's widget
};

}  // namespace tolvaner::ui::toolkit
