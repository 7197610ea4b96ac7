/*
 * Starts a program with its output on pipes, reads until both close, and returns the text with the
 * exit status. RunProgram supplies input before the start, while RunAnswering supplies it from a
 * callback that runs between reads. Both read to the end before they wait, since a child blocked
 * on a full pipe would never exit.
 */
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include "tests/support/child_process.h"

namespace tolvaner::support {
namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Matches do not overlap: "aa" is found twice in "aaaa". The part must not be empty, or the search
// would never move on.
std::size_t CountOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// EXPECT marks the test as failed but does not stop it, so the caller still gets the result.
ProgramResult Checked(ProgramResult result) {
    EXPECT_FALSE(Contains(result.err, "Sanitizer") || Contains(result.err, "runtime error:"))
        << result.err;
    return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const RunSetup& setup) {
    ProgramResult result;
    ChildProcess child(setup.terminalInput ? ChildProcess::Input::kTerminal
                                           : ChildProcess::Input::kNull);
    if (!child.ready()) return result;
    // Typed ahead: the terminal keeps the line until the program reads it.
    if (setup.terminalInput && !child.Type(*setup.terminalInput)) return result;
    if (!child.Start(program, arguments, setup.workingDirectory)) return result;
    child.ReadToEnd(result.out, result.err);
    result.terminal = child.terminal();
    result.status = child.Wait();
    return Checked(std::move(result));
}

ProgramResult RunAnswering(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingDirectory, std::string_view question,
                           std::vector<TerminalAnswer> answers, std::string_view fallback) {
    ProgramResult result;
    ChildProcess child(ChildProcess::Input::kTerminal);
    if (!child.ready() || !child.Start(program, arguments, workingDirectory)) return result;

    // The program asks, then blocks on the terminal: each question seen on
    // it is answered once, in turn.
    std::size_t answered = 0;
    child.ReadToEnd(result.out, result.err, [&] {
        // Counting over the whole terminal text finds a question split between two reads, and the
        // loop handles several arriving in one: with one answered and three shown, it types twice.
        while (CountOf(child.terminal(), question) > answered) {
            std::string typed(fallback);
            if (answered < answers.size()) {
                if (answers[answered].before) answers[answered].before();
                typed = answers[answered].typed;
            } else {
                ADD_FAILURE() << "question " << answered + 1 << " was not expected:\n"
                              << child.terminal();
            }
            ++answered;
            child.Type(typed);
        }
    });
    result.terminal = child.terminal();
    result.status = child.Wait();
    // Too few questions leave answered below the number prepared; each unexpected one raises it
    // above.
    EXPECT_EQ(answered, answers.size()) << "questions answered of those prepared:\n"
                                        << result.terminal << result.err;
    return Checked(std::move(result));
}

}  // namespace tolvaner::support
