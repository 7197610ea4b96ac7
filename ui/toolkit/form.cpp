#include "ui/toolkit/form.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include "ui/toolkit/control_setup.h"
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
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!LocalPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        const QStringList paths = LocalPaths(event->mimeData());
        if (paths.isEmpty()) return;
        event->acceptProposedAction();
        if (form_.Dropped) form_.Dropped(paths);
    }

private:
    // The dropped local files and folders; none when anything else came along.
    static QStringList LocalPaths(const QMimeData* data) {
        QStringList paths;
        if (data == nullptr || !data->hasUrls()) return paths;
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile()) return {};
            paths.append(url.toLocalFile());
        }
        return paths;
    }

    Form& form_;
};

Form::Form(const QString& name, const QString& caption, int clientWidthTwips, int clientHeightTwips,
           const QFont& font)
    : widget_(new Window(*this)) {
    NameControl(widget_.get(), name, "Form");
    widget_->setFont(font);
    widget_->setWindowTitle(caption);
    widget_->setAcceptDrops(true);
    auto* client = new QWidget(widget_.get());
    client->setFixedSize(TwipsToPixels(clientWidthTwips), TwipsToPixels(clientHeightTwips));
    widget_->setCentralWidget(client);
    widget_->menuBar();  // made here, so that it is part of the fixed size below
    // Nothing in the window follows a change of size, so it has none.
    widget_->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Form::Show() {
    widget_->adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    auto centre = [this, screen](QSize size) {
        if (screen == nullptr) return;
        widget_->move(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry())
                .topLeft());
    };
    centre(widget_->size());
    widget_->show();
    // The frame's size is known once the window is shown.
    centre(widget_->frameGeometry().size());
}

}  // namespace tolvaner::ui::toolkit
