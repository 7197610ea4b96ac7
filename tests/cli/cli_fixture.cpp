#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {

namespace fs = std::filesystem;

const std::string kDrawing = CodePageLines(R"(  0
SECTION
  2
ENTITIES
  0
LINE
  8
1-0
 62
     1
 10
0.0
  0
TEXT
  8
壁
 62
     2
  1
文字
  0
CIRCLE
  8
2-0
 62
     3
  0
ENDSEC
  0
EOF
)");

const std::string kDrawingFiltered = CodePageLines(R"(  0
SECTION
  2
ENTITIES
  0
CIRCLE
  8
2-0
 62
     7
  0
ENDSEC
  0
EOF
)");

const std::string kDrawingWithoutCircle = CodePageLines(R"(  0
SECTION
  2
ENTITIES
  0
LINE
  8
1-0
 62
     7
 10
0.0
  0
TEXT
  8
壁
 62
     7
  1
文字
  0
ENDSEC
  0
EOF
)");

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
