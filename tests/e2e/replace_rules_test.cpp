// What a run replaces when other programs, other runs or other users change
// the files meanwhile: only the file it read, never a file made at the
// destination since it looked, an existing destination whatever its user may
// read, and the end-of-run flush through what the run holds. The moments
// "meanwhile" are made exact: the overwrite question on a terminal, or the
// tests' build of the program that stops before each result takes its name
// (paused_placing.cpp).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "platform/fs_status.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/child_process.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

std::string WriteError(std::string_view file, std::string_view reason) {
    return std::string(file) + ": " + std::string(engine::kWriteErrorMessage) + ": " +
           std::string(reason) + "\n";
}

// tolvaner-batch-paused as a child process: before each result takes its
// name it stops until resumed.
class PausedRun {
public:
    explicit PausedRun(const fs::path& folder)
        : paused_(folder / "paused.fifo"), resume_(folder / "resume.fifo") {
        made_ = ::mkfifo(paused_.c_str(), 0600) == 0 && ::mkfifo(resume_.c_str(), 0600) == 0;
    }
    PausedRun(const PausedRun&) = delete;
    PausedRun& operator=(const PausedRun&) = delete;
    // A run left standing by a failed test is ended, not waited for.
    ~PausedRun() {
        if (!finished_ && child_.pid() > 0) ::kill(child_.pid(), SIGKILL);
    }

    bool Start(const std::vector<std::string>& arguments, const fs::path& workingDirectory) {
        if (!made_ || !child_.ready()) return false;
        ::setenv("TOLVANER_TEST_PAUSED", paused_.c_str(), 1);
        ::setenv("TOLVANER_TEST_RESUME", resume_.c_str(), 1);
        const bool started = child_.Start(TOLVANER_PAUSED_PROGRAM, arguments, workingDirectory);
        ::unsetenv("TOLVANER_TEST_PAUSED");
        ::unsetenv("TOLVANER_TEST_RESUME");
        return started;
    }

    // Whether the run stands before a placing (waits at most 60 s).
    bool WaitUntilPaused() {
        const int fd = ::open(paused_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        pollfd ready{fd, POLLIN, 0};
        char byte = 0;
        const bool paused = ::poll(&ready, 1, 60'000) == 1 && ::read(fd, &byte, 1) == 1;
        ::close(fd);
        return paused;
    }

    void Resume() {
        const int fd = ::open(resume_.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const char byte = 'r';
        EXPECT_EQ(::write(fd, &byte, 1), 1);
        ::close(fd);
    }

    ProgramResult Finish() {
        ProgramResult result;
        child_.ReadToEnd(result.out, result.err);
        result.status = child_.Wait();
        finished_ = true;
        return result;
    }

private:
    fs::path paused_, resume_;
    bool made_ = false;
    bool finished_ = false;
    support::ChildProcess child_{support::ChildProcess::Input::kNull};
};

constexpr uid_t kUser = 4201;
constexpr gid_t kUserGroup = 4201;

class ReplaceRules : public E2eTest {
protected:
    const std::string drawing = Dxf(kDrawingLines);
    const std::string filtered = WithCrLf(kDrawingFilteredLines);

    // Runs tolvaner-batch as kUser, who owns the test's folders.
    ProgramResult RunAsUser(const std::vector<std::string>& arguments) const {
        std::vector<std::string> wrapped = {"--reuid=" + std::to_string(kUser),
                                            "--regid=" + std::to_string(kUserGroup),
                                            "--clear-groups", "--", TOLVANER_BATCH_PROGRAM};
        wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
        return support::RunProgram("/usr/bin/setpriv", wrapped,
                                   support::RunSetup{base(), std::nullopt});
    }

    // Gives the test's folder and everything in it to kUser.
    void GiveToUser() const {
        for (const auto& entry : fs::recursive_directory_iterator(base())) {
            ASSERT_EQ(::lchown(entry.path().c_str(), kUser, kUserGroup), 0) << entry.path();
        }
        ASSERT_EQ(::chown(base().c_str(), kUser, kUserGroup), 0);
    }

    bool CanRunAsUser() const {
        return ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0;
    }
};

TEST_F(ReplaceRules, AnExistingDestinationTheUserMayNotReadIsNotReplacedUnasked) {
    if (!CanRunAsUser()) GTEST_SKIP() << "another user's run needs root and setpriv";
    Write("s/a.dxf", drawing);
    Write("d/a.dxf", "the drawing of last week\r\n");
    GiveToUser();
    ASSERT_EQ(::chmod(At("d/a.dxf").c_str(), 0200), 0);  // the user may write it, not read it

    const ProgramResult result = RunAsUser(Arguments({"-m", "3", "-d", "d", "s/a.dxf"}));

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "d/a.dxf: exists, not replaced (--yes replaces it)\n"))
        << result.err;
    EXPECT_TRUE(Contains(result.out, "0 written, 1 skipped, 0 failed")) << result.out;
    EXPECT_EQ(Read("d/a.dxf"), "the drawing of last week\r\n");
}

TEST_F(ReplaceRules, AResultTheUserMayNotReadIsFlushedWithTheOthers) {
    if (!CanRunAsUser()) GTEST_SKIP() << "another user's run needs root and setpriv";
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) Write(std::string("s/") + name, drawing);
    Write("d/a.dxf", "the drawing of last week\r\n");
    GiveToUser();
    ASSERT_EQ(::chmod(At("d/a.dxf").c_str(), 0200), 0);

