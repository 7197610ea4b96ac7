/*
 * Turns the argument strings into a CommandLine, or into the one usage error that stops the
 * program. ParseCommandLine walks the arguments from left to right; each is a file name, the "--"
 * mark, or options that ReadLongOption or ReadShortOptions looks up in kOptions and gathers as
 * pairs of table row and value. Apply then writes each pair into the line, and CheckExclusions
 * judges the whole line once the loop has ended. The two readers move the caller's index when they
 * take the next argument as a value. They, Apply and CheckExclusions return a message on error and
 * nothing on success.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace tolvaner::cli {

namespace {

// Links a table row to its case in Apply. A new option needs an enumerator here, a kOptions row, a
// case in Apply and its lines in UsageText, since none of these is derived from another.
enum class Option {
    Types,
    Layers,
    Black,
    GroupNumbers,
    ExactLayers,
    Mode,
    Dest,
    Output,
    Settings,
    Log,
    Yes,
    MaxLines,
    DryRun,
    ListLayers,
    Help,
    Version,
};

// One row of the option table. takesValue steers the readers: true makes them take attached text
// or the next argument, false makes the long form refuse an attached value and lets a short group
// go on to its next letter.
struct OptionInfo {
    Option option;
    char shortName;  // 0: long form only
    std::string_view longName;
    bool takesValue;
};

// Both lookups return the first match, so names must be unique, apart from the 0 mark. The array
// size is written out and has to grow with the rows. Static storage lets the readers hand out
// plain pointers to rows.
constexpr std::array<OptionInfo, 16> kOptions = {{
    {Option::Types, 't', "types", true},
    {Option::Layers, 'l', "layers", true},
    {Option::Black, 'k', "black", false},
    {Option::GroupNumbers, 'g', "group-numbers", false},
    {Option::ExactLayers, 0, "exact-layers", false},
    {Option::Mode, 'm', "mode", true},
    {Option::Dest, 'd', "dest", true},
    {Option::Output, 'o', "output", true},
    {Option::Settings, 's', "settings", true},
    {Option::Log, 0, "log", true},
    {Option::Yes, 'y', "yes", false},
    {Option::MaxLines, 0, "max-lines", true},
    {Option::DryRun, 0, "dry-run", false},
    {Option::ListLayers, 0, "list-layers", false},
    {Option::Help, 'h', "help", false},
    {Option::Version, 0, "version", false},
}};

const OptionInfo* FindShort(char name) {
    auto info = std::find_if(kOptions.begin(), kOptions.end(),
                             [name](const OptionInfo& s) { return s.shortName == name; });
    return info != kOptions.end() ? &*info : nullptr;
}

// Whole names only: "--type" is not taken for "--types", and case counts.
const OptionInfo* FindLong(std::string_view name) {
    auto info = std::find_if(kOptions.begin(), kOptions.end(),
                             [name](const OptionInfo& s) { return s.longName == name; });
    return info != kOptions.end() ? &*info : nullptr;
}

// How an option is named in messages: "-t/--types", or "--dry-run".
std::string NameOf(const OptionInfo& info) {
    std::string name;
    if (info.shortName != 0) name = std::string("-") + info.shortName + "/";
    return name + "--" + std::string(info.longName);
}

// Items of a comma-separated list; empty items (",," or a trailing comma) are
// no names. Blanks are kept: names compare exactly.
void AppendItems(std::optional<std::vector<std::string>>& list, std::string_view text) {
    // Makes the list exist even when no item follows, so "-t ," leaves an empty list, which
    // differs from no -t at all.
    if (!list) list.emplace();
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, npos makes substr take all the rest, the last item. "LINE,,ARC," gives
        // LINE, an empty item, ARC and an empty item, of which two are kept.
        const std::string_view item = text.substr(0, comma);
        if (!item.empty()) list->emplace_back(item);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

// A count written in decimal digits alone, at most INT_MAX.
std::optional<int> WholeNumber(std::string_view text) {
    // INT_MAX has ten digits with a 32-bit int (2147483647), and the bound keeps value far inside
    // long long. Leading zeros count too, so "00000000005" is refused for its eleven characters.
    if (text.empty() || text.size() > 10) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Ten digits can still be too many: 2147483648 gets through the loop and stops here.
    if (value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Applies one option; a usage error comes back as its message.
std::optional<std::string> Apply(CommandLine& line, const OptionInfo& info,
                                 std::string_view value) {
    // Lists grow with each use, while a repeated single value replaces the earlier one: "-m 2 -m
    // 3" leaves mode 3.
    switch (info.option) {
        case Option::Types:
            AppendItems(line.types, value);
            break;
        case Option::Layers:
            AppendItems(line.layers, value);
            break;
        case Option::Black:
            line.black = true;
            break;
        case Option::GroupNumbers:
            line.groupNumbers = true;
            break;
        case Option::ExactLayers:
            line.exactLayers = true;
            break;
        case Option::Mode:
            // Comparing whole strings rejects "", "12" and "02", so exactly one digit is left for
            // the conversion below: '2' - '0' gives 2.
            if (value != "1" && value != "2" && value != "3") {
                return NameOf(info) + " takes 1, 2 or 3, not '" + std::string(value) + "'";
            }
            line.mode = value[0] - '0';
            break;
        case Option::Dest:
            line.dest = std::string(value);
            break;
        case Option::Output:
            line.output = std::string(value);
            break;
        case Option::Settings:
            line.settings = std::string(value);
            break;
        case Option::Log:
            line.log = std::string(value);
            break;
        case Option::Yes:
            line.yes = true;
            break;
        case Option::MaxLines: {
            const std::optional<int> lines = WholeNumber(value);
            if (!lines) {
                return NameOf(info) + " takes a number of lines (0 for no limit), not '" +
                       std::string(value) + "'";
            }
            line.maxLines = *lines;
            break;
        }
        case Option::DryRun:
            line.action = Action::DryRun;
            break;
        case Option::ListLayers:
            line.action = Action::ListLayers;
            break;
        case Option::Help:
            line.action = Action::Help;
            break;
        case Option::Version:
            line.action = Action::Version;
            break;
    }
    return std::nullopt;
}

// Pairs the message with a fresh CommandLine, so that nothing half filled reaches the caller.
ParsedCommandLine Failed(std::string message) { return {CommandLine{}, std::move(message)}; }

// The options of one argument with their values.
using FoundOptions = std::vector<std::pair<const OptionInfo*, std::string_view>>;

// One long option, "--name" or "--name=value", its value the next argument
// when it takes one and none is attached. A usage error comes back as its
// message.
std::optional<std::string> ReadLongOption(std::span<const std::string> arguments, std::size_t& i,
                                          FoundOptions& found) {
    const std::string_view argument = arguments[i];
    std::string_view name = argument.substr(2);
    std::optional<std::string_view> attached;
    // Splits at the first "=", so "--dest=a=b" gives the name dest and the value a=b.
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
        attached = name.substr(equals + 1);
        name = name.substr(0, equals);
    }
    const OptionInfo* info = FindLong(name);
    if (info == nullptr) return "unknown option '" + std::string(argument) + "'";
    // An empty attached value differs from none: "--types=" has its value and leaves the next
    // argument alone, and "--yes=" is refused.
    if (!info->takesValue && attached) return NameOf(*info) + " takes no value";
    if (info->takesValue && !attached) {
        // The next argument is taken whatever it looks like, so "--dest --yes" names a folder
        // "--yes". Advancing i keeps the loop in ParseCommandLine from reading it again as a file
        // or an option.
        if (i + 1 == arguments.size()) return NameOf(*info) + " needs a value";
        attached = arguments[++i];
    }
    found.emplace_back(info, attached.value_or(std::string_view{}));
    return std::nullopt;
}

// A group of short options ("-ky", "-tLINE"), of which only the last may take
// a value: the rest of the argument, or the next argument.
std::optional<std::string> ReadShortOptions(std::span<const std::string> arguments, std::size_t& i,
                                            FoundOptions& found) {
    const std::string_view argument = arguments[i];
    // Starts after the dash; the caller has made sure that a character follows it. "-kyt LINE"
    // yields k, y, and then t with LINE.
    for (std::size_t k = 1; k < argument.size(); ++k) {
        const OptionInfo* info = FindShort(argument[k]);
        if (info == nullptr) return "unknown option '-" + std::string(1, argument[k]) + "'";
        if (!info->takesValue) {
            found.emplace_back(info, std::string_view{});
            continue;
        }
        // The text after a letter that takes a value belongs to that value, even when it spells
        // options: "-tky" gives types the item ky. An "=" is kept as well, so "-t=LINE" has the
        // value "=LINE".
        std::string_view value = argument.substr(k + 1);
        if (value.empty()) {
            if (i + 1 == arguments.size()) return NameOf(*info) + " needs a value";
            value = arguments[++i];
        }
        found.emplace_back(info, value);
        break;
    }
    return std::nullopt;
}

// The options that cannot stand together on one line.
std::optional<std::string> CheckExclusions(const CommandLine& line, bool dryRun, bool listLayers) {
    if (dryRun && listLayers) return "--dry-run and --list-layers exclude each other";
    if (line.log && listLayers) {
        return "--log records runs; --list-layers runs nothing: give one of them";
    }
    if (line.groupNumbers && line.exactLayers) {
        return "-g/--group-numbers and --exact-layers exclude each other";
    }
    if (line.output && line.mode) return "-o/--output and -m/--mode exclude each other";
    return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
    CommandLine line;
    // Both options are remembered here because line.action keeps just the last one given, which
    // would hide that the two stood together.
    bool dryRun = false;
    bool listLayers = false;
    // Set by the first "--". From then on each argument is a file, so "-- -k" names a file "-k",
    // and a second "--" is a file too.
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            line.files.emplace_back(argument);  // "-" alone is a file name too
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }

        // The whole argument is read before any part of it is applied, so "-hx" is an error and
        // shows no help. The views in found point into arguments, which must stay unchanged until
        // Apply has copied the values.
        FoundOptions found;
        const std::optional<std::string> unreadable = argument.starts_with("--")
                                                          ? ReadLongOption(arguments, i, found)
                                                          : ReadShortOptions(arguments, i, found);
        if (unreadable) return Failed(*unreadable);

        for (const auto& [info, value] : found) {
            // Help and version answer at once, whatever else the line holds.
            if (info->option == Option::Help || info->option == Option::Version) {
                // A fresh line drops what earlier options set, and returning here skips the later
                // arguments and CheckExclusions. An error in an earlier argument has already
                // returned, so "--bogus --help" still fails. Apply has no error for these two
                // options, so its result is not looked at.
                CommandLine answer;
                Apply(answer, *info, value);
                return {std::move(answer), std::nullopt};
            }
            if (auto error = Apply(line, *info, value)) return Failed(std::move(*error));
            dryRun = dryRun || info->option == Option::DryRun;
            listLayers = listLayers || info->option == Option::ListLayers;
        }
    }

    // Waits for the end of the loop so that order does not matter: "-m 3 -o x" and "-o x -m 3"
    // fail alike.
    if (auto excluded = CheckExclusions(line, dryRun, listLayers)) {
        return Failed(std::move(*excluded));
    }
    return {std::move(line), std::nullopt};
}

// The text starts right after the opening parenthesis, so no blank line leads it. A closing
// parenthesis followed directly by a double quote would end the literal, so that pair must not
// occur in the text.
std::string UsageText() {
    return R"(Usage: tolvaner-batch [options] FILE...
Removes the entities of the given types on the given layers from DXF files,
as the Tolvaner window's run does.

  -t, --types LIST     entity type names to remove, comma-separated (any names,
                       compared exactly); a POLYLINE or INSERT takes its VERTEX,
                       ATTRIB and SEQEND records, which are not named alone
  -l, --layers LIST    layer names, comma-separated, compared exactly with each
                       file's layer names read in the file's own encoding
                       (UTF-8 from the AutoCAD 2007 format, AC1021, on; else
                       the code page its $DWGCODEPAGE names; else Shift-JIS,
                       CP932); a name holding "*" (any characters) or "?"
                       (one character) is a wildcard ("A-*", "?-0"), which
                       costs no real name: layer names cannot hold them; a
                       listed name g-l (hex digit, "-", hex digit) also
                       matches the Jw_cad layer names "_g-l_<anything>" and
                       "g-l <anything>", digits compared without regard to
                       case ("3-A" matches "_3-a_壁" and "3-a 壁"), and so
                       does a wildcard that matches g-l ("3-?")
      --exact-layers   no wildcards and no Jw_cad form: every listed name
                       matches the layer of exactly that name only
  -k, --black          set the colour value (group code 62) of every kept
                       entity that has one to 7
  -g, --group-numbers  the Jw_cad form (the default; kept for old scripts)
  -m, --mode N         1: over the source file; 2: "$" + name in --dest;
                       3: same name in --dest
  -d, --dest DIR       destination folder for modes 2 and 3
  -o, --output FILE    the destination of a single FILE (instead of --mode)
  -s, --settings FILE  take types, layers, colour option, mode and destination
                       from a settings file (tolvaner.ini) that the window
                       wrote; options given on the line win
  -y, --yes            replace existing destinations without asking
      --log FILE       append a record of the run to FILE, as the window
                       does to tolvaner.log: the date, the choices, each
                       file's result with its counts and messages, and the
                       totals; the oldest runs go when it would pass 4 MiB
      --max-lines N    refuse files of more than N lines, as the window does
                       with 64000 (the default); 0 reads files of any length
      --dry-run        write nothing; report per file what would be removed
                       and recoloured
      --list-layers    write nothing; list each file's layers in its ENTITIES
                       section as read in the file's encoding, with the number
                       of entities of each type; with -l or -s, also the
                       listed names that take each layer, and those that
                       take none
  -h, --help           show this text
      --version        show the program's version

Repeated -t and -l add to their lists. An existing destination is replaced
after a "y" on the terminal, or with --yes; without a terminal it is kept and
the file counts as skipped.

Exit status: 0 when no file failed, 1 when a file could not be read, was no
usable DXF file or could not be written, 2 for a usage error, 3 when the
report could not be written to standard output (a closed pipe too); 130,
143, 129 and 131 when ended by SIGINT, SIGTERM, SIGHUP and SIGQUIT (no
temporary file is left behind).
)";
}

}  // namespace tolvaner::cli
