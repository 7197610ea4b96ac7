#include "ui/toolkit/label.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

// Narrower than this a caption would no longer read; it is cut instead.
constexpr int kNarrowestStretch = 70;  // per cent of the face's width
constexpr int kTextInset = 1;          // pixels between the border and the text

}  // namespace

QRect FittingLabel::CaptionRect() const {
    return contentsRect().adjusted(kTextInset, 0, -kTextInset, 0);
}

QFont FittingLabel::CaptionFont() const {
    QFont condensed = font();
    const int room = CaptionRect().width();
    const int width = QFontMetrics(condensed).horizontalAdvance(text());
    if (width <= room || width <= 0) return condensed;
    // Rounded down, then narrowed further until the caption fits.
    for (int stretch = std::max(kNarrowestStretch, 100 * room / width);
         stretch >= kNarrowestStretch; --stretch) {
        condensed.setStretch(stretch);
        if (QFontMetrics(condensed).horizontalAdvance(text()) <= room) break;
    }
    return condensed;
}

void FittingLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(CaptionFont());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(CaptionRect(), static_cast<int>(alignment()), text());
}

Label::Label(QWidget* parent, const QString& name, const QString& caption, TwipsRect place,
             Qt::Alignment alignment)
    : widget_(new FittingLabel(caption, parent)) {
    widget_->setTextFormat(Qt::PlainText);
    widget_->setFrameStyle(QFrame::Box | QFrame::Plain);
    widget_->setLineWidth(1);
    // A blank pixel between the border and the text, as the classic label
    // leaves; Qt's own indent of half an "x" would cut the narrow labels.
    widget_->setIndent(0);
    widget_->setMargin(0);
    widget_->setAlignment(alignment);
    SetUpControl(widget_.get(), name, "Label", place);
}

}  // namespace tolvaner::ui::toolkit
