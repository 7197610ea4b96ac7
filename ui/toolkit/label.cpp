#include "ui/toolkit/label.h"

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {

Label::Label(QWidget* parent, const QString& name, const QString& caption, TwipsRect place,
             Qt::Alignment alignment)
    : widget_(new QLabel(caption, parent)) {
    widget_->setTextFormat(Qt::PlainText);
    widget_->setFrameStyle(QFrame::Box | QFrame::Plain);
    widget_->setLineWidth(1);
    widget_->setAlignment(alignment);
    SetUpControl(widget_.get(), name, "Label", place);
}

}  // namespace tolvaner::ui::toolkit
