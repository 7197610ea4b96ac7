#include "ui/toolkit/command_button.h"

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption,
                             TwipsRect place)
    : widget_(new QPushButton(caption, parent)) {
    widget_->setAutoDefault(false);
    widget_->setDefault(false);
    SetUpControl(widget_.get(), name, "CommandButton", place);
    QObject::connect(widget_.get(), &QPushButton::clicked, widget_.Receiver(), [this] {
        if (Click) Click();
    });
}

}  // namespace tolvaner::ui::toolkit
