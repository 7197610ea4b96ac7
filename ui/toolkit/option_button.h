#pragma once
// Option button: Value -1 on the chosen button of its frame, 0 on the others
// (the buttons with the same parent form one group). Choosing a button, by the
// user or by setting its Value to -1 from code, raises its Click; a button
// that loses the choice raises nothing.

#include <QRadioButton>
#include <QString>
#include <functional>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class OptionButton {
public:
    OptionButton(QWidget* parent, const QString& name, const QString& caption, TwipsRect place);

    int Value() const { return widget_->isChecked() ? -1 : 0; }
    // Any value but 0 chooses the button (and takes the choice from the
    // others of its group); 0 leaves its group with none chosen.
    void SetValue(int value);

    QString Caption() const { return widget_->text(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    QRadioButton* Widget() const { return widget_.get(); }

    std::function<void()> Click;

private:
    OwnedWidget<QRadioButton> widget_;
};

}  // namespace tolvaner::ui::toolkit
