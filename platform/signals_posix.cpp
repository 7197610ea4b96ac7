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

}  // namespace

void PrepareForSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    sigemptyset(&action.sa_mask);
    // The other ending signal waits, so that the handler runs once.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // A signal that the parent set to be ignored (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace tolvaner::platform
