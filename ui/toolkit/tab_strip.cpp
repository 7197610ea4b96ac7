#include "ui/toolkit/tab_strip.h"

#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTabBar>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

// Tabs as narrow as their captions allow, as the classic tab strip draws
// them, so that all tabs fit the strip's width without scroll buttons.
class NarrowTabsStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return kTabPadding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static constexpr int kTabPadding = 10;  // pixels beside a caption, both sides together
};

}  // namespace

TabStrip::TabStrip(QWidget* parent, const QString& name, const QStringList& captions,
                   TwipsRect place)
    : widget_(new QTabWidget(parent)) {
    // The pages are empty: the window's frames lie over the page area.
    for (const QString& caption : captions) widget_->addTab(new QWidget, caption);
    widget_->setCurrentIndex(0);
    auto* style = new NarrowTabsStyle;
    style->setParent(widget_->tabBar());  // a widget does not own its style
    widget_->tabBar()->setStyle(style);
    widget_->setUsesScrollButtons(false);
    SetUpControl(widget_.get(), name, "TabStrip", place);

    auto raise = [this] {
        if (Click) Click();
    };
    // A click on another tab moves the choice (currentChanged, after the
    // press); a click on the chosen tab moves nothing, so it is raised here.
    QObject::connect(widget_.get(), &QTabWidget::currentChanged, widget_.Receiver(), raise);
    QObject::connect(widget_.get(), &QTabWidget::tabBarClicked, widget_.Receiver(),
                     [this, raise](int index) {
                         if (index >= 0 && index == widget_->currentIndex()) raise();
                     });
}

bool TabStrip::SelectItem(int index) {
    if (index < 1 || index > TabCount()) return false;
    if (index == SelectedItem().Index) return true;
    {
        const QSignalBlocker blocker(widget_.get());
        widget_->setCurrentIndex(index - 1);
    }
    if (Click) Click();
    return true;
}

}  // namespace tolvaner::ui::toolkit
