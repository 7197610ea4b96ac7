#pragma once
// Menus of the window's menu bar. In a caption "&" marks the access key; an
// entry whose caption is "-" is a separator line, which cannot be chosen.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <functional>

#include "ui/toolkit/owned_widget.h"

namespace tolvaner::ui::toolkit {

class Menu {
public:
    Menu(QMenuBar* bar, const QString& name, const QString& caption);

    QString Caption() const { return widget_->title(); }
    QMenu* Widget() const { return widget_.get(); }

private:
    OwnedWidget<QMenu> widget_;
};

class MenuEntry {
public:
    // Appended to the menu, or put in front of `before`.
    MenuEntry(Menu& menu, const QString& name, const QString& caption,
              const MenuEntry* before = nullptr);
    ~MenuEntry();
    MenuEntry(const MenuEntry&) = delete;
    MenuEntry& operator=(const MenuEntry&) = delete;

    QString Caption() const;
    bool IsSeparator() const { return action_->isSeparator(); }
    QAction* Action() const { return action_; }

    std::function<void()> Click;

private:
    QPointer<QAction> action_;  // owned here; the menu only shows it
    QObject receiver_;
};

}  // namespace tolvaner::ui::toolkit
