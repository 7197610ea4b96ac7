#include "tests/cli/program_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace tolvaner::cli::test {

namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~Fd() { Close(); }

    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

bool MakePipe(Pipe& p) {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) return false;
    p.read = Fd(fds[0]);
    p.write = Fd(fds[1]);
    return true;
}

// The master and the slave of a new pseudo-terminal; both close on exec, the
// slave is handed to the child through dup2.
bool MakeTerminal(Fd& master, Fd& slave) {
    master = Fd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
        return false;
    }
    const char* name = ::ptsname(master.get());
    if (name == nullptr) return false;
    slave = Fd(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    return slave.get() >= 0;
}

// Reads both pipes to their ends, whichever the child fills first.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
    std::array<pollfd, 2> fds = {{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            return;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            std::array<char, 4096> buffer{};
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

bool TerminalAvailable() {
    Fd master;
    Fd slave;
    return MakeTerminal(master, slave);
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const RunSetup& setup) {
    ProgramResult result;
    Pipe out;
    Pipe err;
    if (!MakePipe(out) || !MakePipe(err)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return result;
    }
    Fd input;
    Fd master;
    if (setup.terminalInput) {
        if (!MakeTerminal(master, input)) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return result;
        }
        // Typed ahead: the terminal keeps the line until the program reads it.
        const std::string& typed = *setup.terminalInput;
        if (::write(master.get(), typed.data(), typed.size()) !=
            static_cast<ssize_t>(typed.size())) {
            ADD_FAILURE() << "cannot type on the terminal: " << std::strerror(errno);
            return result;
        }
    } else {
        input = Fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
    const std::string folder = setup.workingDirectory.string();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::string program = TOLVANER_BATCH_PROGRAM;
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return result;
    }
    // The child holds its own copies; the ends left here would keep the pipes open.
    out.write.Close();
    err.write.Close();
    input.Close();

    ReadBoth(out.read.get(), err.read.get(), result.out, result.err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace tolvaner::cli::test
