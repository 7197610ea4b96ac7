#include "ui/run_progress.h"

#include <QFontMetrics>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui {

QString RunProgressBar::text() const {
    // A little room for the style's frame on either side.
    constexpr int kMargin = 6;
    return fontMetrics().elidedText(text_, Qt::ElideMiddle, contentsRect().width() - kMargin);
}

RunProgress::RunProgress(QWidget* parent, const QString& name, toolkit::TwipsRect place)
    : widget_(new RunProgressBar(parent)) {
    widget_->setTextVisible(true);
    widget_->setAlignment(Qt::AlignCenter);
    toolkit::SetUpControl(widget_.get(), name, "ProgressBar", place);
    widget_->hide();
}

void RunProgress::Start(int count) {
    widget_->setRange(0, count);
    widget_->setValue(0);
    widget_->SetFullText(QString());
    widget_->show();
    widget_->raise();
    widget_->repaint();
}

void RunProgress::Step(int index, const QString& fileName) {
    // The text first: setValue may repaint at once by itself.
    widget_->SetFullText(QString::number(index) + QStringLiteral(" / ") +
                         QString::number(widget_->maximum()) + QStringLiteral("  ") + fileName);
    widget_->setValue(index);
    widget_->repaint();
}

void RunProgress::Finish() { widget_->hide(); }

}  // namespace tolvaner::ui
