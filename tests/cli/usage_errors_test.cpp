// tolvaner-batch refusing a command line: status 2, a message that says what
// is missing or wrong, and nothing read or written.
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {
namespace {

// Gives the program command lines it must refuse and checks for each that the status is 2, that
// standard output is empty and that standard error holds the expected message and the hint about
// --help. The parameterised test also compares snapshots from before and after the run, so that a
// refusal leaves the files as they were. Two plain tests follow: one builds a layer list too long
// to write out in the table, the other covers --help and --version, which must end with status 0.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;  // the first line of standard error, after "tolvaner-batch: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase; without it a failing case would be printed as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the case to CliTest, so the table-driven test uses the same helpers as
// the plain ones.
class UsageErrors : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrors, ExitTwoSayingWhatIsWrongAndTouchNothing) {
    const UsageCase& c = GetParam();
    Write("a.dxf", kDrawing);
    Write("b.dxf", kDrawing);
    // Besides being an old result that must survive, this makes "out" an existing folder, which
    // the LogIsAFolder case relies on.
    Write("out/a.dxf", "old\r\n");
    // Taken after the last Write and before Run; any earlier, the test's own files would count as
    // changes.
    const auto before = Snapshot();

    const ProgramResult run = Run(c.arguments);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The whole of standard error is compared, so a second complaint would fail the case. A new
    // case should hold a single fault, or its result depends on which one the program looks for
    // first.
    EXPECT_EQ(run.err, "tolvaner-batch: " + std::string(c.message) +
                           "\nTry 'tolvaner-batch --help' for more.\n");
    EXPECT_EQ(Snapshot(), before);
}

// Some cases turn on details. A lone comma yields no type name, so it gets the same message as a
// missing -t. In -kx the k is accepted and only x is named. 99999999999 is all digits, yet more
// than 32 bits can hold, and is refused like 64k. LINE,VERTEX,INSERT fails although INSERT is
// there, since VERTEX needs POLYLINE; ATTRIB,POLYLINE is the reverse, lacking INSERT. The lambda
// puts each case's name into its test's name, so GoogleTest needs them unique and without spaces
// or dashes.
INSTANTIATE_TEST_SUITE_P(
    Cli, UsageErrors,
    ::testing::Values(
        UsageCase{"NoFile", {"-t", "LINE", "-l", "1-0", "-m", "1"}, "no FILE given"},
        UsageCase{"NoTypes",
                  {"-l", "1-0", "-m", "1", "a.dxf"},
                  "no entity types to remove: give -t/--types (or a settings file with "
                  "-s/--settings)"},
        UsageCase{"OnlyEmptyTypeNames",
                  {"-t", ",", "-l", "1-0", "-m", "1", "a.dxf"},
                  "no entity types to remove: give -t/--types (or a settings file with "
                  "-s/--settings)"},
        UsageCase{"NoLayers",
                  {"-t", "LINE", "-m", "1", "a.dxf"},
                  "no layer names: give -l/--layers (or a settings file with -s/--settings)"},
        UsageCase{"NoMode",
                  {"-t", "LINE", "-l", "1-0", "a.dxf"},
                  "no save mode: give -m/--mode or -o/--output (or a settings file with "
                  "-s/--settings)"},
        UsageCase{"ModeTwoWithoutDest",
                  {"-t", "LINE", "-l", "1-0", "-m", "2", "a.dxf"},
                  "mode 2 needs a destination folder: give -d/--dest"},
        UsageCase{"ModeThreeWithoutDest",
                  {"-t", "LINE", "-l", "1-0", "-m", "3", "-y", "a.dxf"},
                  "mode 3 needs a destination folder: give -d/--dest"},
        UsageCase{"ModeFour",
                  {"-t", "LINE", "-l", "1-0", "-m", "4", "a.dxf"},
                  "-m/--mode takes 1, 2 or 3, not '4'"},
        UsageCase{"UnknownLongOption",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "--recursive", "a.dxf"},
                  "unknown option '--recursive'"},
        UsageCase{"UnknownShortOptionInAGroup",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "-kx", "a.dxf"},
                  "unknown option '-x'"},
        UsageCase{"OptionWithoutItsValue",
                  {"-l", "1-0", "-m", "1", "a.dxf", "-t"},
                  "-t/--types needs a value"},
        UsageCase{"MaxLinesNotANumber",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "--max-lines", "64k", "a.dxf"},
                  "--max-lines takes a number of lines (0 for no limit), not '64k'"},
        UsageCase{"MaxLinesNegative",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "--max-lines=-1", "a.dxf"},
                  "--max-lines takes a number of lines (0 for no limit), not '-1'"},
        UsageCase{"MaxLinesTooLarge",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "--max-lines", "99999999999", "a.dxf"},
                  "--max-lines takes a number of lines (0 for no limit), not '99999999999'"},
        UsageCase{"FlagGivenAValue",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "--yes=no", "a.dxf"},
                  "-y/--yes takes no value"},
        UsageCase{"OutputWithSeveralFiles",
                  {"-t", "LINE", "-l", "1-0", "-o", "out/x.dxf", "a.dxf", "b.dxf"},
                  "-o/--output names the destination of a single FILE, but 2 are given"},
        UsageCase{"OutputAndMode",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "-o", "out/x.dxf", "a.dxf"},
                  "-o/--output and -m/--mode exclude each other"},
        UsageCase{"DryRunAndListLayers",
                  {"--dry-run", "--list-layers", "a.dxf"},
                  "--dry-run and --list-layers exclude each other"},
        UsageCase{"JwcadFormAndExactLayers",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "-g", "--exact-layers", "a.dxf"},
                  "-g/--group-numbers and --exact-layers exclude each other"},
        UsageCase{"TenTypes",
                  {"-t", "LINE,POINT,CIRCLE,ARC,SOLID,TEXT,POLYLINE,TRACE,DIMENSION,INSERT", "-l",
                   "1-0", "-m", "1", "a.dxf"},
                  "at most 9 entity types can be removed in one run, 10 are given"},
        // The records of a chain go with their POLYLINE or INSERT: alone, the
        // chain would be cut and the drawing open in no DXF reader.
        UsageCase{"SeqendAlone",
                  {"-t", "SEQEND", "-l", "0", "-m", "1", "a.dxf"},
                  "SEQEND records belong to the POLYLINE or INSERT before them and are removed "
                  "with it: give POLYLINE or INSERT in -t/--types, not SEQEND alone, which would "
                  "leave a drawing that no DXF reader opens"},
        UsageCase{"VertexWithoutItsPolyline",
                  {"-t", "LINE,VERTEX,INSERT", "-l", "0", "-m", "1", "a.dxf"},
                  "VERTEX records belong to the POLYLINE before them and are removed with it: "
                  "give POLYLINE in -t/--types, not VERTEX alone, which would leave a drawing "
                  "that no DXF reader opens"},
        UsageCase{"AttribWithoutItsInsertInADryRun",
                  {"--dry-run", "-t", "ATTRIB,POLYLINE", "-l", "0", "a.dxf"},
                  "ATTRIB records belong to the INSERT before them and are removed with it: give "
                  "INSERT in -t/--types, not ATTRIB alone, which would leave a drawing that no "
                  "DXF reader opens"},
        UsageCase{"SettingsFileMissing",
                  {"-s", "none.ini", "-m", "1", "a.dxf"},
                  "cannot read the settings file 'none.ini': not found"},
        UsageCase{"LogAndListLayers",
                  {"--list-layers", "--log", "run.log", "a.dxf"},
                  "--log records runs; --list-layers runs nothing: give one of them"},
        UsageCase{"LogInNoFolder",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "--log", "none/run.log", "a.dxf"},
                  "the log 'none/run.log' lies in no folder that exists"},
        UsageCase{"LogIsAFolder",
                  {"-t", "LINE", "-l", "1-0", "-m", "1", "--log", "out", "a.dxf"},
                  "the log 'out' is a folder"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(CliTest, MoreLayersThanAJobHoldsAreRefused) {
    Write("a.dxf", kDrawing);
    std::string layers = "0-0";
    // Adds L1 to L256 to the one name already there, which makes 257 different names, one more
    // than the limit and so the shortest list that must be refused.
    for (int i = 1; i <= 256; ++i) layers += ",L" + std::to_string(i);

    // With -m 1 the source is also the destination, and -y lifts the overwrite question, so the
    // layer count is what has to stop this run.
    const ProgramResult run = Run({"-t", "LINE", "-l", layers, "-m", "1", "-y", "a.dxf"});

    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("at most 256 layer names can be listed, 257 are given"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Read("a.dxf"), kDrawing);
}

TEST_F(CliTest, HelpAndVersionAnswerOnStandardOutput) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* begins;
    };
    // The second case has -h after an option with its value and before an unknown one, and gives
    // no FILE: help must win over both faults, each of which ends in status 2 in the table above.
    const Case cases[] = {
        {"Help", {"--help"}, "Usage: tolvaner-batch [options] FILE..."},
        {"ShortHelpAmongOtherOptions", {"-t", "LINE", "-h", "--bogus"}, "Usage: tolvaner-batch"},
        {"Version", {"--version"}, "tolvaner-batch 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult run = Run(c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // Only the beginning is compared, which leaves the rest of the help text and the digits
        // after "1." free to change.
        EXPECT_TRUE(run.out.starts_with(c.begins)) << run.out;
    }
}

}  // namespace
}  // namespace tolvaner::cli::test
