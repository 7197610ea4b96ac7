#pragma once
// Text box, single-line or multi-line (no wrapping, with a horizontal scroll
// bar and no vertical one). Setting a new Text from code raises Change before the setter
// returns, as the user's typing does. KeyPress gets each typed character's
// code (13 for Enter); the key then reaches the field as usual.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <memory>

#include "ui/toolkit/key_press.h"
#include "ui/toolkit/owned_widget.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

enum class TextBoxStyle { SingleLine, MultiLine };

class TextBox {
public:
    TextBox(QWidget* parent, const QString& name, TwipsRect place,
            TextBoxStyle style = TextBoxStyle::SingleLine);

    QString Text() const;
    void SetText(const QString& text);

    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

    // The QLineEdit or the QPlainTextEdit.
    QWidget* Widget() const { return widget_.get(); }

    std::function<void()> Change;
    std::function<void(int)> KeyPress;

private:
    OwnedWidget<QWidget> widget_;
    QLineEdit* line_ = nullptr;        // single-line style
    QPlainTextEdit* plain_ = nullptr;  // multi-line style
    std::unique_ptr<KeyPressWatcher> keys_;
};

}  // namespace tolvaner::ui::toolkit
