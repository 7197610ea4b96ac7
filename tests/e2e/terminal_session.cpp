/*
 * Runs the batch program as a child process on a terminal and answers its questions while its
 * output is being collected. The callback handed to ReadToEnd compares the questions seen in the
 * error text with the number already answered, and types whatever is due. The exit status is
 * collected after that reading has ended.
 */
#include "tests/e2e/terminal_session.h"

#include <gtest/gtest.h>

#include "tests/support/child_process.h"

namespace tolvaner::e2e {

namespace {

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" is
// found once in "aaa". `part` must not be empty, or the search would never advance.
std::size_t CountOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

}  // namespace

cli::test::ProgramResult RunOnTerminal(const std::vector<std::string>& arguments,
                                       const std::filesystem::path& workingDirectory,
                                       std::string_view question,
                                       std::vector<TerminalAnswer> answers,
                                       std::string_view fallback) {
    cli::test::ProgramResult result;
    support::ChildProcess child(support::ChildProcess::Input::kTerminal);
    if (!child.ready() || !child.Start(TOLVANER_BATCH_PROGRAM, arguments, workingDirectory)) {
        return result;
    }

    // The program asks, then blocks on the terminal: each question seen on
    // its error output is answered once, in turn.
    std::size_t answered = 0;
    child.ReadToEnd(result.out, result.err, [&] {
        // The whole text is counted again each time, so a question that arrives in pieces counts
        // once it is complete. With three seen and one answered, two answers are typed here.
        while (CountOf(result.err, question) > answered) {
            std::string typed(fallback);
            if (answered < answers.size()) {
                if (answers[answered].before) answers[answered].before();
                typed = answers[answered].typed;
            } else {
                ADD_FAILURE() << "question " << answered + 1 << " was not expected:\n"
                              << result.err;
            }
            ++answered;
            child.Type(typed);
        }
    });
    result.status = child.Wait();
    // Also catches answers left over, as when two were prepared and one question came.
    EXPECT_EQ(answered, answers.size()) << "questions answered of those prepared:\n" << result.err;
    return result;
}

}  // namespace tolvaner::e2e
