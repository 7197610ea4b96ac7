// The hook of the tests' own build of tolvaner-batch (tolvaner-batch-paused):
// each time the run is about to put a written file in place, it writes one
// byte to the named pipe TOLVANER_TEST_PAUSED and waits for one byte on the
// named pipe TOLVANER_TEST_RESUME. A test makes a second run, or changes the
// files, at exactly that point, without a guess at timing. Without the two
// variables it does nothing.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/placing_hook.h"

namespace {

int OpenRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void PauseBeforePlacing(const std::filesystem::path&) {
    const char* paused = std::getenv("TOLVANER_TEST_PAUSED");
    const char* resume = std::getenv("TOLVANER_TEST_RESUME");
    if (paused == nullptr || resume == nullptr) return;
    if (const int fd = OpenRetrying(paused, O_WRONLY); fd >= 0) {
        const char byte = 'p';
        while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(fd);
    }
    if (const int fd = OpenRetrying(resume, O_RDONLY); fd >= 0) {
        char byte;
        while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(fd);
    }
}

[[maybe_unused]] const bool installed =
    (tolvaner::platform::SetPlacingHook(PauseBeforePlacing), true);

}  // namespace
