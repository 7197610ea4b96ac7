#pragma once
// The process's own side of the command line: its arguments as UTF-8, its
// standard output and error (the overwrite question goes to the terminal
// instead, terminal.h). Texts are UTF-8; on Windows they reach a console as
// wide text and a file or pipe as UTF-8 bytes. Each platform implements this
// header in its own file (console_posix.cpp, console_win.cpp). Nothing here fails: a write that the
// system refuses is dropped, and a refused write to standard output is remembered (OutputFailure),
// so that the program can say so and end with a failure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::cli {

// The arguments after the program's name. On POSIX they are the bytes of the
// terminal's encoding, taken as UTF-8; on Windows they come from the wide
// command line, so that names outside the ANSI code page survive.
std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv);

void WriteOutput(std::string_view utf8);
void WriteError(std::string_view utf8);
// The system's reason why a write to standard output failed (a full device,
// a closed pipe); nothing while every write has reached it.
std::optional<std::string> OutputFailure();

}  // namespace tolvaner::cli
