// The scripted dialogs are what every window and batch test leans on: an
// unexpected or missing dialog must fail the test that meets it.

#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>

namespace tolvaner::support {
namespace {

using Kind = ScriptedDialogs::Kind;

TEST(ScriptedDialogs, RecordsEveryDialogAndAnswersInOrder) {
    ScriptedDialogs dialogs;
    // The two kinds are queued in the order in which they will be asked; the messages in between
    // use up no answer.
    dialogs.QueueYesNo(platform::kAnswerYes);
    dialogs.QueueText("C:\\out\\a.dxf");
    dialogs.QueueYesNo(platform::kAnswerNo);

    dialogs.ShowMessage("first");
    EXPECT_EQ(dialogs.AskYesNo("overwrite?"), platform::kAnswerYes);
    EXPECT_EQ(dialogs.AskText("name", "Tolvaner", "C:\\a.dxf"), "C:\\out\\a.dxf");
    dialogs.ShowMessage("second");
    EXPECT_EQ(dialogs.AskYesNo("again?"), platform::kAnswerNo);

    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"first", "second"}));
    const std::vector<ScriptedDialogs::Record> expected = {
        {Kind::Message, "first", "", ""},
        {Kind::YesNo, "overwrite?", "", ""},
        {Kind::Text, "name", "Tolvaner", "C:\\a.dxf"},
        {Kind::Message, "second", "", ""},
        {Kind::YesNo, "again?", "", ""},
    };
    EXPECT_EQ(dialogs.Records(), expected);

    dialogs.Clear();
    EXPECT_TRUE(dialogs.Records().empty());
}

TEST(ScriptedDialogs, UnexpectedQuestionFailsAndAnswersNo) {
    ScriptedDialogs dialogs;
    int answer = 0;
    // The macro catches the failure instead of letting it fail this test, and demands exactly one
    // whose text contains the given words.
    EXPECT_NONFATAL_FAILURE(answer = dialogs.AskYesNo("delete it?"), "delete it?");
    EXPECT_EQ(answer, platform::kAnswerNo);

    // Starts as something other than the empty text, so that the check below proves the call
    // returned an answer.
    std::string text = "untouched";
    EXPECT_NONFATAL_FAILURE(text = dialogs.AskText("which name?", "t", "d"), "which name?");
    EXPECT_EQ(text, "");
    // Questions without an answer are recorded too.
    EXPECT_EQ(dialogs.Records().size(), 2u);
}

TEST(ScriptedDialogs, AnswerOfTheWrongKindFailsAndStaysQueued) {
    ScriptedDialogs dialogs;
    dialogs.QueueText("name");
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = dialogs.AskYesNo("sure?"), "next answer is for AskText");
    EXPECT_EQ(answer, platform::kAnswerNo);
    // The refused AskYesNo left "name" at the front. Taking it here also empties the queue, so the
    // destructor adds no failure.
    EXPECT_EQ(dialogs.AskText("which name?", "t", ""), "name");
}

TEST(ScriptedDialogs, UnusedAnswersFailAtTheEnd) {
    // The inner block ends the object's life inside the macro's statement, so the destructor's
    // failure is raised where the macro can catch it.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.QueueYesNo(platform::kAnswerYes);
        },
        "no AskYesNo came");
}

}  // namespace
}  // namespace tolvaner::support
