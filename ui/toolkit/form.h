#pragma once
// The top-level window: a caption, a menu bar and a client area of a fixed
// size in twips, opened centred on the screen. Closed is raised when the user
// closes the window from its frame (title bar, system menu, Alt+F4); the
// window then closes. Dropped is raised with the machine's paths of the files
// and folders dropped on the window (from a file manager), in their order;
// a drop of anything else is refused while it is dragged.

#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/toolkit/owned_widget.h"

namespace tolvaner::ui::toolkit {

class Form {
public:
    // font: the window's font, which its controls take.
    Form(const QString& name, const QString& caption, int clientWidthTwips, int clientHeightTwips,
         const QFont& font);

    QString Caption() const { return widget_->windowTitle(); }
    // The parent of the window's controls; places count from its top-left.
    QWidget* Client() const { return widget_->centralWidget(); }
    QMenuBar* MenuBar() const { return widget_->menuBar(); }

    // Shows the window centred on the screen it opens on.
    void Show();

    QMainWindow* Widget() const { return widget_.get(); }

    std::function<void()> Closed;
    std::function<void(const QStringList& paths)> Dropped;

private:
    class Window;
    OwnedWidget<QMainWindow> widget_;
};

}  // namespace tolvaner::ui::toolkit
