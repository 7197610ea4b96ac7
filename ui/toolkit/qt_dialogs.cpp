#include "ui/toolkit/qt_dialogs.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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

void PrepareBox(QMessageBox& box, std::string_view text) {
    box.setWindowTitle(QString::fromLatin1(kDialogTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(DialogText(text));
    box.setWindowModality(Qt::ApplicationModal);
}

}  // namespace

void QtDialogs::ShowMessage(std::string_view text) {
    QMessageBox box(parent_.data());
    PrepareBox(box, text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

int QtDialogs::AskYesNo(std::string_view text) {
    QMessageBox box(parent_.data());
    PrepareBox(box, text);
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
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQString(title));
    dialog.setLabelText(DialogText(prompt));
    dialog.setTextValue(ToQString(defaultText));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return {};
    return ToUtf8(dialog.textValue());
}

}  // namespace tolvaner::ui::toolkit
