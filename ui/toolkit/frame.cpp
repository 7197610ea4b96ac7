#include "ui/toolkit/frame.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

// The caption's place on the top line, as Windows draws it: a little in from
// the left edge, with a blank on either side of the text.
constexpr int kCaptionIndent = 6;   // pixels from the frame's left edge
constexpr int kCaptionPadding = 2;  // pixels of background beside the text

}  // namespace

int FrameBox::BorderTop() const { return fontMetrics().height() / 2; }

QRect FrameBox::CaptionRect() const {
    if (title().isEmpty()) return {};
    const int width = fontMetrics().horizontalAdvance(title()) + 2 * kCaptionPadding;
    return {kCaptionIndent, 0, width, fontMetrics().height()};
}

void FrameBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // An etched line, dark with a light one inside it, as a Windows frame.
    const QRect border = rect().adjusted(0, BorderTop(), 0, 0);
    qDrawShadeRect(&painter, border, palette(), /*sunken=*/true, /*lineWidth=*/1);
    const QRect caption = CaptionRect();
    if (caption.isEmpty()) return;
    painter.fillRect(caption, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), foregroundRole());
}

Frame::Frame(QWidget* parent, const QString& name, const QString& caption, TwipsRect place)
    : widget_(new FrameBox(caption, parent)) {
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
