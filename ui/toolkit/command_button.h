#pragma once
// Command button. Pressed by a click, by Space, and by Enter while it has the
// focus, as a Windows command button is. It is never the default or the
// cancel button of its window: Enter elsewhere and Escape press nothing.

#include <QPushButton>
#include <QString>
#include <functional>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

// The QPushButton of a command button: Enter presses it while it has the
// focus (Qt's push button takes Enter only in a dialog).
class EnterPressButton : public QPushButton {
public:
    EnterPressButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CommandButton {
public:
    CommandButton(QWidget* parent, const QString& name, const QString& caption, TwipsRect place);

    QString Caption() const { return widget_->text(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    EnterPressButton* Widget() const { return widget_.get(); }

    std::function<void()> Click;

private:
    OwnedWidget<EnterPressButton> widget_;
};

}  // namespace tolvaner::ui::toolkit
