#include "ui/toolkit/menu.h"

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {

Menu::Menu(QMenuBar* bar, const QString& name, const QString& caption)
    : widget_(new QMenu(caption, bar)) {
    NameControl(widget_.get(), name, "Menu");
    // A separator is drawn wherever it stands, the first entry too, as in a
    // Windows menu; Qt would leave out a leading one.
    widget_->setSeparatorsCollapsible(false);
    bar->addMenu(widget_.get());
}

MenuEntry::MenuEntry(Menu& menu, const QString& name, const QString& caption)
    : action_(new QAction(menu.Widget())) {
    NameControl(action_.data(), name, "Menu");
    if (caption == QStringLiteral("-")) {
        action_->setSeparator(true);
    } else {
        action_->setText(caption);
    }
    menu.Widget()->addAction(action_.data());
    QObject::connect(action_.data(), &QAction::triggered, &receiver_, [this] {
        if (Click) Click();
    });
}

MenuEntry::~MenuEntry() {
    QObject::disconnect(action_.data(), nullptr, &receiver_, nullptr);
    delete action_.data();
}

QString MenuEntry::Caption() const {
    return action_->isSeparator() ? QStringLiteral("-") : action_->text();
}

}  // namespace tolvaner::ui::toolkit
