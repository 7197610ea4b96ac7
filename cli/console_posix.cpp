// The command line's process side on POSIX: arguments and streams are bytes,
// UTF-8 on the systems the tool runs on.

#include <unistd.h>

#include <cstdio>

#include "cli/console.h"

namespace tolvaner::cli {

std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

void WriteOutput(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void WriteError(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

bool InputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

}  // namespace tolvaner::cli
