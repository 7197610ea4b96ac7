#pragma once
// Frame: a border with its caption in it, holding other controls. As a
// Windows frame draws it, the border runs through the middle of the caption's
// line, and the caption stands on the frame's background at its top left; the
// controls inside keep their places, counted from the frame's outer top-left
// corner. ZOrder(0) brings it in front of the controls at its place,
// ZOrder(1) behind them; neither hides anything, so covered controls keep
// their state. A frame covered whole by a sibling frame takes neither the
// focus nor a key (it is disabled for input until it is uncovered; code still
// sets its controls), and the focus on a control that goes behind moves to the
// first control, in tab order, of the frame in front.

#include <QGroupBox>
#include <QString>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

// The QGroupBox of a frame, drawing its border and caption as above.
class FrameBox : public QGroupBox {
public:
    FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

    // Where the border's top line runs, from the frame's top, in pixels.
    int BorderTop() const;
    // Where the caption is drawn, over the border's top line.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Frame {
public:
    Frame(QWidget* parent, const QString& name, const QString& caption, TwipsRect place);

    QString Caption() const { return widget_->title(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void ZOrder(int position = 0);

    // The parent of the frame's controls.
    FrameBox* Widget() const { return widget_.get(); }

private:
    OwnedWidget<FrameBox> widget_;
};

}  // namespace tolvaner::ui::toolkit
