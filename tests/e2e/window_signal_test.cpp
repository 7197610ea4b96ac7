// The window program ended by a signal, as a session's end or `kill` ends it:
// like tolvaner-batch it removes the temporary file of a replace in progress
// and ends with the conventional status (128 + the signal: 143 for SIGTERM,
// 130 for SIGINT, 129 for SIGHUP, 131 for SIGQUIT),
// instead of dying with the file left beside the drawing. Started offscreen
// in a folder of its own, where it waits at the first-use notice.

#include <signal.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/child_process.h"

namespace tolvaner::e2e {
namespace {

class WindowSignal : public E2eTest {};

TEST_F(WindowSignal, EndsWithTheConventionalStatus) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        support::ChildProcess window(support::ChildProcess::Input::kNull);
        ASSERT_TRUE(window.ready());
        ASSERT_TRUE(window.Start(TOLVANER_WINDOW_PROGRAM, {}, base()));
        // A window that does not catch the signal may not end by it either.
        const bool caught = WaitUntilCaught(window.pid());
        ::kill(window.pid(), caught ? signal : SIGKILL);
        EXPECT_TRUE(caught) << "the window does not catch the signal";
        std::string out, err;
        window.ReadToEnd(out, err);

        EXPECT_EQ(window.Wait(), 128 + signal) << err;
    }
}

}  // namespace
}  // namespace tolvaner::e2e
