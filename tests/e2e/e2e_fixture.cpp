#include "tests/e2e/e2e_fixture.h"

#include <fstream>

#include "platform/code_page.h"

namespace tolvaner::e2e {

namespace fs = std::filesystem;

namespace {

// One read for the whole file: the drawings here reach 50 MB.
std::string ReadWhole(const fs::path& path) {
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

}  // namespace

std::string Dxf(const LineList& utf8Lines) {
    std::string bytes;
    for (const std::string& line : utf8Lines) {
        bytes += platform::ToCodePage(line).text;
        bytes += "\r\n";
    }
    return bytes;
}

std::string WithCrLf(const LineList& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

LineList SplitLines(std::string_view bytes) {
    LineList lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    return lines;
}

const LineList kDrawingLines = {
    "  0",    "SECTION", "  2",  "ENTITIES", "  0", "LINE",   "  8",  "1-0", " 62",
    "     1", "  0",     "TEXT", "  8",      "壁",  "  1",    "文字", "  0", "CIRCLE",
    "  8",    "2-0",     " 62",  "     3",   "  0", "ENDSEC", "  0",  "EOF",
};

const LineList kDrawingFilteredLines = {
    "  0", "SECTION", "  2",    "ENTITIES", "  0",    "CIRCLE", "  8",
    "2-0", " 62",     "     3", "  0",      "ENDSEC", "  0",    "EOF",
};

const std::vector<std::string> kDrawingSelection = {"-t", "LINE,TEXT", "-l", "1-0,壁"};

LineList PaddedDrawing(std::size_t lines, const LineList& drawing) {
    LineList padded;
    padded.reserve(lines);
    while (padded.size() + drawing.size() < lines) {
        padded.push_back(padded.size() % 2 == 0 ? "999" : "padding");
    }
    padded.insert(padded.end(), drawing.begin(), drawing.end());
    return padded;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::optional<fs::path> CorpusFolder() {
    const fs::path folder = TOLVANER_CORPUS_DIR;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

Snapshot SnapshotOf(const fs::path& folder) {
    Snapshot snapshot;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = fs::relative(it->path(), folder).generic_string();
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

namespace {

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

// A sanitizer's report ends the program with a status that a failed file
// gives too (1), so its error output is looked at as well.
ProgramResult Checked(ProgramResult result) {
    EXPECT_FALSE(Contains(result.err, "Sanitizer") || Contains(result.err, "runtime error:"))
        << result.err;
    return result;
}

}  // namespace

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
    for (const auto& [path, bytes] : actual) {
        if (expected.count(path) == 0)
            differences += "  unexpected: " + path + " " + Shown(bytes) + "\n";
    }
    if (differences.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the folders differ:\n" << differences;
}

fs::path E2eTest::At(std::string_view relative) const { return base() / fs::path(relative); }

void E2eTest::Write(std::string_view relative, std::string_view bytes) const {
    support::TempDrives::WriteBytes(At(relative), bytes);
}

std::string E2eTest::Read(std::string_view relative) const { return ReadWhole(At(relative)); }

ProgramResult E2eTest::Run(const std::vector<std::string>& arguments) const {
    cli::test::RunSetup setup;
    setup.workingDirectory = base();
    return Checked(cli::test::RunProgram(arguments, setup));
}

ProgramResult E2eTest::RunAnswering(const std::vector<std::string>& arguments,
                                    std::vector<TerminalAnswer> answers) const {
    // The question ends in "(y/N) " and waits on the same line.
    return Checked(RunOnTerminal(arguments, base(), "(y/N) ", std::move(answers), "n\n"));
}

}  // namespace tolvaner::e2e
