#include "ui/toolkit/frame.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <vector>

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

namespace {

// The frames among `parent`'s children, bottom first (Qt keeps a widget's
// children in their stacking order).
std::vector<FrameBox*> FramesOf(QWidget* parent) {
    std::vector<FrameBox*> frames;
    for (QObject* child : parent->children()) {
        if (auto* frame = dynamic_cast<FrameBox*>(child)) frames.push_back(frame);
    }
    return frames;
}

// Whether a frame above `frame` covers the whole of it.
bool IsCovered(const std::vector<FrameBox*>& frames, std::size_t index) {
    for (std::size_t above = index + 1; above < frames.size(); ++above) {
        if (!frames[above]->isHidden() &&
            frames[above]->geometry().contains(frames[index]->geometry())) {
            return true;
        }
    }
    return false;
}

// The first control of `frame` that Tab reaches, or null.
QWidget* FirstInTabOrder(QWidget* frame) {
    for (QWidget* w = frame->nextInFocusChain(); w != frame; w = w->nextInFocusChain()) {
        if (!frame->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisibleTo(frame)) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

void Frame::ZOrder(int position) {
    if (position == 0) {
        widget_->raise();
    } else {
        widget_->lower();
    }
    QWidget* parent = widget_->parentWidget();
    if (parent == nullptr) return;
    // A frame covered by another takes neither the focus nor a key, so that
    // Tab, arrows, Space and Enter reach only what the user sees: its
    // controls are disabled for input while it is covered (their values and
    // selections stay, and code still sets them). The focus on a control
    // that goes behind moves to the first control of the frame in front.
    const std::vector<FrameBox*> frames = FramesOf(parent);
    QWidget* focus = QApplication::focusWidget();
    QWidget* front = nullptr;
    std::vector<FrameBox*> covered;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (IsCovered(frames, i)) {
            covered.push_back(frames[i]);
        } else {
            frames[i]->setEnabled(true);
            if (!frames[i]->isHidden()) front = frames[i];
        }
    }
    for (FrameBox* frame : covered) {
        if (focus != nullptr && frame->isAncestorOf(focus) && front != nullptr) {
            if (QWidget* first = FirstInTabOrder(front)) first->setFocus(Qt::TabFocusReason);
        }
        frame->setEnabled(false);
    }
}

}  // namespace tolvaner::ui::toolkit
