/*
 * Answers the program's dialogs from a queue of expected steps and saves pictures on the way.
 * ShowMessage, AskYesNo and AskText each take the front step, queue its answer with WhenUp and
 * then open the real Qt dialog, whose event loop runs that answer. Problems are printed to stderr
 * and recorded in failed_, which is never reset. SetWindow has to come before any window picture,
 * since Save fails on a null widget.
 */
#include "pictures/picture_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace tolvaner::ui::tools {
namespace {

const char* KindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::Message:
            return "message";
        case DialogKind::YesNo:
            return "question";
        case DialogKind::Text:
            return "name question";
    }
    return "dialog";
}

// The button of the message box that plays `role` (the program's boxes have
// one button per role).
QAbstractButton* ButtonOf(QMessageBox& box, QMessageBox::ButtonRole role) {
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == role) return button;
    }
    return nullptr;
}

}  // namespace

void PictureDialogs::SetWindow(QWidget* window) {
    window_ = window;
    qt_.SetParent(window);
}

bool PictureDialogs::PictureWindow(const QString& name) {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    // Runs the pending events so that the window is repainted without the focus before it is
    // grabbed.
    QApplication::processEvents();
    return Save(window_, name);
}

bool PictureDialogs::Save(QWidget* widget, const QString& name) {
    const QString file = outDir_ + QLatin1Char('/') + name;
    if (widget == nullptr || !widget->grab().save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
        failed_ = true;
        return false;
    }
    written_.append(file);
    return true;
}

bool PictureDialogs::TakeStep(DialogKind kind, std::string_view text, DialogStep& step) {
    // On a mismatch the step stays at the front, so a later dialog of its kind can still take it.
    if (script_.empty() || script_.front().kind != kind) {
        std::fprintf(stderr, "unexpected %s: %.*s\n", KindName(kind), static_cast<int>(text.size()),
                     text.data());
        failed_ = true;
        return false;
    }
    step = std::move(script_.front());
    script_.pop_front();
    // This runs pending events, so it must come before WhenUp queues its timer; otherwise the
    // answer would fire with no dialog open.
    if (!step.windowPicture.isEmpty()) PictureWindow(step.windowPicture);
    return true;
}

void PictureDialogs::WhenUp(const DialogStep& step) {
    // Queued before the dialog opens, because the opening call blocks until it is answered. The
    // step is copied, since the timer may fire after the caller has returned if no dialog came up.
    QTimer::singleShot(0, [this, step] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            std::fprintf(stderr, "the %s did not open\n", KindName(step.kind));
            failed_ = true;
            return;
        }
        // The picture comes first, as the answer closes the dialog.
        if (!step.dialogPicture.isEmpty()) Save(dialog, step.dialogPicture);
        if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            if (step.accept) {
                input->accept();
            } else {
                input->reject();
            }
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QAbstractButton* button = nullptr;
        if (box != nullptr) {
            const QMessageBox::ButtonRole role =
                step.kind == DialogKind::Message     ? QMessageBox::AcceptRole
                : step.yesNo == platform::kAnswerYes ? QMessageBox::YesRole
                                                     : QMessageBox::NoRole;
            button = ButtonOf(*box, role);
        }
        if (button == nullptr) {
            std::fprintf(stderr, "the %s has no button to answer with\n", KindName(step.kind));
            failed_ = true;
            // Without an answer the modal loop would keep waiting, so the dialog is closed and the
            // run goes on as failed.
            dialog->close();
            return;
        }
        button->click();
    });
}

void PictureDialogs::ShowMessage(std::string_view text) {
    DialogStep step;
    if (!TakeStep(DialogKind::Message, text, step)) return;
    WhenUp(step);
    qt_.ShowMessage(text);
}

int PictureDialogs::AskYesNo(std::string_view text) {
    DialogStep step;
    if (!TakeStep(DialogKind::YesNo, text, step)) return platform::kAnswerNo;
    WhenUp(step);
    // The result is read from the real dialog after the scripted click, not taken from the step.
    return qt_.AskYesNo(text);
}

std::string PictureDialogs::AskText(std::string_view prompt, std::string_view title,
                                    std::string_view defaultText) {
    DialogStep step;
    if (!TakeStep(DialogKind::Text, prompt, step)) return {};
    WhenUp(step);
    return qt_.AskText(prompt, title, defaultText);
}

}  // namespace tolvaner::ui::tools
