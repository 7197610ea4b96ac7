#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {

namespace fs = std::filesystem;

namespace {

// A drawing of one ENTITIES section holding `entities`.
std::string Drawing(const std::string& entities) {
    return CodePageLines("  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n");
}

// The three entities of kDrawing, each in colour (62) `colour`.
std::string Line(const std::string& colour) {
    return "  0\nLINE\n  8\n1-0\n 62\n     " + colour + "\n 10\n0.0\n";
}
std::string Text(const std::string& colour) {
    return "  0\nTEXT\n  8\n壁\n 62\n     " + colour + "\n  1\n文字\n";
}
std::string Circle(const std::string& colour) {
    return "  0\nCIRCLE\n  8\n2-0\n 62\n     " + colour + "\n";
}

}  // namespace

const std::string kDrawing = Drawing(Line("1") + Text("2") + Circle("3"));
const std::string kDrawingFiltered = Drawing(Circle("7"));
const std::string kDrawingWithoutCircle = Drawing(Line("7") + Text("7"));

const std::string kNotDxf = CodePageLines(R"(  0
SECTION
  2
HEADER
  0
ENDSEC
  0
EOF
)");

std::optional<fs::path> CorpusFolder() {
    const fs::path folder = TOLVANER_CORPUS_DIR;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

fs::path CliTest::At(std::string_view relative) const {
    return base() / fs::path(std::u8string(reinterpret_cast<const char8_t*>(relative.data()),
                                           relative.size()));
}

void CliTest::Write(std::string_view relative, std::string_view bytes) const {
    support::TempDrives::WriteBytes(At(relative), bytes);
}

std::string CliTest::Read(std::string_view relative) const {
    return support::TempDrives::ReadBytes(At(relative));
}

bool CliTest::Exists(std::string_view relative) const {
    std::error_code error;
    return fs::exists(At(relative), error);
}

std::set<std::pair<std::string, std::string>> CliTest::Snapshot() const {
    std::set<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(base())) {
        const std::string relative = entry.path().lexically_relative(base()).string();
        files.emplace(relative, entry.is_regular_file()
                                    ? support::TempDrives::ReadBytes(entry.path())
                                    : std::string("(folder)"));
    }
    return files;
}

ProgramResult CliTest::Run(const std::vector<std::string>& arguments) const {
    return RunProgram(arguments, RunSetup{base(), std::nullopt});
}

ProgramResult CliTest::RunOnTerminal(const std::vector<std::string>& arguments,
                                     std::string typed) const {
    return RunProgram(arguments, RunSetup{base(), std::move(typed)});
}

}  // namespace tolvaner::cli::test
