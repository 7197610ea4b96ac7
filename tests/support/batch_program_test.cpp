/*
 * Gives each test a folder of its own, runs the batch program there, and turns folders into maps
 * that can be compared. A test writes its files under base(), starts the program through one of
 * the run calls, then reads single files back or compares snapshots taken before and after. The
 * run calls all start the program in base(), so a relative argument names the same file as the
 * same text given to Write or Read. They differ in what waits on standard input: nothing, text
 * typed ahead, or answers given as questions appear.
 */
#include "tests/support/batch_program_test.h"

#include <fstream>
#include <utility>

namespace tolvaner::support {

namespace fs = std::filesystem;

namespace {

// The overwrite question on a terminal ends in this and waits on its line.
constexpr std::string_view kQuestionEnd = "(y/N) ";

// Past 600 bytes only the size is shown, so a large drawing does not flood the failure message. CR
// and LF are spelled out, so a difference in line ends alone stays visible.
std::string Shown(const std::string& bytes) {
    constexpr std::size_t kShortFile = 600;
    if (bytes.size() > kShortFile) return std::to_string(bytes.size()) + " bytes";
    std::string shown = "\"";
    for (const char c : bytes) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

std::string Utf8(const std::u8string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::optional<fs::path> CorpusFolder() {
    const fs::path folder = TOLVANER_CORPUS_DIR;
    std::error_code error;
    // With the error_code overload an absent folder gives false instead of throwing, so the caller
    // gets nullopt.
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

std::string Argument(const fs::path& path) { return Utf8(path.u8string()); }

std::string ReadWhole(const fs::path& path) {
    // Opening at the end makes tellg() the file's size, so the buffer is allocated once; seekg
    // then goes back for the read. An empty file reads zero bytes and passes without a failure.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) ADD_FAILURE() << "cannot read " << path;
    return bytes;
}

Snapshot SnapshotOf(const fs::path& folder) {
    Snapshot snapshot;
    std::error_code error;
    // increment(error) reports a failure through the code where ++ would throw. The walk then
    // stops, and the check after the loop fails the test.
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = Utf8(it->path().lexically_relative(folder).generic_u8string());
        // Links are tested first because is_directory() and is_regular_file() follow them: a link
        // to a folder would otherwise be listed as "<folder>".
        if (it->is_symlink()) {
            snapshot[relative] = "<link>";
        } else if (it->is_directory()) {
            snapshot[relative] = "<folder>";
        } else if (!it->is_regular_file()) {
            snapshot[relative] = "<special file>";  // a pipe: reading it could wait for ever
        } else {
            snapshot[relative] = ReadWhole(it->path());
        }
    }
    if (error) ADD_FAILURE() << "cannot list " << folder << ": " << error.message();
    return snapshot;
}

::testing::AssertionResult SameSnapshot(const Snapshot& expected, const Snapshot& actual) {
    std::string differences;
    for (const auto& [path, bytes] : expected) {
        const auto found = actual.find(path);
        if (found == actual.end()) {
            differences += "  missing: " + path + "\n";
        } else if (found->second != bytes) {
            differences += "  differs: " + path + "\n    expected " + Shown(bytes) +
                           "\n    actual   " + Shown(found->second) + "\n";
        }
    }
    // The first pass has already reported changed paths, so this one looks only for names absent
    // from expected. With a and b expected and b and c present, a is missing and c unexpected.
    for (const auto& [path, bytes] : actual) {
        if (expected.count(path) == 0) {
            differences += "  unexpected: " + path + " " + Shown(bytes) + "\n";
        }
    }
    if (differences.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the folders differ:\n" << differences;
}

fs::path BatchProgramTest::At(std::string_view relative) const {
    // A path built from char8_t text is taken as UTF-8. The text must be relative: an absolute one
    // would replace base() in the join.
    return base() / fs::path(std::u8string(reinterpret_cast<const char8_t*>(relative.data()),
                                           relative.size()));
}

void BatchProgramTest::Write(std::string_view relative, std::string_view bytes) const {
    TempDrives::WriteBytes(At(relative), bytes);
}

std::string BatchProgramTest::Read(std::string_view relative) const {
    return ReadWhole(At(relative));
}

bool BatchProgramTest::Exists(std::string_view relative) const {
    std::error_code error;
    return fs::exists(At(relative), error);
}

ProgramResult BatchProgramTest::Run(const std::vector<std::string>& arguments) const {
    return RunProgram(TOLVANER_BATCH_PROGRAM, arguments, RunSetup{base(), std::nullopt});
}

ProgramResult BatchProgramTest::RunTypedAhead(const std::vector<std::string>& arguments,
                                              std::string typed) const {
    return RunProgram(TOLVANER_BATCH_PROGRAM, arguments, RunSetup{base(), std::move(typed)});
}

ProgramResult BatchProgramTest::RunAnswering(const std::vector<std::string>& arguments,
                                             std::vector<TerminalAnswer> answers) const {
    // The qualifier is needed because the member of the same name hides the free function.
    return support::RunAnswering(TOLVANER_BATCH_PROGRAM, arguments, base(), kQuestionEnd,
                                 std::move(answers), "n\n");
}

}  // namespace tolvaner::support
