#include <unistd.h>

#include <csignal>

#include "platform/pending_files.h"
#include "platform/signals.h"

namespace tolvaner::platform {

namespace {

void RemoveName(const char* name) { ::unlink(name); }

extern "C" void EndOnSignal(int signal) {
    native::ForEachPendingFile(RemoveName);
    ::_exit(128 + signal);
}

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

}  // namespace

void PrepareForSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that went away (`| head -1`) makes a write fail with EPIPE,
    // which the writer reports, instead of ending the run untold.
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    sigemptyset(&action.sa_mask);
    // The other ending signals wait, so that the handler runs once.
    for (const int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kEndingSignals) {
        struct sigaction old {};
        // A signal that the parent set to be ignored (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace tolvaner::platform
