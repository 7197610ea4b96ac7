#pragma once
// The progress of a run, in the row of the run and exit buttons while they
// are hidden: the file in hand out of the count, with its name, above a bar
// that fills as the files are done (the file in hand is not done yet). The run holds the window's
// one thread from start to end, so every step repaints at once instead of leaving it to the event
// loop; a long run over a network folder then shows where it is instead of looking frozen. Hidden
// when the window opens and between runs.
//
// Nothing here fails.

#include <QProgressBar>
#include <QRect>
#include <QString>
#include <QStringList>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui {

// The widget draws its text itself, on lines of its own above the filling
// part, so that the text never runs across the fill; QProgressBar's format
// placeholders ("%v", "%m") would also be replaced inside a file name.
class RunProgressBar : public QProgressBar {
public:
    explicit RunProgressBar(QWidget* parent) : QProgressBar(parent) {}

    const QString& FullText() const { return text_; }
    void SetFullText(const QString& text) { text_ = text; }
    // The full text, as the bar shows it when it fits.
    QString text() const override { return text_; }

    // Where the text is drawn, and the bar that fills, inside the widget.
    QRect TextRect() const;
    QRect FillRect() const;
    // The lines the text is drawn in: the full text broken where the width
    // ends, on at most two lines; the name is shortened in the middle only
    // when two lines cannot hold it.
    QStringList TextLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList BrokenLines(const QString& text) const;

    QString text_;
};

class RunProgress {
public:
    RunProgress(QWidget* parent, const QString& name, toolkit::TwipsRect place);

    // Shows the bar, empty, for a run of `count` files, in front of what
    // lies at its place.
    void Start(int count);
    // File `index` (from 1) of the count, named `fileName`, is in hand: the
    // text names it, the bar shows the index - 1 files before it done.
    void Step(int index, const QString& fileName);
    // Hides the bar.
    void Finish();

    bool Visible() const { return !widget_->isHidden(); }
    int Value() const { return widget_->value(); }
    int Maximum() const { return widget_->maximum(); }
    // The whole text of the step: "2 / 5  b.dxf".
    QString Text() const { return widget_->FullText(); }

    RunProgressBar* Widget() const { return widget_.get(); }

private:
    toolkit::OwnedWidget<RunProgressBar> widget_;
};

}  // namespace tolvaner::ui
