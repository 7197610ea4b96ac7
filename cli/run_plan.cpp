#include "cli/run_plan.h"

#include <filesystem>
#include <system_error>

#include "batch/batch_job.h"
#include "batch/chain_members.h"
#include "batch/entity_table.h"
#include "batch/text_table.h"
#include "platform/windows_path.h"
#include "settings/settings_parse.h"
#include "settings/settings_reader.h"

namespace tolvaner::cli {

namespace {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The steps of a plan: each fills in its part of the plan, or says why it
// cannot.
using Refusal = std::optional<std::string>;

// The items of a settings file that a run takes.
struct SettingsItems {
    std::vector<std::string> types;
    std::vector<std::string> layers;
    int blackMode = 0;
    int saveMode = 0;
    std::string dstPath;  // a program path as the window wrote it; may be empty
};

// The file's bytes, from a file (not a folder) no larger than a settings
// file can be.
Refusal ReadSettingsBytes(const platform::FileSystem& fs, std::string_view typed,
                          std::string& bytes) {
    const auto path = ProgramPathOf(fs, typed);
    if (!path) return "the settings file " + Quoted(typed) + " is not a path on a drive";
    if (fs.IsFolder(*path)) {
        return "the settings file " + Quoted(typed) + " is a folder: name the tolvaner.ini in it";
    }
    const platform::FsStatus read = fs.ReadFile(*path, bytes, settings::kMaxSettingsFileBytes);
    if (read) return std::nullopt;
    if (read.error == platform::FsError::TooLarge) {
        return "the settings file " + Quoted(typed) + " is larger than a settings file can be (" +
               std::to_string(settings::kMaxSettingsFileBytes) + " bytes): it is not read";
    }
    return "cannot read the settings file " + Quoted(typed) + ": " + platform::Describe(read.error);
}

// Which line of the file is not as the window writes it, and how.
std::string WhyNotParsed(std::string_view typed, const settings::SettingsFailure& failure) {
    const std::string line = std::to_string(failure.line);
    switch (failure.problem) {
        case settings::LineProblem::NotUtf8:
            return "the settings file " + Quoted(typed) +
                   " begins with the UTF-8 byte-order mark, but line " + line + " (" +
                   settings::Describe(failure.item) +
                   ") is not UTF-8: save it again from the window, or as UTF-8";
        case settings::LineProblem::TooLong:
            return "the settings file " + Quoted(typed) + " holds a layer name on line " + line +
                   " longer than " + std::to_string(settings::kMaxLayerNameBytes) +
                   " bytes, which no drawing's layer can have";
        case settings::LineProblem::Missing:
            break;
    }
    return "the settings file " + Quoted(typed) + " holds no " + settings::Describe(failure.item) +
           " on line " + line;
}

// The ticked types, the listed layers (slots past the count hold names left
// from a longer list), the colour option, the naming and the destination.
SettingsItems ItemsOf(const settings::SettingsRecord& record) {
    SettingsItems items;
    for (int i = 0; i < batch::kEntityBoxCount; ++i) {
        if (record.IniCheck[static_cast<std::size_t>(i)] == 1) {
            items.types.emplace_back(batch::kEntityTypeNames[static_cast<std::size_t>(i)]);
        }
    }
    const int count = settings::StoredLayerCount(batch::CountValue(record.IniLayer[0]));
    for (int k = 1; k <= count; ++k) {
        items.layers.push_back(record.IniLayer[static_cast<std::size_t>(k)]);
    }
    items.blackMode = record.IniBlackMode;
    items.saveMode = record.IniSaveMode;
    items.dstPath = record.IniDstPath;
    return items;
}

Refusal ReadSettings(const platform::FileSystem& fs, std::string_view typed, SettingsItems& items) {
    std::string bytes;
    if (Refusal refused = ReadSettingsBytes(fs, typed, bytes)) return refused;
    const settings::SettingsParse parse = settings::ParseSettings(bytes);
    if (parse.failure) return WhyNotParsed(typed, *parse.failure);
    items = ItemsOf(parse.record);
    return std::nullopt;
}

PlanResult Refused(std::string message) { return {std::nullopt, std::move(message)}; }

std::string ModeName(int mode) { return "mode " + std::to_string(mode); }

// Told before the run, not after it.
Refusal TakeLog(const CommandLine& line, const platform::FileSystem& fs, RunPlan& plan) {
    if (!line.log) return std::nullopt;
    auto log = ProgramPathOf(fs, *line.log);
    if (!log) {
        return "the log " + Quoted(*line.log) +
               " is not a path on a drive: " + WhyNoProgramPath(*line.log);
    }
    if (!fs.IsFolder(platform::ParentOf(*log))) {
        return "the log " + Quoted(*line.log) + " lies in no folder that exists";
    }
    if (fs.IsFolder(*log)) return "the log " + Quoted(*line.log) + " is a folder";
    plan.logPath = std::move(*log);
    return std::nullopt;
}

// A file the program cannot address fails alone, when its turn comes.
void TakeFiles(const CommandLine& line, const platform::FileSystem& fs, RunPlan& plan) {
    ResolvedFolders resolvedFolders;  // the files of one folder: it is walked once
    for (const std::string& typed : line.files) {
        if (auto path = ProgramPathOf(fs, typed, &resolvedFolders)) {
            plan.files.push_back({typed, std::move(*path), {}});
        } else {
            plan.files.push_back({typed, {}, WhyNoProgramPath(typed)});
        }
    }
}

// The census needs nothing but the files; listed names, from the line or a
// settings file, say which layers they take.
Refusal TakeListedLayers(const CommandLine& line, const platform::FileSystem& fs, RunPlan& plan) {
    if (line.layers) {
        plan.layers = *line.layers;
    } else if (line.settings) {
        SettingsItems fromSettings;
        if (auto error = ReadSettings(fs, *line.settings, fromSettings)) return error;
        plan.layers = std::move(fromSettings.layers);
    }
    return std::nullopt;
}

// What is removed: the types and layers, from the line or else the settings
// file, and the colour option.
Refusal TakeSelection(const CommandLine& line, const SettingsItems& fromSettings,
                      std::string_view orSettings, RunPlan& plan) {
    plan.types = line.types.value_or(fromSettings.types);
    if (plan.types.empty()) {
        return "no entity types to remove: give -t/--types" + std::string(orSettings);
    }
    if (plan.types.size() > static_cast<std::size_t>(batch::kEntityBoxCount)) {
        return "at most " + std::to_string(batch::kEntityBoxCount) +
               " entity types can be removed in one run, " + std::to_string(plan.types.size()) +
               " are given";
    }
    if (const auto lone = batch::FindLoneChainMember(plan.types)) {
        const std::string owners(lone->owners);
        return lone->type + " records belong to the " + owners +
               " before them and are removed with it: give " + owners + " in -t/--types, not " +
               lone->type + " alone, which would leave a drawing that no DXF reader opens";
    }
    plan.layers = line.layers.value_or(fromSettings.layers);
    if (plan.layers.empty()) return "no layer names: give -l/--layers" + std::string(orSettings);
    if (plan.layers.size() > static_cast<std::size_t>(batch::MaxLayers)) {
        return "at most " + std::to_string(batch::MaxLayers) + " layer names can be listed, " +
               std::to_string(plan.layers.size()) + " are given";
    }
    plan.blackMode = line.black || fromSettings.blackMode == 1 ? 1 : 0;
    return std::nullopt;
}

// Modes 1 to 3, from the line or else the settings file; mode 4 is --output's.
Refusal TakeSaveMode(const CommandLine& line, const SettingsItems& fromSettings,
                     std::string_view orSettings, RunPlan& plan) {
    if (line.mode) {
        plan.saveMode = *line.mode;
    } else if (fromSettings.saveMode >= batch::kSaveOverSource &&
               fromSettings.saveMode <= batch::kSaveSameName) {
        plan.saveMode = fromSettings.saveMode;
    } else if (line.settings && fromSettings.saveMode == batch::kSaveAskEachName) {
        return "the settings file's mode 4 asks a name for each file, which the command "
               "line cannot: give -m/--mode or -o/--output";
    } else {
        return "no save mode: give -m/--mode or -o/--output" + std::string(orSettings);
    }
    return std::nullopt;
}

// The folder of modes 2 and 3, from the line or else the settings file.
Refusal TakeDestination(const CommandLine& line, const platform::FileSystem& fs,
                        const SettingsItems& fromSettings, RunPlan& plan) {
    if (line.dest) {
        auto dest = ProgramPathOf(fs, *line.dest);
        if (!dest) {
            return "the destination " + Quoted(*line.dest) +
                   " is not a path on a drive: " + WhyNoProgramPath(*line.dest);
        }
        plan.dstPath = std::move(*dest);
    } else {
        plan.dstPath = fromSettings.dstPath;
        // Checked here as --dest is, rather than failing every file.
        if (!plan.dstPath.empty() && !fs.FullPath(plan.dstPath)) {
            return "the settings file's destination folder " + Quoted(plan.dstPath) +
                   " is on no drive of this machine: give -d/--dest";
        }
    }
    if (plan.dstPath.empty()) {
        return ModeName(plan.saveMode) + " needs a destination folder: give -d/--dest";
    }
    return std::nullopt;
}

// Where the results go: --output's file, nowhere in a dry run, or the save
// mode's place.
Refusal TakeWhereToWrite(const CommandLine& line, const platform::FileSystem& fs,
                         const SettingsItems& fromSettings, std::string_view orSettings,
                         RunPlan& plan) {
    if (line.output) {
        auto output = ProgramPathOf(fs, *line.output);
        if (!output) {
            return "the output " + Quoted(*line.output) +
                   " is not a path on a drive: " + WhyNoProgramPath(*line.output);
        }
        plan.saveMode = batch::kSaveAskEachName;
        plan.outputPath = std::move(*output);
        return std::nullopt;
    }
    // Nothing is written, so no destination is needed.
    if (line.action == Action::DryRun) {
        plan.saveMode = batch::kSaveSameName;
        return std::nullopt;
    }
    if (auto refused = TakeSaveMode(line, fromSettings, orSettings, plan)) return refused;
    if (plan.saveMode == batch::kSaveOverSource) return std::nullopt;
    return TakeDestination(line, fs, fromSettings, plan);
}

PlanResult Made(RunPlan& plan, Refusal refused) {
    if (refused) return Refused(std::move(*refused));
    return {std::move(plan), {}};
}

// A typed path made absolute against the working directory, asked once for
// all the paths that share `resolvedFolders`; on Windows by the system's own
// rules, which know the paths relative to a drive ("D:a", "\a").
std::filesystem::path Absolute(const std::filesystem::path& typed, ResolvedFolders* resolvedFolders,
                               std::error_code& error) {
#ifndef _WIN32
    if (resolvedFolders != nullptr && typed.is_relative()) {
        std::filesystem::path& working = resolvedFolders->workingDirectory;
        if (working.empty()) working = std::filesystem::current_path(error);
        return working / typed;
    }
#else
    (void)resolvedFolders;
#endif
    return std::filesystem::absolute(typed, error);
}

}  // namespace

std::optional<std::string> ProgramPathOf(const platform::FileSystem& fs, std::string_view native,
                                         ResolvedFolders* resolvedFolders) {
    if (native.empty()) return std::nullopt;
    std::error_code error;
    std::filesystem::path absolute = Absolute(PathFromUtf8(native), resolvedFolders, error);
    if (error) return std::nullopt;
        // Windows resolves ".." in the text, as the program path does; POSIX
        // from the target of a link to a folder, so the folder is resolved here.
        // The name stays as typed: a link to a file is followed when it is read
        // and when it is replaced, and names the results in modes 2 and 3.
#ifndef _WIN32
    const std::filesystem::path name = absolute.filename();
    const bool namesAFile = !name.empty() && name != "." && name != "..";
    const std::filesystem::path folder = namesAFile ? absolute.parent_path() : absolute;
    // The files of one folder: the folder is walked once.
    if (resolvedFolders != nullptr) {
        if (const auto known = resolvedFolders->folders.find(folder);
            known != resolvedFolders->folders.end()) {
            return fs.FromNativePath(namesAFile ? known->second / name : known->second);
        }
    }
    // Not through a link the program would not follow later either.
    if (!platform::CheckLinksOnTheWay(folder)) return std::nullopt;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    if (!error) {
        absolute = namesAFile ? resolved / name : resolved;
        if (resolvedFolders != nullptr) {
            resolvedFolders->folders.emplace(folder, std::move(resolved));
        }
    }
#else
    (void)resolvedFolders;  // Windows resolves the folder as it opens the path
#endif
    return fs.FromNativePath(absolute);
}

std::string WhyNoProgramPath(std::string_view native) {
    const std::filesystem::path path = PathFromUtf8(native);
    for (const auto& element : path) {
        const std::u8string text = element.u8string();
        const std::string name(text.begin(), text.end());
        if (name.empty() || name == "/" || name == "." || name == "..") continue;
        if (auto why = platform::WhyNoWindowsName(name)) return std::move(*why);
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (const platform::FsStatus links = platform::CheckLinksOnTheWay(absolute); !error && !links) {
        return platform::Explain(links);
    }
    return "it lies on no drive of this machine";
}

PlanResult MakeRunPlan(const CommandLine& line, const platform::FileSystem& fs) {
    RunPlan plan;
    plan.action = line.action;
    plan.jwcadForm = !line.exactLayers;
    plan.wildcards = !line.exactLayers;
    plan.yes = line.yes;
    plan.maxLines = line.maxLines;
    if (auto refused = TakeLog(line, fs, plan)) return Refused(std::move(*refused));

    if (line.files.empty()) return Refused("no FILE given");
    TakeFiles(line, fs, plan);
    if (line.action == Action::ListLayers) return Made(plan, TakeListedLayers(line, fs, plan));

    if (line.output && plan.files.size() > 1) {
        return Refused("-o/--output names the destination of a single FILE, but " +
                       std::to_string(plan.files.size()) + " are given");
    }

    SettingsItems fromSettings;
    if (line.settings) {
        if (auto error = ReadSettings(fs, *line.settings, fromSettings)) return Refused(*error);
    }
    const std::string orSettings = line.settings ? "" : " (or a settings file with -s/--settings)";
    if (auto refused = TakeSelection(line, fromSettings, orSettings, plan)) {
        return Refused(std::move(*refused));
    }
    return Made(plan, TakeWhereToWrite(line, fs, fromSettings, orSettings, plan));
}

}  // namespace tolvaner::cli
