#pragma once
// What one invocation of tolvaner-batch is to do, complete: the command line
// with a settings file's items filled in where the line gives none, and every
// native path turned into the program's Windows form once. Error policy: a
// plan that cannot be made comes back with the usage error to print (what is
// missing or wrong); nothing throws and nothing is written.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "engine/delete_selection.h"
#include "platform/file_system.h"

namespace tolvaner::cli {

struct SourceFile {
    std::string typed;      // as on the command line, for the messages
    std::string path;       // absolute program path ("C:\home\a\x.dxf"); empty when it has none
    std::string whyNoPath;  // when path is empty: why, for the file's failure
};

struct RunPlan {
    Action action = Action::Run;  // Run, DryRun or ListLayers
    std::vector<SourceFile> files;
    std::vector<std::string> types;   // UTF-8, in the order given
    std::vector<std::string> layers;  // UTF-8, in the order given; --list-layers: may be none
    int blackMode = 0;
    bool jwcadForm = engine::kJwcadFormByDefault;  // off with --exact-layers
    bool wildcards = engine::kWildcardsByDefault;  // off with --exact-layers
    // batch::kSaveOverSource, kSaveDollarPrefixed or kSaveSameName; with
    // --output, kSaveAskEachName, its name answered by outputPath. A dry run
    // writes nothing and takes kSaveSameName with no destination.
    int saveMode = 0;
    std::string dstPath;     // program path; modes 2 and 3
    std::string outputPath;  // program path; --output
    bool yes = false;
    std::string logPath;  // program path; --log; empty: no log
    int maxLines = 0;     // the longest file read, in lines; engine::kNoLineLimit: any
};

struct PlanResult {
    std::optional<RunPlan> plan;
    std::string error;  // the usage error when there is no plan
};

// The program path of a native path typed on the command line: made absolute
// against the process's working directory, its folder resolved as the system
// resolves it (links and "..", so that "L/../x.dxf" is the file that opening
// it reads), then placed on a drive of fs. Nothing for an empty path or one
// that lies on no drive or holds a name that a Windows path cannot.
// What ProgramPathOf worked out for the paths before, for the next ones: the
// working directory (asked once) and the folders it resolved.
struct ResolvedFolders {
    std::filesystem::path workingDirectory;  // empty until a relative path needs it
    std::map<std::filesystem::path, std::filesystem::path> folders;
};
std::optional<std::string> ProgramPathOf(const platform::FileSystem& fs, std::string_view native,
                                         ResolvedFolders* resolvedFolders = nullptr);

// Why a typed path has no program path, for the user.
std::string WhyNoProgramPath(std::string_view native);

PlanResult MakeRunPlan(const CommandLine& line, const platform::FileSystem& fs);

}  // namespace tolvaner::cli
