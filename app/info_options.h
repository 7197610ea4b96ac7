#pragma once
// The window program's own options, answered before any window or display is
// made: --help and --version print their text on standard output, so that
// they work without a display (and help2man can read them for the manual
// page). Every other argument is left to Qt and the window.

#include <optional>

namespace tolvaner::app {

// The exit status when an argument before "--" is -h, --help or --version
// (its text written); nothing when the window is to open.
std::optional<int> AnswerInfoOption(int argc, const char* const argv[]);

}  // namespace tolvaner::app
