#include "ui/run_progress.h"

#include <qdrawutil.h>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTextLayout>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui {
namespace {

constexpr int kMargin = 3;       // pixels between the frame and the text or the bar
constexpr int kFillHeight = 10;  // pixels
constexpr int kMaxLines = 2;

}  // namespace

QRect RunProgressBar::TextRect() const {
    const QRect inside = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    return inside.adjusted(0, 0, 0, -(kFillHeight + kMargin));
}

QRect RunProgressBar::FillRect() const {
    const QRect inside = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    return {inside.left(), inside.bottom() + 1 - kFillHeight, inside.width(), kFillHeight};
}

QStringList RunProgressBar::BrokenLines(const QString& text) const {
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(TextRect().width());
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

QStringList RunProgressBar::TextLines() const {
    QStringList lines = BrokenLines(text_);
    if (lines.size() <= kMaxLines) return lines;
    // Too long for two lines: the last line ends in the name's end, and the
    // middle of the text makes room.
    const QFontMetrics metrics(font());
    const QString first = lines.front();
    const QString rest = text_.mid(first.size());
    return {first, metrics.elidedText(rest, Qt::ElideMiddle, TextRect().width())};
}

void RunProgressBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), /*sunken=*/true, /*lineWidth=*/1);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect textRect = TextRect();
    const int lineHeight = fontMetrics().height();
    const QStringList lines = TextLines();
    // The lines stand in the middle of the room above the bar.
    int top =
        textRect.top() + (textRect.height() - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(textRect.left(), top, textRect.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += lineHeight;
    }
    QStyleOptionProgressBar bar;
    initStyleOption(&bar);
    bar.rect = FillRect();
    bar.textVisible = false;
    style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, this);
}

RunProgress::RunProgress(QWidget* parent, const QString& name, toolkit::TwipsRect place)
    : widget_(new RunProgressBar(parent)) {
    widget_->setTextVisible(false);
    // It covers what lies at its place, cmdCansel among them.
    widget_->setAutoFillBackground(true);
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
    // The bar counts the files done: the one in hand may still be waiting
    // for an answer (the overwrite question, mode 4's name).
    widget_->setValue(index - 1);
    widget_->repaint();
}

void RunProgress::Finish() { widget_->hide(); }

}  // namespace tolvaner::ui
