#include "cli/console_dialogs.h"

#include "cli/console.h"

namespace tolvaner::cli {

namespace {

// A message may hold line breaks; on the command line it stays one line.
std::string OneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

bool IsYes(std::string_view answer) {
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

}  // namespace

void ConsoleDialogs::BeginFile(std::string label, std::string destination) {
    label_ = std::move(label);
    destination_ = std::move(destination);
}

void ConsoleDialogs::ShowMessage(std::string_view text) {
    WriteError(label_ + ": " + OneLine(text) + "\n");
}

void ConsoleDialogs::ShowFailure(std::string_view message, std::string_view reason) {
    WriteError(label_ + ": " + OneLine(message) + ": " + OneLine(reason) + "\n");
}

int ConsoleDialogs::AskYesNo(std::string_view text) {
    if (yes_) return platform::kAnswerYes;
    if (!terminal_) {
        WriteError(destination_ + ": exists, not replaced (--yes replaces it)\n");
        return platform::kAnswerNo;
    }
    terminal_->Write(destination_ + ": " + OneLine(text) + " (y/N) ");
    const auto answer = terminal_->ReadLine();
    if (!answer) terminal_->Write("\n");  // the input ended: the question's line is closed
    if (answer && IsYes(*answer)) return platform::kAnswerYes;
    // What the log keeps of a No given on the terminal.
    WriteError(destination_ + ": not replaced\n");
    return platform::kAnswerNo;
}

std::string ConsoleDialogs::AskText(std::string_view, std::string_view, std::string_view) {
    return nameAnswer_;
}

}  // namespace tolvaner::cli
