#pragma once
// Runs the built tolvaner-batch with a pseudo-terminal on its standard input
// and answers its questions as they come: whenever its error output shows
// one more question, the next answer's action runs (while the program waits)
// and its text is typed. Standard output and error are captured.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/program_runner.h"

namespace tolvaner::e2e {

// One answer: `before` runs while the program waits for it (it may be
// empty), then `typed` is typed.
struct TerminalAnswer {
    std::function<void()> before;
    std::string typed = "y\n";
};

// `question` ends every question on the error output. A failure to start the
// program fails the test; so does a question beyond the answers (which is
// answered with `fallback`).
cli::test::ProgramResult RunOnTerminal(const std::vector<std::string>& arguments,
                                       const std::filesystem::path& workingDirectory,
                                       std::string_view question,
                                       std::vector<TerminalAnswer> answers,
                                       std::string_view fallback);

}  // namespace tolvaner::e2e
