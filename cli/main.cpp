// tolvaner-batch: the window's run from the command line, for scripts and
// scheduled tasks. The machine's drives, native paths turned into program
// paths once, the dialogs on the terminal.

#include <string>
#include <vector>

#include "cli/batch_command.h"
#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/exit_status.h"
#include "cli/layer_listing.h"
#include "cli/run_plan.h"
#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "platform/signals.h"

namespace {

int UsageError(const std::string& message) {
    tolvaner::cli::WriteError("tolvaner-batch: " + message +
                              "\nTry 'tolvaner-batch --help' for more.\n");
    return tolvaner::cli::kExitUsage;
}

// What the program did, unless its report could not be written: a script
// that reads the report must not take a lost one for "nothing to say".
int Finished(int status) {
    namespace cli = tolvaner::cli;
    const auto failure = cli::OutputFailure();
    if (!failure) return status;
    cli::WriteError("tolvaner-batch: cannot write the report to standard output: " + *failure +
                    "\n");
    return cli::kExitOutputFailed;
}

int Run(int argc, char* argv[]) {
    namespace cli = tolvaner::cli;
    const std::vector<std::string> arguments = cli::ArgumentsAsUtf8(argc, argv);
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(arguments);
    if (parsed.error) return UsageError(*parsed.error);
    if (parsed.line.action == cli::Action::Help) {
        cli::WriteOutput(cli::UsageText());
        return cli::kExitOk;
    }
    if (parsed.line.action == cli::Action::Version) {
        cli::WriteOutput("tolvaner-batch " TOLVANER_VERSION "\n");
        return cli::kExitOk;
    }

    tolvaner::platform::FileSystem fs(tolvaner::platform::DriveTable::System());
    const cli::PlanResult planned = cli::MakeRunPlan(parsed.line, fs);
    if (!planned.plan) return UsageError(planned.error);
    if (planned.plan->action == cli::Action::ListLayers) return cli::ListLayers(*planned.plan, fs);
    return cli::RunBatchCommand(*planned.plan, fs);
}

}  // namespace

int main(int argc, char* argv[]) {
    tolvaner::platform::PrepareForSignals();
    return Finished(Run(argc, argv));
}
