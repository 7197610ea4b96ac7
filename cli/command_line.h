#pragma once
// The options of tolvaner-batch as written on its command line, before any
// settings file is read or any path is resolved. Only the form is checked
// here (known options, their values, which ones exclude each other); what a
// run needs as a whole is checked by MakeRunPlan (run_plan.h). Error policy:
// a line that cannot be taken comes back with the message to print; nothing
// throws.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dxf_line_buffer.h"

namespace tolvaner::cli {

enum class Action {
    Run,
    DryRun,      // read and filter, write nothing
    ListLayers,  // read and count the layers, write nothing
    Help,
    Version,
};

struct CommandLine {
    Action action = Action::Run;
    // Lists given on the line; nothing when the option was not given, so that
    // a settings file can fill them in. Repeated options add to the list.
    std::optional<std::vector<std::string>> types;
    std::optional<std::vector<std::string>> layers;
    bool black = false;
    bool groupNumbers = false;  // -g given: asks for the Jw_cad form, which is on anyway
    bool exactLayers = false;   // --exact-layers: no Jw_cad form
    std::optional<int> mode;    // 1 to 3
    // Native paths as typed (UTF-8).
    std::optional<std::string> dest;
    std::optional<std::string> output;
    std::optional<std::string> settings;
    std::optional<std::string> log;  // --log: the run log to append to
    bool yes = false;
    int maxLines = engine::MaxLines;  // engine::kNoLineLimit: any length
    std::vector<std::string> files;
};

struct ParsedCommandLine {
    CommandLine line;
    std::optional<std::string> error;  // a usage error: what is wrong
};

// The arguments after the program's name, UTF-8. Short options may be
// grouped ("-ky") and take their value attached or as the next argument
// ("-tLINE", "-t LINE"); long ones as "--types LINE" or "--types=LINE".
// "--" ends the options.
ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments);

// Shown after the reason of a file over the line limit.
inline constexpr std::string_view kLineLimitAdvice =
    "--max-lines N sets the limit, --max-lines 0 reads files of any length";

// The text of --help.
std::string UsageText();

}  // namespace tolvaner::cli
