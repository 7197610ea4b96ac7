// tolvaner-batch --log: the run's block appended to the log, as the window
// writes it, with each file's result, counts and messages and the totals.
#include <regex>
#include <string>

#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {
namespace {

// Runs the program with --log on small drawings and compares the log it leaves with the full
// expected text once the time stamps are masked. The first test makes two runs on one log, so the
// second expectation is the first block followed by the dry run's, and the order of the runs
// matters. The second test points --log at a file that is no log and checks that the drawing is
// still written while the status turns to 1.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The block's first line with its date and time as "DATE".
std::string WithoutTimes(const std::string& log) {
    // A stamp must have the full form, down to the signed four-digit zone offset; one that differs
    // stays in place and makes the comparison fail.
    static const std::regex time("==== \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}, ");
    return std::regex_replace(log, time, "==== DATE, ");
}

TEST_F(CliTest, LogTakesDownARunWithItsFailures) {
    Write("a.dxf", kDrawing);
    Write("bad.dxf", kNotDxf);
    // This destination exists already and no -y is given, so c.dxf is skipped: 1 written, 1
    // skipped and 2 failed make up the four files.
    Write("out/c.dxf", "kept\r\n");
    Write("c.dxf", kDrawing);
    // The log names the folder in full though -d gives only "out", so the expected text needs the
    // resolved path.
    const std::string out = std::filesystem::weakly_canonical(At("out")).string();

    const ProgramResult run = Run({"-t", "LINE,TEXT", "-l", "1-0,壁", "-k", "-m", "3", "-d", "out",
                                   "--log", "run.log", "a.dxf", "bad.dxf", "missing.dxf", "c.dxf"});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string first =
        "==== DATE, tolvaner-batch\n"
        "types: LINE, TEXT\n"
        "layers: \"1-0\", \"壁\" (with wildcards and the Jw_cad form)\n"
        "colour 7: yes\n"
        "naming: 3, the same name in " +
        out +
        "\n"
        "files: 4\n"
        "  written: a.dxf -> " +
        out +
        "/a.dxf (2 entities removed, 1 recoloured)\n"
        "  refused: bad.dxf\n"
        "      ファイルが壊れているか、ＤＸＦファイルではありません。: reading stopped at line 8, "
        "the "
        "end of the file: it has no ENTITIES section\n"
        "  not read: missing.dxf\n"
        "      読み込みｴﾗｰ: No such file or directory (check the file's name and folder)\n"
        "  not replaced: c.dxf -> " +
        out +
        "/c.dxf\n"
        "      同名ﾌｧｲﾙがあります。上書きして良いですか: no\n"
        "totals: 1 written, 1 skipped, 2 failed; 2 entities removed, 1 recoloured\n"
        "\n";
    EXPECT_EQ(WithoutTimes(Read("run.log")), kByteOrderMark + first);

    // A dry run goes after it, as such.
    const ProgramResult dry = Run(
        {"--dry-run", "-t", "CIRCLE", "-l", "2-*", "--exact-layers", "--log", "run.log", "c.dxf"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    const std::string second =
        "==== DATE, tolvaner-batch, a dry run: nothing written\n"
        "types: CIRCLE\n"
        "layers: \"2-*\" (exactly)\n"
        "colour 7: no\n"
        "files: 1\n"
        "  would be written: c.dxf (0 entities would be removed, 0 recoloured)\n"
        "totals: 1 would be written, 0 failed; 0 entities would be removed, 0 recoloured\n"
        "\n";
    // The byte-order mark is expected once, at the head of the file; an appending run must not put
    // another between the blocks.
    EXPECT_EQ(WithoutTimes(Read("run.log")), kByteOrderMark + first + second);
}

TEST_F(CliTest, ALogThatCannotBeWrittenFailsTheRunAfterIt) {
    Write("a.dxf", kDrawing);
    Write("run.log", "notes of my own\n");
    const ProgramResult run =
        Run({"-t", "CIRCLE", "-l", "2-0", "-k", "-o", "b.dxf", "--log", "run.log", "a.dxf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tolvaner-batch: cannot write the log '"), std::string::npos) << run.err;
    EXPECT_EQ(Read("run.log"), "notes of my own\n");  // not a log: left as it was
    EXPECT_EQ(Read("b.dxf"), kDrawingWithoutCircle);  // the run stands
}

}  // namespace
}  // namespace tolvaner::cli::test
