#include "ui/toolkit/command_button.h"

#include "ui/toolkit/control_name.h"

namespace tolvaner::ui::toolkit {

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption,
                             TwipsRect place)
    : widget_(new QPushButton(caption, parent)) {
    NameControl(widget_.get(), name, "CommandButton");
    widget_->setAutoDefault(false);
    widget_->setDefault(false);
    Place(widget_.get(), place);
    QObject::connect(widget_.get(), &QPushButton::clicked, widget_.Receiver(), [this] {
        if (Click) Click();
    });
}

}  // namespace tolvaner::ui::toolkit
