// The window program's --help and --version print their text and end without
// a display, in a folder of their own, writing nothing there (no settings
// file): what help2man reads for the manual page, and what a user without a
// display gets.

#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace tolvaner::e2e {
namespace {

class WindowInfoOptions : public E2eTest {};

TEST_F(WindowInfoOptions, PrintAndEndWithoutADisplay) {
    struct Case {
        std::vector<std::string> arguments;
        std::string start;  // what the output starts with
    };
    const Case cases[] = {
        {{"--help"}, "Usage: tolvaner [FILE...]\n"},
        {{"-h"}, "Usage: tolvaner [FILE...]\n"},
        {{"--version"}, std::string("tolvaner ") + TOLVANER_VERSION + "\n"},
        {{"drawing.dxf", "--version"}, std::string("tolvaner ") + TOLVANER_VERSION + "\n"},
    };
    const Snapshot before = FolderSnapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::vector<std::string> arguments = {"-u",
                                              "DISPLAY",
                                              "-u",
                                              "WAYLAND_DISPLAY",
                                              "-u",
                                              "QT_QPA_PLATFORM",
                                              TOLVANER_WINDOW_PROGRAM};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult result =
            support::RunProgram("/usr/bin/env", arguments, support::RunSetup{base(), std::nullopt});

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.substr(0, c.start.size()), c.start) << result.out;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(SameSnapshot(before, FolderSnapshot()));
    }
}

}  // namespace
}  // namespace tolvaner::e2e
