#pragma once
// Dialogs for tests: every dialog is recorded, and the questions are answered
// from a queue the test fills beforehand. A question with no answer of its
// kind queued next fails the test (ADD_FAILURE naming the text) and gets
// "No" or the empty text; answers still queued when the object dies fail the
// test too, so that a missing dialog is seen as well as an unexpected one.

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"

namespace tolvaner::support {

class ScriptedDialogs : public platform::Dialogs {
public:
    enum class Kind { Message, YesNo, Text };

    struct Record {
        Kind kind;
        std::string text;         // the message, question or prompt
        std::string title;        // AskText only
        std::string defaultText;  // AskText only

        bool operator==(const Record&) const = default;
    };

    ScriptedDialogs() = default;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
    ~ScriptedDialogs() override;

    // The answer of the next AskYesNo (platform::kAnswerYes or kAnswerNo).
    void QueueYesNo(int answer);
    // The answer of the next AskText; the empty text is a Cancel.
    void QueueText(std::string answer);

    void ShowMessage(std::string_view text) override;
    int AskYesNo(std::string_view text) override;
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override;

    // The texts of the messages (not the questions), in the order shown.
    std::vector<std::string> Messages() const;
    const std::vector<Record>& Records() const { return records_; }
    // Forgets the records; queued answers stay queued.
    void Clear() { records_.clear(); }

    // Called with each dialog as it is shown, before it is answered: what
    // the window shows while the user has the dialog in front.
    std::function<void(const Record&)> whileShown;

private:
    struct Answer {
        Kind kind;
        int yesNo = platform::kAnswerNo;
        std::string text;
    };

    std::vector<Record> records_;
    std::deque<Answer> answers_;
};

const char* KindName(ScriptedDialogs::Kind kind);
// So that a failed comparison of records shows them readably.
void PrintTo(const ScriptedDialogs::Record& record, std::ostream* out);

}  // namespace tolvaner::support
