#pragma once
// Command button. It is never the default or the cancel button of its
// window: Enter and Escape press nothing.

#include <QPushButton>
#include <QString>
#include <functional>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class CommandButton {
public:
    CommandButton(QWidget* parent, const QString& name, const QString& caption, TwipsRect place);

    QString Caption() const { return widget_->text(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    QPushButton* Widget() const { return widget_.get(); }

    std::function<void()> Click;

private:
    OwnedWidget<QPushButton> widget_;
};

}  // namespace tolvaner::ui::toolkit
