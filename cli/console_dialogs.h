#pragma once
// The program's dialogs on a command line. A message becomes one line on
// standard error, prefixed by the path of the file in hand ("a.dxf:
// 読み込みｴﾗｰ"), with the reason after a failure's message. The overwrite question is asked on the
// terminal (y/N), even when standard output and error go to a file, answered Yes with --yes, and
// answered No without a terminal, so that a script never waits. The name question of mode 4 is
// answered with the path of --output. Nothing here fails.

#include <optional>
#include <string>
#include <string_view>

#include "cli/terminal.h"
#include "platform/dialogs.h"

namespace tolvaner::cli {

class ConsoleDialogs final : public platform::Dialogs {
public:
    // With --yes every overwrite question is answered Yes; otherwise it is
    // asked on `terminal`, and answered No when there is none.
    ConsoleDialogs(bool yes, std::optional<Terminal> terminal)
        : yes_(yes), terminal_(std::move(terminal)) {}

    // The file that the next messages are about, as the user typed it, and
    // the destination that an overwrite question is about, as a native path.
    void BeginFile(std::string label, std::string destination);
    // The answer of every name question.
    void SetNameAnswer(std::string path) { nameAnswer_ = std::move(path); }

    void ShowMessage(std::string_view text) override;
    // "FILE: message: reason", on one line.
    void ShowFailure(std::string_view message, std::string_view reason) override;
    int AskYesNo(std::string_view text) override;
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override;

private:
    bool yes_;
    std::optional<Terminal> terminal_;
    std::string label_;
    std::string destination_;
    std::string nameAnswer_;
};

}  // namespace tolvaner::cli
