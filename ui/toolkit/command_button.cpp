/*
 * Brings the ways of pressing the button together in Click: a plain Enter goes through click(),
 * which emits the same clicked signal as the mouse and Space do.
 */
#include "ui/toolkit/command_button.h"

#include <QKeyEvent>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {

void EnterPressButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so it is masked out to count as plain; Ctrl+Enter
    // still goes to QPushButton.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key presses once.
    if (!event->isAutoRepeat()) click();
}

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption,
                             TwipsRect place)
    : widget_(new EnterPressButton(caption, parent)) {
    widget_->setAutoDefault(false);
    widget_->setDefault(false);
    SetUpControl(widget_.get(), name, "CommandButton", place);
    QObject::connect(widget_.get(), &QPushButton::clicked, widget_.Receiver(), [this] {
        if (Click) Click();
    });
}

}  // namespace tolvaner::ui::toolkit
