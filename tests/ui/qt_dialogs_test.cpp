// The Qt dialogs as the user sees them: title, text, button captions and
// answers. Each dialog is opened for real and answered from a single-shot
// timer that runs inside its event loop.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ui/toolkit/qt_dialogs.h"

namespace tolvaner::ui::testing {
namespace {

// Drives each dialog through a blocking call and checks what it showed afterwards. A test arms
// WhenShown first, then calls the dialog method; the timer fills a Seen and runs the answer, which
// must close the dialog so that the call can return. Expectations on the Seen come after that
// return. It is shared by reference, so it has to outlive the dialog call.
struct Seen {
    QString title;
    QString text;
    QStringList buttons;
    QString field;
};

// Sorted by code point, so expected lists follow that order and not the layout on screen:
// "いいえ(&N)" comes before "はい(&Y)" because い is U+3044 and は is U+306F.
QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->isVisible()) texts.append(b->text());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The match is exact and includes the mnemonic: "はい(&Y)" finds the button, "はい" gives nullptr.
QAbstractButton* ButtonNamed(QWidget* dialog, const QString& text) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

// Once the dialog is up: notes what it shows, then `answer` closes it.
void WhenShown(Seen& seen, std::function<void(QWidget*)> answer) {
    // A zero timer fires only once an event loop runs, which here is the dialog's own. `answer` is
    // copied because WhenShown has returned by then.
    QTimer::singleShot(0, [&seen, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog is open";
            return;
        }
        seen.title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) seen.text = box->text();
        if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            seen.text = input->labelText();
            seen.field = input->textValue();
        }
        // Everything is noted before the answer runs, since the answer may edit the field or close
        // the dialog.
        seen.buttons = ButtonTexts(dialog);
        answer(dialog);
        // A dialog the answer could not close would hang the test.
        QTimer::singleShot(0, [dialog = QPointer<QWidget>(dialog)] {
            // The QPointer turns null if the dialog was destroyed before this second timer fires,
            // so a finished dialog is never touched.
            if (dialog && QApplication::activeModalWidget() == dialog) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->close();
            }
        });
    });
}

void Press(QWidget* dialog, const char* utf8) {
    QAbstractButton* button = ButtonNamed(dialog, QString::fromUtf8(utf8));
    // A failed assertion leaves only this function; the dialog stays open until the second timer
    // in WhenShown closes it.
    ASSERT_NE(button, nullptr) << utf8;
    button->click();
}

TEST(QtDialogs, ShowMessageHasTheTitleALineBreakAndOk) {
    toolkit::QtDialogs dialogs;
    Seen seen;
    WhenShown(seen, [](QWidget* d) { Press(d, "OK"); });
    dialogs.ShowMessage("ﾌｫﾙﾀﾞｰが開いていると消去できません\n閉じた状態で選択して下さい");
    EXPECT_EQ(seen.title, QStringLiteral("Tolvaner"));
    EXPECT_EQ(seen.text,
              QStringLiteral("ﾌｫﾙﾀﾞｰが開いていると消去できません\n閉じた状態で選択して下さい"));
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
}

TEST(QtDialogs, AskYesNoAnswersSixAndSeven) {
    toolkit::QtDialogs dialogs;
    struct Case {
        const char* press;
        int answer;
    };
    for (const Case& c : {Case{"はい(&Y)", 6}, Case{"いいえ(&N)", 7}}) {
        SCOPED_TRACE(c.press);
        Seen seen;
        WhenShown(seen, [&c](QWidget* d) { Press(d, c.press); });
        // The CR LF pairs passed in are expected as single "\n" in the label, while the backslash
        // in C:\a stays as it is.
        EXPECT_EQ(
            dialogs.AskYesNo("ﾃﾞｨﾚｸﾄﾘｰを消去します。\r\nC:\\a\r\n内部のﾌｧｲﾙも全て消去されます。"),
            c.answer);
        EXPECT_EQ(seen.title, QStringLiteral("Tolvaner"));
        EXPECT_EQ(seen.text,
                  QStringLiteral("ﾃﾞｨﾚｸﾄﾘｰを消去します。\nC:\\a\n内部のﾌｧｲﾙも全て消去されます。"));
        EXPECT_EQ(seen.buttons,
                  (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
    }
}

TEST(QtDialogs, AskYesNoClosedIsNo) {
    toolkit::QtDialogs dialogs;
    Seen seen;
    WhenShown(seen, [](QWidget* d) { d->close(); });
    // Closing without pressing a button must give the same 7 as いいえ.
    EXPECT_EQ(dialogs.AskYesNo("?"), 7);
}

TEST(QtDialogs, AskTextGivesTheFieldOnOkAndNothingOnCancel) {
    toolkit::QtDialogs dialogs;
    {
        Seen seen;
        WhenShown(seen, [](QWidget* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            ASSERT_NE(input, nullptr);
            input->findChild<QLineEdit*>()->setText(QStringLiteral("D:\\出力\\新.dxf"));
            Press(d, "OK");
        });
        EXPECT_EQ(dialogs.AskText("ﾌｧｲﾙ名を入力してください", "New File Name", "D:\\out\\a.dxf"),
                  "D:\\出力\\新.dxf");
        EXPECT_EQ(seen.title, QStringLiteral("New File Name"));
        EXPECT_EQ(seen.text, QStringLiteral("ﾌｧｲﾙ名を入力してください"));
        // Still the offered path, not the D:\出力 one typed by the answer.
        EXPECT_EQ(seen.field, QStringLiteral("D:\\out\\a.dxf"));
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    }
    {
        Seen seen;
        WhenShown(seen, [](QWidget* d) { Press(d, "キャンセル"); });
        // Cancel gives an empty string, not the offered path.
        EXPECT_EQ(dialogs.AskText("prompt", "title", "D:\\out\\a.dxf"), "");
    }
}

// An offered name that is not UTF-8 shows the replacement character; taken
// as offered it is still the file's name, byte for byte.
TEST(QtDialogs, AskTextGivesAnOfferTakenUnchangedByteForByte) {
    toolkit::QtDialogs dialogs;
    Seen seen;
    WhenShown(seen, [](QWidget* d) { Press(d, "OK"); });
    // A lone E9 byte before "." is not valid UTF-8. The field holds U+FFFD in its place, so
    // converting the field's text back could not restore the byte.
    EXPECT_EQ(dialogs.AskText("prompt", "title", "D:\\out\\caf\xE9.dxf"), "D:\\out\\caf\xE9.dxf");
    EXPECT_EQ(seen.field, QStringLiteral("D:\\out\\caf\uFFFD.dxf"));
}

}  // namespace
}  // namespace tolvaner::ui::testing
