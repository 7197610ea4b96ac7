#pragma once
// Check box: Value 1 ticked, 0 not. Setting a new Value from code raises
// Click before the setter returns, as the user's click does.

#include <QCheckBox>
#include <QString>
#include <functional>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class CheckBox {
public:
    CheckBox(QWidget* parent, const QString& name, const QString& caption, TwipsRect place);

    int Value() const { return widget_->isChecked() ? 1 : 0; }
    // Refuses (returns false, changes nothing) a value other than 0 or 1.
    bool SetValue(int value);

    QString Caption() const { return widget_->text(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    QCheckBox* Widget() const { return widget_.get(); }

    std::function<void()> Click;

private:
    OwnedWidget<QCheckBox> widget_;
};

}  // namespace tolvaner::ui::toolkit
