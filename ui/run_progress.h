#pragma once
// The progress of a run, in the row of the run and exit buttons while they
// are hidden: the file in hand out of the count, with its name, in one bar.
// The run holds the window's one thread from start to end, so every step
// repaints the bar at once instead of leaving it to the event loop; a long
// run over a network folder then shows where it is instead of looking frozen.
// Hidden when the window opens and between runs.
//
// Nothing here fails.

#include <QProgressBar>
#include <QString>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui {

// The bar draws its own text: QProgressBar's format placeholders ("%v",
// "%m") would be replaced inside a file name as well.
class RunProgressBar : public QProgressBar {
public:
    explicit RunProgressBar(QWidget* parent) : QProgressBar(parent) {}

    const QString& FullText() const { return text_; }
    void SetFullText(const QString& text) { text_ = text; }
    // The full text, shortened in the middle to the bar's width.
    QString text() const override;

private:
    QString text_;
};

class RunProgress {
public:
    RunProgress(QWidget* parent, const QString& name, toolkit::TwipsRect place);

    // Shows the bar, empty, for a run of `count` files.
    void Start(int count);
    // File `index` (from 1) of the count, named `fileName`, is in hand.
    void Step(int index, const QString& fileName);
    // Hides the bar.
    void Finish();

    bool Visible() const { return !widget_->isHidden(); }
    int Value() const { return widget_->value(); }
    int Maximum() const { return widget_->maximum(); }
    // The whole text of the step: "2 / 5  b.dxf". The bar shortens the name
    // in the middle when it does not fit.
    QString Text() const { return widget_->FullText(); }

    RunProgressBar* Widget() const { return widget_.get(); }

private:
    toolkit::OwnedWidget<RunProgressBar> widget_;
};

}  // namespace tolvaner::ui
