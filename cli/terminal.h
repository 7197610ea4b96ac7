#pragma once
// The terminal of the person who started the program, whatever its standard
// streams are: the controlling terminal on POSIX (/dev/tty), the console on
// Windows (CONIN$, CONOUT$). A question goes there, so that with the output
// redirected into a log (`> log.txt 2>&1`) it still reaches the person and
// not the file. Each platform implements this header in its own file
// (terminal_posix.cpp, terminal_win.cpp); the ownership below is the same
// on both.
//
// Error policy: Open gives nothing when there is no terminal (cron, a
// service, a session without one); a write that the terminal refuses is
// dropped, a read that fails ends the input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tolvaner::cli {

// Owns the terminal's open handles; move-only, closed with it.
class Terminal {
public:
    static std::optional<Terminal> Open();

    Terminal(Terminal&& other) noexcept
        : input_(std::exchange(other.input_, -1)), output_(std::exchange(other.output_, -1)) {}
    Terminal& operator=(Terminal&& other) noexcept {
        if (this != &other) {
            Close();
            input_ = std::exchange(other.input_, -1);
            output_ = std::exchange(other.output_, -1);
        }
        return *this;
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() { Close(); }

    void Write(std::string_view utf8);
    // One typed line without its line end; nothing at the input's end.
    std::optional<std::string> ReadLine();

private:
    Terminal(std::intptr_t input, std::intptr_t output) : input_(input), output_(output) {}
    void Close();

    // A file descriptor on POSIX (the same one twice), a HANDLE on Windows;
    // -1 when closed.
    std::intptr_t input_ = -1;
    std::intptr_t output_ = -1;
};

}  // namespace tolvaner::cli
