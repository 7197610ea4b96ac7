#pragma once
// List box with single or extended selection. Entries count from 0.
//
// ListIndex is the selected entry (single selection) or the entry with the
// focus (extended selection), -1 for none. Setting a new ListIndex from code
// raises Click before the setter returns; so does the user's change of the
// selection. Setting Selected(i) from code raises nothing. Setters given an
// index out of range refuse it (return false) and change nothing.

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/row_list.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

enum class SelectionStyle { Single, Extended };

class ListBox {
public:
    ListBox(QWidget* parent, const QString& name, TwipsRect place, SelectionStyle style);

    // Appends; the list is not sorted.
    void AddItem(const QString& text);
    // Appends each text in turn, as AddItem does, the rows measured once.
    void AddItems(const QStringList& texts);
    bool RemoveItem(int index);
    void Clear();

    int ListCount() const { return widget_->count(); }
    // The empty text for an index out of range.
    QString List(int index) const;

    int ListIndex() const;
    bool SetListIndex(int index);

    bool Selected(int index) const;
    bool SetSelected(int index, bool selected);

    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    SelectionStyle Style() const { return style_; }
    QListWidget* Widget() const { return widget_.get(); }

    std::function<void()> Click;

private:
    bool InRange(int index) const { return index >= 0 && index < ListCount(); }

    OwnedWidget<RowList> widget_;
    SelectionStyle style_;
};

}  // namespace tolvaner::ui::toolkit
