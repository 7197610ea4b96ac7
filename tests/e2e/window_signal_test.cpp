// The window program ended by a signal, as a session's end or `kill` ends it:
// like tolvaner-batch it removes the temporary file of a replace in progress
// and ends with the conventional status, 143 for SIGTERM and 130 for SIGINT,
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
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        support::ChildProcess window(support::ChildProcess::Input::kNull);
        ASSERT_TRUE(window.ready());
        ASSERT_TRUE(window.Start(TOLVANER_WINDOW_PROGRAM, {}, base()));
        ASSERT_TRUE(WaitUntilCaught(window.pid(), signal));
        ::kill(window.pid(), signal);
        std::string out, err;
        window.ReadToEnd(out, err);

        EXPECT_EQ(window.Wait(), 128 + signal) << err;
    }
}

}  // namespace
}  // namespace tolvaner::e2e
