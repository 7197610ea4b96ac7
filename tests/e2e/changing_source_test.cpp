// A drawing that another program is still writing while tolvaner-batch reads
// it (a copy under way), or cuts short, grows or rewrites while the program
// has it mapped: the run must not take what was there so far for the
// drawing, and must not end. The program runs under ptrace, and the other
// program's change is made at a system call of the program on that file (the
// read that sees its end; the mapping; the look at it after the walk): a
// fixed point of the race, not a guess at its timing.

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "platform/mapped_source.h"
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

// The system call of the program on the watched file at whose return the
// other program makes its change.
enum class Moment {
    EndOfRead,  // the first read() that returns 0: the program has every byte there was
    Mapped,     // mmap(): the bytes are mapped, none of them touched yet
    Walked,     // the first fstat after mmap: the lines were walked and found unchanged
};

// A finished system call of the program on a descriptor, of the kinds the
// moments are made of.
struct FileCall {
    enum Kind { kOther, kReadAtEnd, kMap, kLook } kind = kOther;
    long fd = -1;
};

FileCall FileCallOf(const user_regs_struct& regs) {
    if (regs.orig_rax == SYS_read && regs.rax == 0) {
        return {FileCall::kReadAtEnd, static_cast<long>(regs.rdi)};
    }
    if (regs.orig_rax == SYS_mmap) return {FileCall::kMap, static_cast<long>(regs.r8)};
    if (regs.orig_rax == SYS_newfstatat || regs.orig_rax == SYS_fstat) {
        return {FileCall::kLook, static_cast<long>(regs.rdi)};
    }
    return {};
}

// Whether a call on the watched file makes the moment; `mapped` notes the
// mapping that the look after the walk follows.
bool Makes(Moment moment, FileCall::Kind kind, bool& mapped) {
    switch (moment) {
        case Moment::EndOfRead:
            return kind == FileCall::kReadAtEnd;
        case Moment::Mapped:
            return kind == FileCall::kMap;
        case Moment::Walked:
            if (kind == FileCall::kMap) mapped = true;
            return mapped && kind == FileCall::kLook;
    }
    return false;
}

