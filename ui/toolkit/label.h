#pragma once
// Label: a caption in a single-line border.

#include <QLabel>
#include <QString>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class Label {
public:
    Label(QWidget* parent, const QString& name, const QString& caption, TwipsRect place,
          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    QString Caption() const { return widget_->text(); }
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }

    QLabel* Widget() const { return widget_.get(); }

private:
    OwnedWidget<QLabel> widget_;
};

}  // namespace tolvaner::ui::toolkit
