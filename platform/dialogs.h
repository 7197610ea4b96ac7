#pragma once
// The three modal dialogs the program talks to the user through. Texts are
// UTF-8; a line feed, or a carriage return and line feed, starts a new line.
// The window program shows them with Qt, tests answer them from a script, and
// the command-line tool prints them.

#include <string>
#include <string_view>

namespace tolvaner::platform {

inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The text, an OK button, the title "Tolvaner".
    virtual void ShowMessage(std::string_view text) = 0;
    // A failure's fixed message with the reason behind it (the system's text
    // and what the user can do). The window shows the message alone; the
    // command line adds the reason.
    virtual void ShowFailure(std::string_view message, std::string_view /*reason*/) {
        ShowMessage(message);
    }
    // Yes and No under the same title: kAnswerYes or kAnswerNo.
    virtual int AskYesNo(std::string_view text) = 0;
    // A field preset to defaultText: its text on OK, the empty text on Cancel.
    virtual std::string AskText(std::string_view prompt, std::string_view title,
                                std::string_view defaultText) = 0;
};

}  // namespace tolvaner::platform
