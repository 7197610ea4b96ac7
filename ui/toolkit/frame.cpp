#include "ui/toolkit/frame.h"

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {

Frame::Frame(QWidget* parent, const QString& name, const QString& caption, TwipsRect place)
    : widget_(new QGroupBox(caption, parent)) {
    // A frame's controls cover its whole area, so it paints its background
    // and hides what lies behind it.
    widget_->setAutoFillBackground(true);
    SetUpControl(widget_.get(), name, "Frame", place);
}

void Frame::ZOrder(int position) {
    if (position == 0) {
        widget_->raise();
    } else {
        widget_->lower();
    }
}

}  // namespace tolvaner::ui::toolkit
