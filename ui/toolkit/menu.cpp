#include "ui/toolkit/menu.h"

#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

// A separator as tall as a Windows menu's (half an entry), its line drawn
// across the middle; Fusion makes it a two-pixel strip that the menu's own
// border hides when it comes first.
class WindowsSeparatorStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item != nullptr &&
            item->menuItemType == QStyleOptionMenuItem::Separator) {
            result.setHeight(std::max(result.height(), item->fontMetrics.height() * 2 / 3));
        }
        return result;
    }
};

}  // namespace

Menu::Menu(QMenuBar* bar, const QString& name, const QString& caption)
    : widget_(new QMenu(caption, bar)) {
    NameControl(widget_.get(), name, "Menu");
    // A separator is drawn wherever it stands, the first entry too, as in a
    // Windows menu; Qt would leave out a leading one.
    widget_->setSeparatorsCollapsible(false);
    auto* style = new WindowsSeparatorStyle;
    style->setParent(widget_.get());  // a widget does not own its style
    widget_->setStyle(style);
    // A menu opens as a window of its own, which does not take the font of
    // the window it belongs to; it is given it, as the dialogs are.
    widget_->setFont(bar->font());
    bar->addMenu(widget_.get());
}

MenuEntry::MenuEntry(Menu& menu, const QString& name, const QString& caption,
                     const MenuEntry* before)
    : action_(new QAction(menu.Widget())) {
    NameControl(action_.data(), name, "Menu");
    if (caption == QStringLiteral("-")) {
        action_->setSeparator(true);
    } else {
        action_->setText(caption);
    }
    menu.Widget()->insertAction(before != nullptr ? before->Action() : nullptr, action_.data());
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
