#pragma once
// Runs a built program as a child process and captures what it says: its
// standard output and error and its exit status. Standard input is /dev/null
// (no terminal), a pseudo-terminal on which an answer has already been typed,
// or a terminal on which each question is answered as it comes. The child
// may start in a folder of its own, so that a test can pass relative paths
// without changing the test's own directory. POSIX only.
//
// Every run's error output is looked at for a sanitizer's report: such a
// report ends the program with a status that a failed file gives too (1),
// so the status alone would not show it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"  // TerminalAvailable

namespace tolvaner::support {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
    std::string terminal;  // what the terminal showed, typed text echoed; empty without one
};

struct RunSetup {
    std::filesystem::path workingDirectory;  // empty: the test's own
    // Set: the program has a terminal, its standard input too, with this typed ahead.
    std::optional<std::string> terminalInput;
};

// One answer: `before` runs while the program waits for it (it may be
// empty), then `typed` is typed.
struct TerminalAnswer {
    std::function<void()> before;
    std::string typed = "y\n";
};

// A failure to start the program fails the test and gives status -1.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const RunSetup& setup = {});

// With a pseudo-terminal as the program's terminal: whenever the terminal shows
// one more `question` (the text that ends each question), the next answer's
// action runs while the program waits and its text is typed. A question
// beyond the answers fails the test and is answered with `fallback`; so does
// an answer left unused.
ProgramResult RunAnswering(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingDirectory, std::string_view question,
                           std::vector<TerminalAnswer> answers, std::string_view fallback);

}  // namespace tolvaner::support
