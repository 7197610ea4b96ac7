/*
 * Guards a run's results against one another and against its own sources by comparing file
 * identities. Sources are registered first, in reading order, and next_ moves on as each is taken.
 * A destination is checked against the sources from next_ on, then against the results already
 * recorded. Each result is recorded after its write, and the final flush goes through the held
 * files, at most one per device.
 */
#include "batch/run_ledger.h"

#include <algorithm>

namespace tolvaner::batch {

void RunLedger::ExpectSources(const platform::FileSystem& fs,
                              const std::vector<std::string>& paths) {
    // A path without an identity still gets its entry, because next_ counts entries; such an entry
    // matches no destination.
    for (const std::string& path : paths) sources_.push_back({fs.IdentityOf(path), path, {}});
}

std::optional<std::string> RunLedger::Collision(const platform::PathEntry& destination) const {
    if (!destination.identity) return std::nullopt;  // nothing there yet: nothing to lose
    return CollisionWith(*destination.identity);
}

std::optional<std::string> RunLedger::CollisionWith(const platform::FileIdentity& found) const {
    const auto same = [&](const Entry& entry) { return entry.identity == found; };
    // TakeSource counts without a bound, so next_ is capped at the list's size. With three sources
    // and two taken, only the third is searched.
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
                        std::string_view source, platform::HeldFile written) {
    // The path is looked up only when no held file is known. An entry left without an identity
    // neither collides nor is reported by the flush.
    const std::optional<platform::FileIdentity> identity =
        written.known() ? std::optional(written.Identity()) : fs.IdentityOf(destination);
    written_.push_back({identity, std::string(destination), std::string(source)});
    if (written.known() && NeedsHeld(written.Identity())) held_.push_back(std::move(written));
}

bool RunLedger::NeedsHeld(const platform::FileIdentity& written) const {
    return std::none_of(held_.begin(), held_.end(), [&](const platform::HeldFile& held) {
        return held.Identity().device == written.device;
    });
}

std::vector<std::pair<std::string, platform::FsStatus>> RunLedger::FlushWritten(
    const platform::FileSystem& fs) const {
    std::vector<const platform::HeldFile*> files;
    for (const platform::HeldFile& held : held_) files.push_back(&held);
    std::vector<std::pair<std::string, platform::FsStatus>> failed;
    const auto flushFailures = fs.FlushToDevice(files);
    // A file system that failed fails every file written on it.
    for (const Entry& entry : written_) {
        for (const auto& [index, status] : flushFailures) {
            // index counts in files, which was filled in the order of held_, so it picks the same
            // file here.
            if (entry.identity && entry.identity->device == held_[index].Identity().device) {
                failed.emplace_back(entry.path, status);
                break;
            }
        }
    }
    return failed;
}

}  // namespace tolvaner::batch
