#include "ui/toolkit/qt_dialogs.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "ui/toolkit/text.h"

namespace tolvaner::ui::toolkit {
namespace {

// Qt starts a new line at a line feed; a carriage return before it would
// show as a blank.
QString DialogText(std::string_view text) {
    QString result = ToQString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

// A dialog is a window of its own and does not take the font of the window
// it opens over; it is given it, so that the dialogs draw their texts as the
// window does (a path's separator in the same glyph: "¥" in a Japanese face).
void TakeWindowFont(QWidget& dialog, const QWidget* window) {
    if (window != nullptr) dialog.setFont(window->font());
}

void PrepareBox(QMessageBox& box, const QWidget* window, std::string_view text) {
    TakeWindowFont(box, window);
    box.setWindowTitle(QString::fromLatin1(kDialogTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(DialogText(text));
    box.setWindowModality(Qt::ApplicationModal);
}

// The field as wide as the offered text and a few characters more, so that
// a long path shows whole (up to the screen's width); Qt's default holds some
// 30 characters.
void WidenForText(QInputDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>();
    if (field == nullptr) return;
    const QFontMetrics metrics(dialog.font());
    const int textWidth = metrics.horizontalAdvance(dialog.textValue() + QStringLiteral("xxxx"));
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QMargins margins = field->textMargins();
    int width = field->style()
                    ->sizeFromContents(QStyle::CT_LineEdit, &option,
                                       QSize(textWidth + margins.left() + margins.right(),
                                             field->sizeHint().height()),
                                       field)
                    .width();
    if (const QScreen* screen = dialog.screen()) {
        // The dialog's own margins beside the field.
        constexpr int kDialogMargins = 40;
        width = std::min(width, screen->availableGeometry().width() - kDialogMargins);
    }
    field->setMinimumWidth(std::max(width, field->sizeHint().width()));
}

}  // namespace

void QtDialogs::ShowMessage(std::string_view text) {
    QMessageBox box(parent_.data());
    PrepareBox(box, parent_.data(), text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

int QtDialogs::AskYesNo(std::string_view text) {
    QMessageBox box(parent_.data());
    PrepareBox(box, parent_.data(), text);
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? platform::kAnswerYes : platform::kAnswerNo;
}

std::string QtDialogs::AskText(std::string_view prompt, std::string_view title,
                               std::string_view defaultText) {
    QInputDialog dialog(parent_.data());
    TakeWindowFont(dialog, parent_.data());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQString(title));
    dialog.setLabelText(DialogText(prompt));
    dialog.setTextValue(ToQString(defaultText));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    dialog.setWindowModality(Qt::ApplicationModal);
    WidenForText(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    // The offer taken as it stands keeps its bytes: a file name that is not
    // UTF-8 shows a replacement character, which is not the file's name.
    if (dialog.textValue() == ToQString(defaultText)) return std::string(defaultText);
    return ToUtf8(dialog.textValue());
}

}  // namespace tolvaner::ui::toolkit
