#include "tests/e2e/terminal_session.h"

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

namespace tolvaner::e2e {

namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }

    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

bool MakePipe(Fd& read, Fd& write) {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) return false;
    read.Reset(fds[0]);
    write.Reset(fds[1]);
    return true;
}

bool MakeTerminal(Fd& master, Fd& slave) {
    master.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
        return false;
    }
    const char* name = ::ptsname(master.get());
    if (name == nullptr) return false;
    slave.Reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    return slave.get() >= 0;
}

std::size_t CountOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

}  // namespace

cli::test::ProgramResult RunOnTerminal(const std::vector<std::string>& arguments,
                                       const std::filesystem::path& workingDirectory,
                                       std::string_view question,
                                       std::vector<TerminalAnswer> answers,
                                       std::string_view fallback) {
    cli::test::ProgramResult result;
    Fd outRead, outWrite, errRead, errWrite, master, slave;
    if (!MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite) ||
        !MakeTerminal(master, slave)) {
        ADD_FAILURE() << "no pipe or pseudo-terminal: " << std::strerror(errno);
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, slave.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), STDERR_FILENO);
    const std::string folder = workingDirectory.string();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::string program = TOLVANER_BATCH_PROGRAM;
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv{program.data()};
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
    outWrite.Close();
    errWrite.Close();
    slave.Close();

    // The program asks, then blocks on the terminal: each question seen on
    // its error output is answered once, in turn.
    std::size_t answered = 0;
    std::array<pollfd, 2> fds = {{{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}}};
    std::array<std::string*, 2> sinks = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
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
        while (CountOf(result.err, question) > answered) {
            std::string typed(fallback);
            if (answered < answers.size()) {
                if (answers[answered].before) answers[answered].before();
                typed = answers[answered].typed;
            } else {
                ADD_FAILURE() << "question " << answered + 1 << " was not expected:\n"
                              << result.err;
            }
            ++answered;
            if (::write(master.get(), typed.data(), typed.size()) !=
                static_cast<ssize_t>(typed.size())) {
                ADD_FAILURE() << "cannot type on the terminal: " << std::strerror(errno);
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(answered, answers.size()) << "questions answered of those prepared:\n" << result.err;
    return result;
}

}  // namespace tolvaner::e2e
