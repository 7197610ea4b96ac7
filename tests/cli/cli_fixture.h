#pragma once
// What the command-line tests of tolvaner-batch share: the fixture that runs
// the built program (tests/support/batch_program_test.h) and small drawings
// in the drawings' code page.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/batch_program_test.h"
#include "tests/support/code_page_lines.h"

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

using support::CorpusFolder;
using support::ProgramResult;
using support::TerminalAvailable;

class CliTest : public support::BatchProgramTest {
protected:
    // Every file under the test's folder, relative, with its content.
    support::Snapshot Snapshot() const { return FolderSnapshot(); }
};

}  // namespace tolvaner::cli::test
