/*
 * Starts the batch program with the chosen standard input and collects its output and exit status;
 * a step that fails before the program runs returns early, with the status still -1.
 */
#include "tests/cli/program_runner.h"

#include "tests/support/child_process.h"

namespace tolvaner::cli::test {

bool TerminalAvailable() { return support::TerminalAvailable(); }

ProgramResult RunProgram(const std::vector<std::string>& arguments, const RunSetup& setup) {
    using support::ChildProcess;
    ProgramResult result;
    ChildProcess child(setup.terminalInput ? ChildProcess::Input::kTerminal
                                           : ChildProcess::Input::kNull);
    if (!child.ready()) return result;
    // Typed ahead: the terminal keeps the line until the program reads it.
    if (setup.terminalInput && !child.Type(*setup.terminalInput)) return result;
    if (!child.Start(TOLVANER_BATCH_PROGRAM, arguments, setup.workingDirectory)) return result;
    // Output is read to its end before waiting, since a child blocked on unread output would never
    // exit.
    child.ReadToEnd(result.out, result.err);
    result.status = child.Wait();
    return result;
}

}  // namespace tolvaner::cli::test