    const ProgramResult result =
        RunAsUser(Arguments({"-m", "3", "-y", "-d", "d", "s/a.dxf", "s/b.dxf", "s/c.dxf"}));

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(Contains(result.out, "3 written, 0 skipped, 0 failed")) << result.out;
    EXPECT_TRUE(SameSnapshot({{"a.dxf", filtered}, {"b.dxf", filtered}, {"c.dxf", filtered}},
                             SnapshotOf(At("d"))));
}

TEST_F(ReplaceRules, TwoRunsIntoOneFolderNeverReplaceEachOthersResult) {
    Write("one/a.dxf", drawing);
    Write("two/a.dxf", Dxf(PaddedDrawing(40, kDrawingLines)));
    fs::create_directories(At("dst"));
    // The filter keeps the comment lines that pad the second drawing.
    const std::string secondResult = WithCrLf(PaddedDrawing(
        40 - (kDrawingLines.size() - kDrawingFilteredLines.size()), kDrawingFilteredLines));

    // The first run stands with its result written, about to take the free name.
    PausedRun first(base());
    ASSERT_TRUE(first.Start(Arguments({"-m", "3", "-d", "dst", "one/a.dxf"}), base()));
    ASSERT_TRUE(first.WaitUntilPaused());
    const ProgramResult second = Run(Arguments({"-m", "3", "-d", "dst", "two/a.dxf"}));
    first.Resume();
    const ProgramResult firstResult = first.Finish();

    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(Contains(second.out, "1 written, 0 skipped, 0 failed")) << second.out;
    EXPECT_EQ(firstResult.status, 0) << firstResult.err;
    EXPECT_TRUE(Contains(firstResult.err, "dst/a.dxf: exists, not replaced (--yes replaces it)\n"))
        << firstResult.err;
    EXPECT_TRUE(Contains(firstResult.out, "0 written, 1 skipped, 0 failed")) << firstResult.out;
    EXPECT_TRUE(SameSnapshot({{"a.dxf", secondResult}}, SnapshotOf(At("dst"))));
}

// The quoted case: the drawing is moved away and its name made a link to
// another file between the read and the write.
TEST_F(ReplaceRules, ModeOneReplacesOnlyTheFileItRead) {
    const auto linkElsewhere = [this] {
        fs::rename(At("s/a.dxf"), At("s/a.moved"));
        fs::create_symlink("victim.dxf", At("s/a.dxf"));
    };
    struct Case {
        const char* name;
        bool atThePlacing;  // else during the overwrite question
    };
    for (const Case c : {Case{"DuringTheQuestion", false}, Case{"AtThePlacing", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(At("s"));
        Write("s/a.dxf", drawing);
        Write("s/victim.dxf", "a drawing the run never read\r\n");

        ProgramResult result;
        if (c.atThePlacing) {
            PausedRun run(base());
            ASSERT_TRUE(run.Start(Arguments({"-m", "1", "-y", "s/a.dxf"}), base()));
            ASSERT_TRUE(run.WaitUntilPaused());
            linkElsewhere();
            run.Resume();
            result = run.Finish();
            fs::remove(At("paused.fifo"));
            fs::remove(At("resume.fifo"));
        } else {
            if (!support::TerminalAvailable()) GTEST_SKIP() << "no pseudo-terminal here";
            result = RunAnswering(Arguments({"-m", "1", "s/a.dxf"}), {{linkElsewhere, "y\n"}});
        }

        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(
            Contains(result.err,
                     WriteError("s/a.dxf", platform::Explain({platform::FsError::NotTheFileRead}))))
            << result.err;
        EXPECT_TRUE(Contains(result.out, "0 written, 0 skipped, 1 failed")) << result.out;
        EXPECT_TRUE(SameSnapshot({{"a.dxf", "<link>"},
                                  {"a.moved", drawing},
                                  {"victim.dxf", "a drawing the run never read\r\n"}},
                                 SnapshotOf(At("s"))));
    }
}

// A drawing saved again in place (same file, new content) after the read:
// its result would undo that change.
TEST_F(ReplaceRules, ModeOneLeavesADrawingChangedSinceItWasRead) {
    if (!support::TerminalAvailable()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    Write("s/a.dxf", drawing);
    const std::string edited = drawing + "999\r\nedited meanwhile\r\n";

    const ProgramResult result = RunAnswering(
        Arguments({"-m", "1", "s/a.dxf"}),
        {{[&] { std::ofstream(At("s/a.dxf"), std::ios::binary | std::ios::trunc) << edited; },
          "y\n"}});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(
        result.err, WriteError("s/a.dxf", platform::Explain({platform::FsError::NotTheFileRead}))))
        << result.err;
    EXPECT_TRUE(SameSnapshot({{"a.dxf", edited}}, SnapshotOf(At("s"))));
}

TEST_F(ReplaceRules, ADestinationLinkedToALaterSourceDuringTheQuestionIsNotReplaced) {
    if (!support::TerminalAvailable()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    Write("s/a.dxf", drawing);
    Write("s/b.dxf", drawing);
    Write("out/a.dxf", "the drawing of last week\r\n");

    const ProgramResult result =
        RunAnswering(Arguments({"-m", "3", "-d", "out", "s/a.dxf", "s/b.dxf"}),
                     {{[this] {
                           fs::remove(At("out/a.dxf"));
                           fs::create_symlink("../s/b.dxf", At("out/a.dxf"));
                       },
                       "y\n"}});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, WriteError("s/a.dxf", "the destination is ").substr(0, 50)))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "a source file this run has still to read")) << result.err;
    EXPECT_TRUE(Contains(result.out, "1 written, 0 skipped, 1 failed")) << result.out;
    EXPECT_EQ(Read("s/b.dxf"), drawing);
    EXPECT_EQ(Read("out/b.dxf"), filtered);
}

}  // namespace
}  // namespace tolvaner::e2e