// Runs tolvaner-batch in `folder` under ptrace. At the return of the system
// call on `watched` that makes `moment`, `change` runs while the program
// stands still; then it goes on untraced. Standard output and error go to
// files beside the folder.
ProgramResult RunChangingAt(Moment moment, const fs::path& folder,
                            const std::vector<std::string>& args, const fs::path& watched,
                            const std::function<void()>& change, bool& changed) {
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
    bool mapped = false;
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
        const FileCall call = FileCallOf(regs);
        if (call.kind != FileCall::kOther && call.fd >= 0 &&
            LinkTarget(fds + std::to_string(call.fd)) == target &&
            Makes(moment, call.kind, mapped)) {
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
LineList WithLongTail(LineList drawing, int pairs = 2000) {
    drawing.resize(drawing.size() - 2);  // the (0, EOF) pair
    drawing.insert(drawing.end(), {"  0", "SECTION", "  2", "OBJECTS"});
    for (int i = 0; i < pairs; ++i) drawing.insert(drawing.end(), {"999", "padding"});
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
    const ProgramResult result = RunChangingAt(
        Moment::EndOfRead, base(), arguments, At("src/a.dxf"),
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

void CutToHalf(const fs::path& file, const std::string& whole) {
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(whole.size() / 2)), 0);
}

struct MappedChange {
    const char* name;
    Moment moment;
    const char* mode;  // "1": over the source; "3": into the folder out
    void (*apply)(const fs::path& file, const std::string& whole);
    // What the other program leaves in the file.
    std::string (*left)(const std::string& whole);
    const char* maxLines = nullptr;  // --max-lines; unset: the default
};

const MappedChange kMappedChanges[] = {
    // The pages past the new end are gone before the program touches any:
    // the count of its lines meets them first, then the filter.
    {"CutShortOnceMapped", Moment::Mapped, "1", CutToHalf,
     [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }},
    // The lines were walked whole; the kept runs are copied out of pages that
    // are gone by then. (Over the source, the replace's own look at the file
    // read refuses it before anything is written.)
    {"CutShortAfterTheWalk", Moment::Walked, "3", CutToHalf,
     [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }},
    {"GrownOnceMapped", Moment::Mapped, "1",
     [](const fs::path& file, const std::string&) {
         const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::write(fd, "999\r\nmore\r\n", 11), 11);
         ::close(fd);
     },
     [](const std::string& whole) { return whole + "999\r\nmore\r\n"; }},
    // The same bytes and an old time: only the change time tells.
    {"RewrittenInPlaceOnceMapped", Moment::Mapped, "3",
     [](const fs::path& file, const std::string& whole) {
         const int fd = ::open(file.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::pwrite(fd, whole.data(), whole.size(), 0), static_cast<ssize_t>(whole.size()));
         const timespec times[2] = {{978307200, 0}, {978307200, 0}};  // 2001-01-01
         ASSERT_EQ(::futimens(fd, times), 0);
         ::close(fd);
     },
     [](const std::string& whole) { return whole; }},
    // Its lines past the limit were counted in a file that changed meanwhile:
    // the change is the reason, not the count.
    {"RewrittenInPlaceOnceMappedOverTheLineLimit", Moment::Mapped, "3",
     [](const fs::path& file, const std::string& whole) {
         const int fd = ::open(file.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::pwrite(fd, whole.data(), 1, 0), 1);
         ::close(fd);
     },
     [](const std::string& whole) { return whole; }, "1000"},
};

void PrintTo(const MappedChange& change, std::ostream* out) { *out << change.name; }

class ChangingMappedSource : public E2eTest, public ::testing::WithParamInterface<MappedChange> {};

// A drawing large enough to be mapped instead of read, changed by another
// program while the run has it mapped. A file cut short takes pages away
// that the program then touches (a bus error, which must not end it). Each
// is a read failure with the reason, the destination is neither made nor
// replaced, and the run goes on with the next file.
TEST_P(ChangingMappedSource, IsAReadErrorAndNothingIsWritten) {
    if (!CanTrace()) GTEST_SKIP() << "this machine does not let a process trace its children";
    const MappedChange& change = GetParam();
    const std::string whole = Dxf(WithLongTail(kDrawingLines, 20000));
    ASSERT_GT(whole.size() / 2, platform::kMapFromBytes);
    Write("src/a.dxf", whole);
    Write("src/b.dxf", Dxf(kDrawingLines));
    const bool overSource = std::string(change.mode) == "1";
    std::vector<std::string> arguments = kDrawingSelection;
    arguments.insert(arguments.end(), {"-m", change.mode, "-y"});
    if (change.maxLines != nullptr)
        arguments.insert(arguments.end(), {"--max-lines", change.maxLines});
    if (!overSource) {
        fs::create_directories(At("out"));
        arguments.insert(arguments.end(), {"-d", "out"});
    }
    arguments.insert(arguments.end(), {"src/a.dxf", "src/b.dxf"});

    bool changed = false;
    const ProgramResult result = RunChangingAt(
        change.moment, base(), arguments, At("src/a.dxf"),
        [&] { change.apply(At("src/a.dxf"), whole); }, changed);

    ASSERT_TRUE(changed) << "the program never came to that moment with src/a.dxf:\n" << result.err;
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err, "src/a.dxf: " + std::string(engine::kReadErrorMessage) + ": " +
                              platform::ExplainRead({platform::FsError::Changed}) + "\n");
    EXPECT_EQ(result.out, "1 written, 0 skipped, 1 failed; 2 entities removed, 0 recoloured\n");
    EXPECT_EQ(Read("src/a.dxf"), change.left(whole));
    const std::string results = overSource ? "src" : "out";
    EXPECT_EQ(Read(results + "/b.dxf"), WithCrLf(kDrawingFilteredLines));
    // No result of a.dxf, nor a temporary file left beside b.dxf's.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(At(results))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        overSource ? std::vector<std::string>{"a.dxf", "b.dxf"} : std::vector<std::string>{"b.dxf"};
    EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, ChangingMappedSource, ::testing::ValuesIn(kMappedChanges),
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
