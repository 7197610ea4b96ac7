#pragma once
// A child process for the tests that run a built program: its standard
// output and error go to pipes read here. It runs in a session of its own:
// either without a terminal, standard input /dev/null (as under cron or a
// service), or with a pseudo-terminal as its controlling terminal and
// standard input (a shell's `> log 2>&1`), on which this side types and
// whose output it reads. POSIX only (posix_spawn, ptys).
//
// Error policy: a failing system call fails the running test (ADD_FAILURE)
// and the call reports it by its result (false, or the status -1); nothing
// throws.

#include <sys/types.h>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::support {

// Whether this machine can give a child a pseudo-terminal.
bool TerminalAvailable();

class ChildProcess {
public:
    enum class Input { kNull, kTerminal };

    // Makes the pipes and, for kTerminal, the terminal; see ready().
    explicit ChildProcess(Input input);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Waits for a started child not yet waited for, so none is left behind.
    ~ChildProcess();

    // Whether the pipes (and the terminal) were made.
    bool ready() const { return ready_; }

    // Types on the terminal, before the start or while the child runs; the
    // terminal keeps what the child has not read yet.
    bool Type(std::string_view text);

    // Starts `program` with `arguments`, in `workingDirectory` unless empty.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& workingDirectory);

    // Reads standard output and error to their ends, whichever the child
    // fills first, and what it writes on the terminal (terminal());
    // `afterRead` (if set) runs after each read, while the child may be
    // waiting for input.
    void ReadToEnd(std::string& out, std::string& err, const std::function<void()>& afterRead = {});
    // What the terminal showed so far: the child's writes and the echo of
    // what was typed, line ends as CR LF.
    const std::string& terminal() const { return terminal_; }

    // The exit status; -1 when the child did not exit normally or never started.
    int Wait();

    // The started child's process id (to send it a signal); -1 before the start.
    pid_t pid() const { return pid_; }

private:
    bool ready_ = false;
    pid_t pid_ = -1;
    // Descriptors, -1 when closed; all close on exec, the child gets its
    // ends through dup2. input_ is the terminal's slave or /dev/null.
    int outRead_ = -1, outWrite_ = -1, errRead_ = -1, errWrite_ = -1;
    int input_ = -1;
    int master_ = -1;           // the side typed on; -1 without a terminal
    std::string terminalName_;  // the slave's path, opened by the child as its terminal
    std::string terminal_;
};

}  // namespace tolvaner::support
