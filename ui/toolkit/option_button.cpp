#include "ui/toolkit/option_button.h"

#include <QSignalBlocker>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

// The whole button takes clicks, as the classic control does, not only its
// circle and caption.
class WholeAreaRadioButton : public QRadioButton {
public:
    WholeAreaRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

OptionButton::OptionButton(QWidget* parent, const QString& name, const QString& caption,
                           TwipsRect place)
    : widget_(new WholeAreaRadioButton(caption, parent)) {
    SetUpControl(widget_.get(), name, "OptionButton", place);
    // The user's choice, by mouse or arrow keys; code sets with signals blocked.
    QObject::connect(widget_.get(), &QRadioButton::toggled, widget_.Receiver(), [this](bool on) {
        if (on && Click) Click();
    });
}

void OptionButton::SetValue(int value) {
    const bool choose = value != 0;
    if (choose == widget_->isChecked()) return;
    {
        const QSignalBlocker blocker(widget_.get());
        if (choose) {
            widget_->setChecked(true);
        } else {
            // An exclusive group keeps its checked button; let go for a moment.
            widget_->setAutoExclusive(false);
            widget_->setChecked(false);
            widget_->setAutoExclusive(true);
        }
    }
    if (choose && Click) Click();
}

}  // namespace tolvaner::ui::toolkit
