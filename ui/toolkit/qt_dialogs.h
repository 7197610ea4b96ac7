#pragma once
// The program's three modal dialogs, shown with Qt. The buttons read as on a
// Japanese Windows system, whatever the machine's language: "OK",
// "キャンセル", "はい(&Y)", "いいえ(&N)". A line feed, or a carriage return and
// line feed, starts a new line.

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace tolvaner::ui::toolkit {

inline constexpr char kDialogTitle[] = "Tolvaner";

class QtDialogs : public platform::Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    // The window the dialogs open over (and are modal to).
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(std::string_view text) override;
    // No answer but Yes (closing the box, Escape) counts as No.
    int AskYesNo(std::string_view text) override;
    // The default taken unchanged comes back byte for byte, also where it
    // is not UTF-8.
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace tolvaner::ui::toolkit
