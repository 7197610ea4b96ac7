#pragma once
// What the end-to-end tests of tolvaner-batch share: a temporary folder in
// which the program runs, small drawings in the drawings' code page, and the
// corpus of real files.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/program_runner.h"
#include "tests/support/code_page_lines.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::cli::test {

// DXF snippets are written as UTF-8 lines and stored in CP932 with CR LF.
using support::CodePageLines;

// A LINE on 1-0 and a TEXT on 壁, each with a colour, then a CIRCLE on 2-0
// in colour 3.
extern const std::string kDrawing;
// kDrawing run with -t LINE,TEXT -l 1-0,壁 -k: the CIRCLE alone, in colour 7.
extern const std::string kDrawingFiltered;
// kDrawing run with -t CIRCLE -l 2-0 -k: LINE and TEXT, in colour 7.
extern const std::string kDrawingWithoutCircle;
// An empty file's worth of DXF-looking lines with no ENTITIES section.
extern const std::string kNotDxf;

// The corpus of real DXF files beside the repository; nothing when absent.
std::optional<std::filesystem::path> CorpusFolder();

class CliTest : public ::testing::Test {
protected:
    // The test's folder; the program starts in it, so paths may be relative.
    const std::filesystem::path& base() const { return temp_.base(); }
    std::filesystem::path At(std::string_view relative) const;

    void Write(std::string_view relative, std::string_view bytes) const;
    std::string Read(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    // Every file under the test's folder, relative, with its content.
    std::set<std::pair<std::string, std::string>> Snapshot() const;

    ProgramResult Run(const std::vector<std::string>& arguments) const;
    ProgramResult RunOnTerminal(const std::vector<std::string>& arguments, std::string typed) const;

private:
    support::TempDrives temp_;
};

}  // namespace tolvaner::cli::test
