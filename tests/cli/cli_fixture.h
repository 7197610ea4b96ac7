#pragma once
// What the command-line tests of tolvaner-batch share: the fixture that runs
// the built program (tests/support/batch_program_test.h) and small drawings
// in the drawings' code page.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "settings/settings_record.h"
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

    // The program path ("C:\\...") of a path under the test's folder, as
    // the window would have it on this machine; empty on no drive.
    std::string ProgramPath(std::string_view relative) const;
    // The settings as the window leaves them after choosing the folders
    // `source` and `destination` under the test's folder, the pattern *.dxf
    // and mode 3; no type or layer chosen yet.
    settings::SettingsRecord ModeThreeSettings(std::string_view source,
                                               std::string_view destination) const;
    // tolvaner.ini in the test's folder, written by the window's own settings code.
    void WriteSettingsFile(const settings::SettingsRecord& record);

    // The program's view of this machine, as the window has it.
    platform::FileSystem fs{platform::DriveTable::System()};
};

}  // namespace tolvaner::cli::test
