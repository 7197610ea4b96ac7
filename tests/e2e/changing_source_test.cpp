// A drawing that another program is still writing while tolvaner-batch reads
// it (a copy under way): the run must not take what was there so far for the
// drawing. The program runs under ptrace, and the other program's write is
// made at the moment the program's read of the file has seen its end: a
// fixed point of the race, not a guess at its timing.

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "platform/fs_status.h"
#include "tests/e2e/e2e_fixture.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

#if defined(__x86_64__)

std::string LinkTarget(const std::string& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? std::string() : target.string();
}

// Runs tolvaner-batch in `folder` under ptrace. At the end of the first
// read() of `watched` that returns 0 (the program has all the bytes that were
// there), `change` runs while the program stands still; then it goes on
// untraced. Standard output and error go to files beside the folder.
ProgramResult RunChangingAtEndOfRead(const fs::path& folder, const std::vector<std::string>& args,
                                     const fs::path& watched, const std::function<void()>& change,
                                     bool& changed) {
    changed = false;
    const fs::path outFile = folder / ".out";
    const fs::path errFile = folder / ".err";
    std::vector<std::string> argv = {TOLVANER_BATCH_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0 ||
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            ::_exit(126);
        }
        ::raise(SIGSTOP);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ProgramResult result;
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return result;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);  // the stop before exec
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    const std::string target = fs::canonical(watched).string();
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
    bool inSyscall = false;
    int signal = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr,
                     reinterpret_cast<void*>(static_cast<long>(signal))) != 0) {
            break;
        }
        signal = 0;
        if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // A signal for the program itself (not the exec's SIGTRAP) goes on to it.
            if (WSTOPSIG(status) != SIGTRAP) signal = WSTOPSIG(status);
            continue;
        }
        inSyscall = !inSyscall;
        if (inSyscall) continue;
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
        if (regs.orig_rax == SYS_read && regs.rax == 0 &&
            LinkTarget(fds + std::to_string(regs.rdi)) == target) {
            change();
            changed = true;
            // Untraced from here: the leak checker of a sanitizer build does
            // not work under a tracer.
            ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
            ::waitpid(pid, &status, 0);
            break;
        }
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = support::ReadWhole(outFile);
    result.err = support::ReadWhole(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return result;
}

// Whether this process may trace its children (a container may forbid it).
bool CanTrace() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Change {
    const char* name;
    // What the other program does to the file at that moment.
    void (*apply)(const fs::path& file, const std::string& rest);
};

const Change kChanges[] = {
    // The copier writes its next block.
    {"MoreBytesAppended",
     [](const fs::path& file, const std::string& rest) {
         const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
         ::close(fd);
     }},
    // Rewritten in place at the same size, its time then set back as a copy
    // that keeps times (cp -p, rsync) does: only the time tells.
    {"RewrittenAtTheSameSizeWithAnOldTime",
     [](const fs::path& file, const std::string&) {
         const std::string bytes = support::ReadWhole(file);
         const int fd = ::open(file.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
         const timespec times[2] = {{978307200, 0}, {978307200, 0}};  // 2001-01-01
         ASSERT_EQ(::futimens(fd, times), 0);
         ::close(fd);
     }},
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

// The drawing with a long section after its ENTITIES, so that the first half
// of its bytes holds every entity: taken for the drawing, it would be written.
LineList WithLongTail(LineList drawing) {
    drawing.resize(drawing.size() - 2);  // the (0, EOF) pair
    drawing.insert(drawing.end(), {"  0", "SECTION", "  2", "OBJECTS"});
    for (int i = 0; i < 2000; ++i) drawing.insert(drawing.end(), {"999", "padding"});
    drawing.insert(drawing.end(), {"  0", "ENDSEC", "  0", "EOF"});
    return drawing;
}

class ChangingSource : public E2eTest, public ::testing::WithParamInterface<Change> {};

// Mode 1 over a drawing that is being copied in: the part read so far would
// be written over the name, and the copier's later bytes would go to the
// replaced file. The file is a read failure with the reason, it is left as
// the copier made it, and the run goes on with the next file.
TEST_P(ChangingSource, IsAReadErrorAndIsNotReplaced) {
    if (!CanTrace()) GTEST_SKIP() << "this machine does not let a process trace its children";
    const std::string whole = Dxf(WithLongTail(kDrawingLines));
    const std::size_t copied = whole.size() / 2;
    Write("src/a.dxf", whole.substr(0, copied));
    Write("src/b.dxf", Dxf(kDrawingLines));
    std::vector<std::string> arguments = kDrawingSelection;
    arguments.insert(arguments.end(), {"-m", "1", "-y", "src/a.dxf", "src/b.dxf"});

    bool changed = false;
    const ProgramResult result = RunChangingAtEndOfRead(
        base(), arguments, At("src/a.dxf"),
        [&] { GetParam().apply(At("src/a.dxf"), whole.substr(copied)); }, changed);

    ASSERT_TRUE(changed) << "the program never read src/a.dxf to its end:\n" << result.err;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "src/a.dxf: " + std::string(engine::kReadErrorMessage) + ": " +
                              platform::ExplainRead({platform::FsError::Changed}) + "\n");
    EXPECT_TRUE(result.err.starts_with("src/a.dxf: 読み込みｴﾗｰ: it changed while it was read ("));
    EXPECT_EQ(result.out, "1 written, 0 skipped, 1 failed; 2 entities removed, 0 recoloured\n");
    const std::string expected = std::string(GetParam().name) == std::string("MoreBytesAppended")
                                     ? whole
                                     : whole.substr(0, copied);
    EXPECT_EQ(Read("src/a.dxf"), expected);
    EXPECT_EQ(Read("src/b.dxf"), WithCrLf(kDrawingFilteredLines));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, ChangingSource, ::testing::ValuesIn(kChanges),
                         [](const auto& param) { return std::string(param.param.name); });

#endif  // __x86_64__

// A drawing cut short after its ENTITIES section, as a copy broken off
// leaves it: it ends without its (0, EOF) pair and is refused, not written
// over itself.
using CutShort = E2eTest;

TEST_F(CutShort, ADrawingCutAfterItsEntitiesIsRefusedAndNotReplaced) {
    const auto corpus = CorpusFolder();
    if (!corpus) GTEST_SKIP() << "the corpus of real drawings is not beside the repository";
    const std::string cut = support::ReadWhole(*corpus / "sky_polylines.dxf").substr(0, 20000);
    ASSERT_NE(cut.find("ENDSEC"), std::string::npos);
    Write("src/cut.dxf", cut);

    const ProgramResult result = Run({"-t", "LINE", "-l", "0", "-m", "1", "-y", "src/cut.dxf"});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.starts_with("src/cut.dxf: " + std::string(engine::kNotDxfMessage) +
                                       ": reading stopped at line "))
        << result.err;
    // Cut in the middle of a code line, " 15\r".
    EXPECT_TRUE(Contains(result.err,
                         ", the end of the file: the group code line is not a number; "
                         "no line end and no (0, EOF) pair end the drawing, which may "
                         "have been cut short\n"))
        << result.err;
    EXPECT_EQ(result.out, "0 written, 0 skipped, 1 failed; 0 entities removed, 0 recoloured\n");
    EXPECT_EQ(Read("src/cut.dxf"), cut);
}

}  // namespace
}  // namespace tolvaner::e2e
