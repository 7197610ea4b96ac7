#pragma once
// Tab strip: a row of tabs over a page area that the window's page frames
// cover. SelectedItem().Index is the chosen tab, counted from 1. Click is
// raised by every click on a tab, the chosen one included, after the choice
// has moved, and when code chooses another tab (before the setter returns).
//
// The strip's own pages stay empty; the window's pages are frames of their
// own lying over the page area, and the Click handler raises the chosen one
// (Frame::ZOrder). Why not put the pages into the tab widget: a tab widget
// hides the pages that are not chosen, and the window's pages stay shown
// behind the front one, as the layout has them: the settings' loading and
// the other pages' handlers work on a page's controls whichever page is in
// front, and the controls keep their shown state (a hidden page's widgets
// would report themselves hidden). A covered page takes neither the focus
// nor a key all the same (Frame::ZOrder disables it for input while it is
// covered), so the keyboard reaches only the page in front. The frames also
// keep the
// layout's places and sizes in twips, unchanged by the style's page margins.

#include <QStringList>
#include <QTabWidget>
#include <functional>

#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class TabStrip {
public:
    struct Tab {
        int Index;  // from 1
    };

    TabStrip(QWidget* parent, const QString& name, const QStringList& captions, TwipsRect place);

    Tab SelectedItem() const { return {widget_->currentIndex() + 1}; }
    // Refuses (returns false) a position that is no tab's.
    bool SelectItem(int index);
    int TabCount() const { return widget_->count(); }
    QString Caption(int index) const { return widget_->tabText(index - 1); }

    QTabWidget* Widget() const { return widget_.get(); }

    std::function<void()> Click;

private:
    OwnedWidget<QTabWidget> widget_;
};

}  // namespace tolvaner::ui::toolkit
