#include "ui/toolkit/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>

#include "ui/toolkit/control_name.h"
#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

class Form::Window : public QMainWindow {
public:
    explicit Window(Form& form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (form_.Closed) form_.Closed();
    }

private:
    Form& form_;
};

Form::Form(const QString& name, const QString& caption, int clientWidthTwips, int clientHeightTwips,
           const QFont& font)
    : widget_(new Window(*this)) {
    NameControl(widget_.get(), name, "Form");
    widget_->setFont(font);
    widget_->setWindowTitle(caption);
    auto* client = new QWidget(widget_.get());
    client->setFixedSize(TwipsToPixels(clientWidthTwips), TwipsToPixels(clientHeightTwips));
    widget_->setCentralWidget(client);
    widget_->menuBar();  // made here, so that it is part of the fixed size below
    // Nothing in the window follows a change of size, so it has none.
    widget_->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Form::Show() {
    widget_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        widget_->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, widget_->size(),
                                          screen->availableGeometry())
                          .topLeft());
    }
    widget_->show();
}

}  // namespace tolvaner::ui::toolkit
