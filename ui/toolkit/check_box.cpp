#include "ui/toolkit/check_box.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

// A check box drawn to fit boxes lower than the style's own (a box of 12
// pixels), with its caption wrapped at blanks onto further lines when the box
// is high enough, like the classic control: "DIMENSION   （寸法図形）" stands on
// two lines in a box two lines high. The whole box takes clicks.
class CompactCheckBox : public QCheckBox {
public:
    CompactCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const int side =
            std::min({style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this),
                      style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this), height()});
        QStyleOptionButton indicator = option;
        indicator.rect = QRect(0, (height() - side) / 2, side, side);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

        const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
        const QRect textArea = rect().adjusted(side + spacing, 0, 0, 0);
        painter.drawItemText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                             option.palette, isEnabled(), option.text, QPalette::WindowText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textArea;
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption, TwipsRect place)
    : widget_(new CompactCheckBox(caption, parent)) {
    SetUpControl(widget_.get(), name, "CheckBox", place);
    // clicked comes from the user only; code goes through SetValue.
    QObject::connect(widget_.get(), &QCheckBox::clicked, widget_.Receiver(), [this] {
        if (Click) Click();
    });
}

bool CheckBox::SetValue(int value) {
    if (value != 0 && value != 1) return false;
    if (value == Value()) return true;
    {
        const QSignalBlocker blocker(widget_.get());
        widget_->setChecked(value == 1);
    }
    if (Click) Click();
    return true;
}

}  // namespace tolvaner::ui::toolkit
