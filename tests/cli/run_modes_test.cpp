// tolvaner-batch writing results: where each save mode and --output put
// them, the overwrite rules with and without a terminal, and one run over
// good and failing files.
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {
namespace {

// Removes LINE and TEXT on 1-0 and 壁 and recolours what stays.
const std::vector<std::string> kSelection = {"-t", "LINE,TEXT", "-l", "1-0,壁", "-k"};

std::vector<std::string> With(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

constexpr std::string_view kOneWritten =
    "1 written, 0 skipped, 0 failed; 2 entities removed, 1 recoloured\n";

struct ModeCase {
    const char* name;
    std::vector<std::string> options;
    const char* result;  // where the filtered drawing is expected
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SaveModes : public CliTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SaveModes, WriteTheFilteredDrawingWhereTheModeSays) {
    const ModeCase& c = GetParam();
    Write("図面/平面.dxf", kDrawing);
    std::filesystem::create_directories(At("出力"));

    const ProgramResult run = Run(With(With(kSelection, c.options), {"図面/平面.dxf"}));

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, kOneWritten);
    EXPECT_EQ(Read(c.result), kDrawingFiltered);
    if (std::string_view(c.result) != "図面/平面.dxf") {
        EXPECT_EQ(Read("図面/平面.dxf"), kDrawing) << "the source is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, SaveModes,
    ::testing::Values(ModeCase{"OverTheSource", {"-m", "1", "--yes"}, "図面/平面.dxf"},
                      ModeCase{"DollarNameInDest", {"-m", "2", "-d", "出力"}, "出力/$平面.dxf"},
                      ModeCase{"SameNameInDest", {"--mode=3", "--dest=出力"}, "出力/平面.dxf"},
                      ModeCase{"DollarBesideTheSource", {"-m2", "-d", "図面"}, "図面/$平面.dxf"},
                      ModeCase{"Output", {"-o", "出力/別名.dxf"}, "出力/別名.dxf"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(CliTest, AbsolutePathsAndFilesFromTwoFoldersGoToOneDestination) {
    Write("a/one.dxf", kDrawing);
    Write("b/two.dxf", kDrawing);
    std::filesystem::create_directories(At("out"));

    const ProgramResult run = Run(
        With(kSelection, {"-m", "3", "-d", support::Argument(At("out")),
                          support::Argument(At("a/one.dxf")), support::Argument(At("b/two.dxf"))}));

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2 written, 0 skipped, 0 failed; 4 entities removed, 2 recoloured\n");
    EXPECT_EQ(Read("out/one.dxf"), kDrawingFiltered);
    EXPECT_EQ(Read("out/two.dxf"), kDrawingFiltered);
}

// An existing destination, and who may replace it. The program's output and
// error go to pipes, as into a log (`> log.txt 2>&1`): the question must
// reach the person on the terminal, never the log. Without a terminal the
// program runs in a session of its own that has none, as under cron.
struct OverwriteCase {
    const char* name;
    bool yes;
    std::optional<std::string> typed;  // set: the program runs on a terminal
    bool replaced;
    bool asked;       // the terminal shows the question
    const char* err;  // what standard error says about the destination
};

void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class OverwriteRules : public CliTest, public ::testing::WithParamInterface<OverwriteCase> {};

constexpr std::string_view kQuestion = "同名ﾌｧｲﾙがあります。上書きして良いですか (y/N) ";

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

TEST_P(OverwriteRules, ReplaceOnlyWhenAllowed) {
    const OverwriteCase& c = GetParam();
    if (c.typed && !TerminalAvailable()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    Write("src/a.dxf", kDrawing);
    Write("out/a.dxf", "old result\r\n");

    std::vector<std::string> arguments = With(kSelection, {"-m", "3", "-d", "out", "src/a.dxf"});
    if (c.yes) arguments.push_back("-y");
    const ProgramResult run = c.typed ? RunTypedAhead(arguments, *c.typed) : Run(arguments);

    const std::string destination = support::Argument(At("out/a.dxf"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, std::string(c.err).empty() ? "" : destination + ": " + c.err);
    EXPECT_EQ(Contains(run.terminal, destination + ": " + std::string(kQuestion)), c.asked)
        << run.terminal;
    EXPECT_EQ(Read("out/a.dxf"), c.replaced ? kDrawingFiltered : "old result\r\n");
    EXPECT_EQ(run.out, c.replaced ? std::string(kOneWritten)
                                  : "0 written, 1 skipped, 0 failed; 0 entities removed, 0 "
                                    "recoloured\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OverwriteRules,
    ::testing::Values(
        OverwriteCase{"NoTerminalKeepsIt", false, std::nullopt, false, false,
                      "exists, not replaced (--yes replaces it)\n"},
        OverwriteCase{"YesReplacesIt", true, std::nullopt, true, false, ""},
        OverwriteCase{"YesOnTheTerminalAsksNothing", true, "n\n", true, false, ""},
        OverwriteCase{"TerminalAnswerYReplacesIt", false, "y\n", true, true, ""},
        OverwriteCase{"TerminalAnswerNKeepsIt", false, "n\n", false, true, "not replaced\n"},
        OverwriteCase{"TerminalEmptyAnswerKeepsIt", false, "\n", false, true, "not replaced\n"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(CliTest, ModeOneWithoutYesOrTerminalLeavesEverySourceAlone) {
    Write("a.dxf", kDrawing);
    Write("b.dxf", kDrawing);

    const ProgramResult run = Run(With(kSelection, {"-m", "1", "a.dxf", "b.dxf"}));

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0 written, 2 skipped, 0 failed; 0 entities removed, 0 recoloured\n");
    EXPECT_EQ(Read("a.dxf"), kDrawing);
    EXPECT_EQ(Read("b.dxf"), kDrawing);
}

// A broken file, one that cannot be read (a folder: root reads every file),
// and one whose destination is read-only, among good ones: each failure is
// one line with its path and the system's message, the good files are
// written, and the status says that something failed.
TEST_F(CliTest, FailingFilesAreReportedAndTheRunGoesOn) {
    Write("src/good1.dxf", kDrawing);
    Write("src/broken.dxf", kNotDxf);
    std::filesystem::create_directories(At("src/folder.dxf"));
    Write("src/locked.dxf", kDrawing);
    Write("src/good2.dxf", kDrawing);
    Write("out/locked.dxf", "kept\r\n");
    std::filesystem::permissions(At("out/locked.dxf"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);

    const ProgramResult run = Run(
        With(kSelection, {"-m", "3", "-d", "out", "-y", "src/good1.dxf", "src/broken.dxf",
                          "src/folder.dxf", "src/missing.dxf", "src/locked.dxf", "src/good2.dxf"}));

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "src/broken.dxf: ファイルが壊れているか、ＤＸＦファイルではありません。: reading "
              "stopped at line 8, the end of the file: it has no ENTITIES section\n"
              "src/folder.dxf: 読み込みｴﾗｰ: Is a directory (name the drawing files in it)\n"
              "src/missing.dxf: 読み込みｴﾗｰ: No such file or directory (check the file's name "
              "and folder)\n"
              "src/locked.dxf: dxf_file 書き込みｴﾗｰ: read-only file (the file is read-only: make "
              "it writable to replace it)\n");
    EXPECT_EQ(run.out, "2 written, 0 skipped, 4 failed; 4 entities removed, 2 recoloured\n");
    EXPECT_EQ(Read("out/good1.dxf"), kDrawingFiltered);
    EXPECT_EQ(Read("out/good2.dxf"), kDrawingFiltered);
    EXPECT_EQ(Read("out/locked.dxf"), "kept\r\n");
    EXPECT_FALSE(Exists("out/broken.dxf"));
    EXPECT_FALSE(Exists("out/missing.dxf"));
}

// A job holds 260 files; a longer command line is run as several jobs.
TEST_F(CliTest, MoreFilesThanAJobHoldsAreAllWritten) {
    std::vector<std::string> arguments = With(kSelection, {"-m", "2", "-d", "out"});
    for (int i = 1; i <= 261; ++i) {
        const std::string name = "src/" + std::to_string(i) + ".dxf";
        Write(name, kDrawing);
        arguments.push_back(name);
    }
    std::filesystem::create_directories(At("out"));

    const ProgramResult run = Run(arguments);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "261 written, 0 skipped, 0 failed; 522 entities removed, 261 recoloured\n");
    EXPECT_EQ(Read("out/$1.dxf"), kDrawingFiltered);
    EXPECT_EQ(Read("out/$261.dxf"), kDrawingFiltered);
}

// The window's 64000 lines are the default; --max-lines sets another limit,
// 0 none, for the run and for --list-layers alike.
TEST_F(CliTest, MaxLinesSetsTheLineLimit) {
    std::string padding;  // after EOF: the tail, which goes out as it stands
    for (int i = 0; i < 64000; ++i) padding += "999\r\n";
    Write("long.dxf", kDrawing + padding);
    std::filesystem::create_directories(At("out"));
    const struct {
        std::vector<std::string> limit;
        bool read;
    } cases[] = {{{}, false},
                 {{"--max-lines", "0"}, true},
                 {{"--max-lines=200000"}, true},
                 {{"--max-lines", "64000"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit.empty() ? "default" : c.limit.back());
        std::filesystem::remove(At("out/long.dxf"));
        const ProgramResult run =
            Run(With(With(kSelection, c.limit), {"-m", "3", "-d", "out", "long.dxf"}));
        const ProgramResult listed = Run(With(c.limit, {"--list-layers", "long.dxf"}));
        if (c.read) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, kOneWritten);
            EXPECT_EQ(Read("out/long.dxf"), kDrawingFiltered + padding);
            EXPECT_EQ(listed.status, 0) << listed.err;
        } else {
            // The option is named, so that the user knows what to change.
            const std::string refused =
                "long.dxf: 読み込みｴﾗｰ: it has " +
                std::to_string(std::count(kDrawing.begin(), kDrawing.end(), '\n') + 64000) +
                " lines, more than the limit of 64000 (--max-lines N sets the limit, "
                "--max-lines 0 reads files of any length)\n";
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, refused);
            EXPECT_FALSE(Exists("out/long.dxf"));
            EXPECT_EQ(listed.status, 1);
            EXPECT_EQ(listed.err, refused);
        }
    }
}

TEST_F(CliTest, MissingDestinationFolderIsAWriteErrorPerFileWithTheReason) {
    Write("a.dxf", kDrawing);
    Write("b.dxf", kDrawing);

    const ProgramResult run = Run(With(kSelection, {"-m", "2", "-d", "nowhere", "a.dxf", "b.dxf"}));

    EXPECT_EQ(run.status, 1);
    const std::string reason = ": No such file or directory (check that the folder exists)\n";
    EXPECT_EQ(run.err,
              "a.dxf: dxf_file 書き込みｴﾗｰ" + reason + "b.dxf: dxf_file 書き込みｴﾗｰ" + reason);
    EXPECT_EQ(run.out, "0 written, 0 skipped, 2 failed; 0 entities removed, 0 recoloured\n");
}

}  // namespace
}  // namespace tolvaner::cli::test
