// Reading the answer to the overwrite question: the same on every platform,
// since the answer is one short line of ASCII ("y", "n").

#include <cstdio>

#include "cli/console.h"

namespace tolvaner::cli {

std::optional<std::string> ReadInputLine() {
    std::string line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') line += static_cast<char>(c);
    if (c == EOF && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace tolvaner::cli
