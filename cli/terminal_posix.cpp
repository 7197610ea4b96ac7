// The controlling terminal on POSIX: /dev/tty opens for any process of a
// session that has one, whatever its standard streams are.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/terminal.h"

namespace tolvaner::cli {

std::optional<Terminal> Terminal::Open() {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return Terminal(fd, fd);
}

void Terminal::Close() {
    if (input_ >= 0) ::close(static_cast<int>(input_));
    input_ = output_ = -1;
}

void Terminal::Write(std::string_view utf8) {
    const int fd = static_cast<int>(output_);
    while (!utf8.empty()) {
        const ssize_t n = ::write(fd, utf8.data(), utf8.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        utf8.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::optional<std::string> Terminal::ReadLine() {
    // Byte by byte, so that nothing typed after the line is taken from the
    // terminal; the answer is a few characters.
    const int fd = static_cast<int>(input_);
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n') break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace tolvaner::cli
