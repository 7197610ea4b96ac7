#include "ui/toolkit/text_box.h"

#include <QSignalBlocker>

#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

QWidget* MakeField(QWidget* parent, TextBoxStyle style) {
    if (style == TextBoxStyle::SingleLine) return new QLineEdit(parent);
    auto* plain = new QPlainTextEdit(parent);
    plain->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A horizontal scroll bar only, as the classic multi-line box with
    // ScrollBars = 1 has: a long path scrolls sideways, and the box's one
    // line of text has no vertical bar beside it.
    plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain->setTabChangesFocus(true);
    plain->viewport()->setAcceptDrops(false);
    return plain;
}

}  // namespace

TextBox::TextBox(QWidget* parent, const QString& name, TwipsRect place, TextBoxStyle style)
    : widget_(MakeField(parent, style)), keys_(std::make_unique<KeyPressWatcher>([this](int code) {
          if (KeyPress) KeyPress(code);
      })) {
    SetUpControl(widget_.get(), name, "TextBox", place);
    // Drawings dropped on a field are dropped on the window, not typed in.
    widget_->setAcceptDrops(false);
    widget_->installEventFilter(keys_.get());
    auto changed = [this] {
        if (Change) Change();
    };
    if (style == TextBoxStyle::SingleLine) {
        line_ = static_cast<QLineEdit*>(widget_.get());
        QObject::connect(line_, &QLineEdit::textEdited, widget_.Receiver(), changed);
    } else {
        plain_ = static_cast<QPlainTextEdit*>(widget_.get());
        QObject::connect(plain_, &QPlainTextEdit::textChanged, widget_.Receiver(), changed);
    }
}

QString TextBox::Text() const { return line_ != nullptr ? line_->text() : plain_->toPlainText(); }

void TextBox::SetText(const QString& text) {
    if (text == Text()) return;
    {
        const QSignalBlocker blocker(widget_.get());
        if (line_ != nullptr) {
            line_->setText(text);
        } else {
            plain_->setPlainText(text);
        }
    }
    if (Change) Change();
}

}  // namespace tolvaner::ui::toolkit
