/*
 * Plays the user's part in tests that open dialogs. Each call is appended to one record list, then
 * passed to the test's hook, and a question is then answered from the front of a single queue
 * shared by both kinds of question. The queue is strictly ordered, so an answer is used up only
 * when its kind fits the question being asked. Mismatches, at a question or at destruction, become
 * non-fatal gtest failures, so the calling code runs on with a refusing answer.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <utility>

namespace tolvaner::support {

const char* KindName(ScriptedDialogs::Kind kind) {
    switch (kind) {
        case ScriptedDialogs::Kind::Message:
            return "ShowMessage";
        case ScriptedDialogs::Kind::YesNo:
            return "AskYesNo";
        case ScriptedDialogs::Kind::Text:
            return "AskText";
    }
    return "?";
}

void PrintTo(const ScriptedDialogs::Record& record, std::ostream* out) {
    *out << KindName(record.kind) << "(\"" << record.text << "\"";
    if (record.kind == ScriptedDialogs::Kind::Text) {
        *out << ", \"" << record.title << "\", \"" << record.defaultText << "\"";
    }
    *out << ")";
}

ScriptedDialogs::~ScriptedDialogs() {
    // Each leftover answer gives a failure of its own.
    for (const Answer& answer : answers_) {
        ADD_FAILURE() << "an answer for " << KindName(answer.kind) << " was queued but no "
                      << KindName(answer.kind) << " came";
    }
}

void ScriptedDialogs::QueueYesNo(int answer) { answers_.push_back({Kind::YesNo, answer, {}}); }

void ScriptedDialogs::QueueText(std::string answer) {
    answers_.push_back({Kind::Text, platform::kAnswerNo, std::move(answer)});
}

void ScriptedDialogs::ShowMessage(std::string_view text) {
    records_.push_back({Kind::Message, std::string(text), {}, {}});
    // The record is already in place, so the hook finds this dialog in Records(). The reference it
    // gets points into the vector and holds only until records are added or cleared.
    if (whileShown) whileShown(records_.back());
}

int ScriptedDialogs::AskYesNo(std::string_view text) {
    records_.push_back({Kind::YesNo, std::string(text), {}, {}});
    if (whileShown) whileShown(records_.back());
    // The hook has already run, so it can still queue the answer to the question it is being
    // shown.
    if (answers_.empty() || answers_.front().kind != Kind::YesNo) {
        ADD_FAILURE() << "unexpected AskYesNo \"" << text << "\""
                      << (answers_.empty() ? " (no answer queued)"
                                           : std::string(" (next answer is for ") +
                                                 KindName(answers_.front().kind) + ")");
        // The answer of the other kind is not popped and waits for its own question.
        return platform::kAnswerNo;
    }
    const int answer = answers_.front().yesNo;
    answers_.pop_front();
    return answer;
}

std::string ScriptedDialogs::AskText(std::string_view prompt, std::string_view title,
                                     std::string_view defaultText) {
    records_.push_back(
        {Kind::Text, std::string(prompt), std::string(title), std::string(defaultText)});
    if (whileShown) whileShown(records_.back());
    if (answers_.empty() || answers_.front().kind != Kind::Text) {
        ADD_FAILURE() << "unexpected AskText \"" << prompt << "\""
                      << (answers_.empty() ? " (no answer queued)"
                                           : std::string(" (next answer is for ") +
                                                 KindName(answers_.front().kind) + ")");
        return {};
    }
    // Moved out first, because pop_front destroys the element.
    std::string answer = std::move(answers_.front().text);
    answers_.pop_front();
    return answer;
}

std::vector<std::string> ScriptedDialogs::Messages() const {
    std::vector<std::string> texts;
    for (const Record& record : records_) {
        if (record.kind == Kind::Message) texts.push_back(record.text);
    }
    return texts;
}

}  // namespace tolvaner::support
