#pragma once
// Runs the built tolvaner-batch as a child process and captures what it
// says: its standard output and error and its exit status. Standard input is
// /dev/null (no terminal), or a pseudo-terminal on which the given answer has
// already been typed. The child may start in a folder of its own, so that a
// test can pass relative paths without changing the test's own directory.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvaner::cli::test {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct RunSetup {
    std::filesystem::path workingDirectory;    // empty: the test's own
    std::optional<std::string> terminalInput;  // set: standard input is a terminal
};

// Whether this machine can give the child a pseudo-terminal.
bool TerminalAvailable();

// A failure to start the program fails the test and gives status -1.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const RunSetup& setup = {});

}  // namespace tolvaner::cli::test
