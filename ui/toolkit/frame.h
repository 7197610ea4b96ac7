#pragma once
// Frame: a border with its caption in it, holding other controls. ZOrder(0)
// brings it in front of the controls at its place, ZOrder(1) behind them;
// neither hides anything, so covered controls keep their state.

#include <QGroupBox>
#include <QString>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class Frame {
public:
    Frame(QWidget* parent, const QString& name, const QString& caption, TwipsRect place);

    QString Caption() const { return widget_->title(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void ZOrder(int position = 0);

    // The parent of the frame's controls.
    QGroupBox* Widget() const { return widget_.get(); }

private:
    OwnedWidget<QGroupBox> widget_;
};

}  // namespace tolvaner::ui::toolkit
