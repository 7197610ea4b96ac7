#pragma once
// Label: a caption in a single-line border. A caption a little wider than
// the room inside the border (the stand-in faces draw half-width katakana
// wider than ＭＳ Ｐゴシック does) is drawn condensed to fit, so that its last
// character shows instead of being cut off by the border.

#include <QLabel>
#include <QString>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

// The QLabel of a label, drawing its caption as above.
class FittingLabel : public QLabel {
public:
    FittingLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

    // The font the caption is drawn in: the label's own, condensed when the
    // caption is wider than the room inside the border.
    QFont CaptionFont() const;
    // Where the caption is drawn: inside the border, a blank pixel from it.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Label {
public:
    Label(QWidget* parent, const QString& name, const QString& caption, TwipsRect place,
          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    QString Caption() const { return widget_->text(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }

    FittingLabel* Widget() const { return widget_.get(); }

private:
    OwnedWidget<FittingLabel> widget_;
};

}  // namespace tolvaner::ui::toolkit
