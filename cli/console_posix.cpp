// The command line's process side on POSIX: arguments and streams are bytes,
// UTF-8 on the systems the tool runs on.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/console.h"

namespace tolvaner::cli {

std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

namespace {

std::optional<std::string> outputFailure;

}  // namespace

void WriteOutput(std::string_view utf8) {
    errno = 0;
    const bool written = std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size();
    if ((std::fflush(stdout) != 0 || !written) && !outputFailure) {
        outputFailure = errno != 0 ? std::strerror(errno) : "write error";
        std::clearerr(stdout);
    }
}

std::optional<std::string> OutputFailure() { return outputFailure; }

void WriteError(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tolvaner::cli
