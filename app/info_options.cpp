/*
 * Goes through the arguments in order and answers the first help or version option by printing its
 * text, the success of the print being the exit status.
 */
#include "app/info_options.h"

#include <cstdio>
#include <string_view>

namespace tolvaner::app {

namespace {

constexpr std::string_view kUsage = R"(Usage: tolvaner [FILE...]
Opens the Tolvaner window, which removes the entities of the chosen types on
the chosen layers from many DXF drawings in one run and can turn every kept
entity's colour to 7. The window's captions and messages are Japanese.

Started with DXF files, the window opens their folder on its second page with
exactly those files chosen.

  -h, --help     show this text and exit
      --version  show the program's version and exit

Qt's own options (-platform, -style, ...) go to Qt. tolvaner-batch makes the
same runs from the command line.
)";

int Print(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The text may only reach stdio's buffer in fwrite, so a full disk can show first at fflush; a
    // failure of either gives 1.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // What follows "--" is no option: "tolvaner -- --help" prints nothing and opens the
        // window.
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help") return Print(kUsage);
        if (argument == "--version") return Print("tolvaner " TOLVANER_VERSION "\n");
    }
    return std::nullopt;
}

}  // namespace tolvaner::app
