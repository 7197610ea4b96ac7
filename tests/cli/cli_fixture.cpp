/*
 * Builds the small drawings that the command-line tests compare with, and implements the fixture's
 * helpers for paths and settings. The drawings are put together from one snippet per entity, so an
 * expected result is the same text with entities left out or another colour.
 */
#include "tests/cli/cli_fixture.h"

#include "platform/fs_status.h"
#include "settings/settings_writer.h"

namespace tolvaner::cli::test {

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

// These strings are built at start-up, in this order. Start-up code in another file must not read
// them, since the order between files is not fixed.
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

std::string CliTest::ProgramPath(std::string_view relative) const {
    return fs.FromNativePath(At(relative)).value_or("");
}

settings::SettingsRecord CliTest::ModeThreeSettings(std::string_view source,
                                                    std::string_view destination) const {
    settings::SettingsRecord record;
    record.IniSosPath = ProgramPath(source);
    // The drive is the first two characters, such as "C:". An empty path gives an empty drive, as
    // substr(0, 2) does not throw on it.
    record.IniSosDrive = record.IniSosPath.substr(0, 2);
    record.IniPattern = "1";
    record.IniDstPath = ProgramPath(destination);
    record.IniDstDrive = record.IniDstPath.substr(0, 2);
    record.IniSaveMode = 3;
    return record;
}

void CliTest::WriteSettingsFile(const settings::SettingsRecord& record) {
    const platform::FsStatus written =
        settings::WriteSettingsFile(fs, ProgramPath("tolvaner.ini"), record);
    // Ends only this function; a caller that must stop too wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(written.ok()) << platform::Describe(written.error);
}

}  // namespace tolvaner::cli::test
