#pragma once
// What the end-to-end robustness tests share: a temporary folder in which the
// built tolvaner-batch runs, drawings made in the drawings' code page, whole
// snapshots of folders (hidden temporary files included), and the corpus of
// real DXF files.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/program_runner.h"
#include "tests/e2e/terminal_session.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::e2e {

using cli::test::ProgramResult;
using LineList = std::vector<std::string>;

// Lines given in UTF-8, each converted to CP932 and followed by CR LF.
std::string Dxf(const LineList& utf8Lines);
// Lines as they are (bytes), each followed by CR LF: what the program writes.
std::string WithCrLf(const LineList& lines);
// The lines of a file as the program reads them: a line ends at LF, a CR
// right before it belongs to the line end; text after the last LF is one
// more line.
LineList SplitLines(std::string_view bytes);

// A small drawing: a LINE on 1-0 and a TEXT on 壁, which -t LINE,TEXT
// -l 1-0,壁 removes, and a CIRCLE on 2-0 that stays.
extern const LineList kDrawingLines;
// kDrawingLines less the LINE and the TEXT.
extern const LineList kDrawingFilteredLines;
// The options that filter kDrawingLines into kDrawingFilteredLines.
extern const std::vector<std::string> kDrawingSelection;

// The drawing with comment lines ("999" and its text) in front, so that it
// has `lines` lines in all; the filter copies them as they are.
LineList PaddedDrawing(std::size_t lines, const LineList& drawing);

// Whether text holds part.
bool Contains(std::string_view text, std::string_view part);

// The real DXF files beside the repository; nothing when absent.
std::optional<std::filesystem::path> CorpusFolder();

// Every file and folder under a folder, by relative path: a file's bytes, or
// "<folder>", "<link>" or "<special file>" for what is no plain file. Hidden
// names (a temporary file) are listed too.
using Snapshot = std::map<std::string, std::string>;
Snapshot SnapshotOf(const std::filesystem::path& folder);
// Passes when both hold the same paths with the same bytes; otherwise names
// each path that differs (with its bytes where they are short).
::testing::AssertionResult SameSnapshot(const Snapshot& expected, const Snapshot& actual);

class E2eTest : public ::testing::Test {
protected:
    // The test's own folder; the program starts in it, so paths may be relative.
    const std::filesystem::path& base() const { return temp_.base(); }
    std::filesystem::path At(std::string_view relative) const;

    void Write(std::string_view relative, std::string_view bytes) const;
    std::string Read(std::string_view relative) const;

    ProgramResult Run(const std::vector<std::string>& arguments) const;
    // Runs with a terminal on standard input and answers each overwrite
    // question in turn; a question beyond the answers fails the test and is
    // answered No.
    ProgramResult RunAnswering(const std::vector<std::string>& arguments,
                               std::vector<TerminalAnswer> answers) const;

private:
    support::TempDrives temp_;
};

}  // namespace tolvaner::e2e
