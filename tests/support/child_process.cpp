#include "tests/support/child_process.h"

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

namespace tolvaner::support {

namespace {

void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool MakePipe(int& read, int& write) {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
}

// The master and the slave of a new pseudo-terminal; on failure the caller
// still closes whichever was opened.
bool MakeTerminal(int& master, int& slave, std::string& name) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
    const char* path = ::ptsname(master);
    if (path == nullptr) return false;
    name = path;
    // Held open until the start, so that what is typed ahead waits in it.
    slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    return slave >= 0;
}

}  // namespace

bool TerminalAvailable() {
    int master = -1;
    int slave = -1;
    std::string name;
    const bool made = MakeTerminal(master, slave, name);
    Close(master);
    Close(slave);
    return made;
}

ChildProcess::ChildProcess(Input input) {
    if (!MakePipe(outRead_, outWrite_) || !MakePipe(errRead_, errWrite_)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    if (input == Input::kTerminal) {
        if (!MakeTerminal(master_, input_, terminalName_)) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return;
        }
    } else {
        input_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    ready_ = true;
}

ChildProcess::~ChildProcess() {
    for (int* fd : {&outRead_, &outWrite_, &errRead_, &errWrite_, &input_, &master_}) Close(*fd);
    if (pid_ > 0) Wait();
}

bool ChildProcess::Type(std::string_view text) {
    if (::write(master_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "cannot type on the terminal: " << std::strerror(errno);
        return false;
    }
    return true;
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDirectory) {
    // A session of its own: without a terminal it has none (/dev/tty does
    // not open), with one the slave is its controlling terminal, taken by
    // opening it as standard input after setsid.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (master_ >= 0) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminalName_.c_str(), O_RDWR, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, input_, STDIN_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, outWrite_, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errWrite_, STDERR_FILENO);
    const std::string folder = workingDirectory.string();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::string name = program;
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv{name.data()};
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, name.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return false;
    }
    pid_ = pid;
    // The child holds its own copies; the ends left here would keep the pipes open.
    Close(outWrite_);
    Close(errWrite_);
    Close(input_);
    return true;
}

void ChildProcess::ReadToEnd(std::string& out, std::string& err,
                             const std::function<void()>& afterRead) {
    // The terminal is read too but not waited for: it ends (EIO) only when
    // every process of the session has let it go.
    std::array<pollfd, 3> fds = {
        {{outRead_, POLLIN, 0}, {errRead_, POLLIN, 0}, {master_, POLLIN, 0}}};
    std::array<std::string*, 3> sinks = {&out, &err, &terminal_};
    int open = 2;
    const auto readReady = [&](int timeout) {
        if (::poll(fds.data(), fds.size(), timeout) <= 0) {
            if (errno != EINTR && timeout < 0) ADD_FAILURE() << "poll: " << std::strerror(errno);
            return false;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            std::array<char, 4096> buffer{};
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                if (i < 2) --open;
            }
        }
        return true;
    };
    while (open > 0) {
        if (!readReady(-1) && errno != EINTR) return;
        if (afterRead) afterRead();
    }
    // What the child wrote on the terminal before its streams closed.
    while (fds[2].fd >= 0 && readReady(0)) {
    }
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tolvaner::support
