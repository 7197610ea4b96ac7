#include "batch/run_ledger.h"

#include <algorithm>

namespace tolvaner::batch {

void RunLedger::ExpectSources(const platform::FileSystem& fs,
                              const std::vector<std::string>& paths) {
    for (const std::string& path : paths) sources_.push_back({fs.IdentityOf(path), path, {}});
}

std::optional<std::string> RunLedger::Collision(const platform::FileSystem& fs,
                                                std::string_view destination) const {
    const auto identity = fs.IdentityOf(destination);
    if (!identity) return std::nullopt;  // nothing there yet: nothing to lose
    const auto same = [&](const Entry& entry) { return entry.identity == identity; };
    const auto first =
        sources_.begin() + static_cast<std::ptrdiff_t>(std::min(next_, sources_.size()));
    if (const auto source = std::find_if(first, sources_.end(), same); source != sources_.end()) {
        return "the destination is " + Shown(source->path) +
               ", a source file this run has still to read: it is not replaced (choose another "
               "destination folder or save mode)";
    }
    if (const auto result = std::find_if(written_.begin(), written_.end(), same);
        result != written_.end()) {
        return "this run has already written the result of " + Shown(result->source) +
               " there (as " + Shown(result->path) +
               "): it is not replaced (two sources give the same destination)";
    }
    return std::nullopt;
}

void RunLedger::Written(const platform::FileSystem& fs, std::string_view destination,
                        std::string_view source) {
    written_.push_back({fs.IdentityOf(destination), std::string(destination), std::string(source)});
}

std::vector<std::pair<std::string, platform::FsStatus>> RunLedger::FlushWritten(
    const platform::FileSystem& fs) const {
    std::vector<std::string> paths;
    for (const Entry& entry : written_) paths.push_back(entry.path);
    std::vector<std::pair<std::string, platform::FsStatus>> failed;
    for (const auto& [index, status] : fs.FlushToDevice(paths)) {
        failed.emplace_back(paths[index], status);
    }
    return failed;
}

}  // namespace tolvaner::batch
