#pragma once
// What a run has yet to read and has already written, by the files
// themselves (the system's identity of a file), not by their names: so that
// no result replaces a source still to be read or a result the same run
// wrote, whatever links or a file system that folds case make of the names.
// At the end of the run the written files are put on the device, through a
// descriptor kept of one written file per file system, never by opening a
// name again. The window
// keeps one per run (RunFiles makes it); tolvaner-batch one for all its jobs.
// Error policy: nothing throws; a collision comes back as its reason.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace tolvaner::batch {

class RunLedger {
public:
    // How the reasons name a file; the program path when not set.
    std::function<std::string(std::string_view path)> display;

    // The sources the run will read, in the order it reads them.
    void ExpectSources(const platform::FileSystem& fs, const std::vector<std::string>& paths);
    // The next expected source is now in hand: it is no longer to come.
    void TakeSource() { ++next_; }

    // Why the destination, as a look at it found it (FileSystem::Examine),
    // must not be written now: it is a source still to be read, or a result
    // this run has written. Nothing when it may be.
    std::optional<std::string> Collision(const platform::PathEntry& destination) const;
    // The same for the file found at a destination's name: the check made
    // again just before a result takes the name.
    std::optional<std::string> CollisionWith(const platform::FileIdentity& found) const;
    // `written`: the file as the replace left it held (ReplaceRule::written).
    void Written(const platform::FileSystem& fs, std::string_view destination,
                 std::string_view source, platform::HeldFile written = {});
    // Whether a written file on this file system would be one more to hold
    // for the flush: false once one file of it is held (its identity alone
    // is kept then, ReplaceRule::holdOpen).
    bool NeedsHeld(const platform::FileIdentity& written) const;

    // Puts every written file on the device; the ones that failed (their
    // paths as written) with the reason.
    std::vector<std::pair<std::string, platform::FsStatus>> FlushWritten(
        const platform::FileSystem& fs) const;

private:
    struct Entry {
        std::optional<platform::FileIdentity> identity;
        std::string path;
        std::string source;  // for a written file: whose result it is
    };
    std::vector<Entry> sources_;
    std::size_t next_ = 0;  // the first source still to come
    std::vector<Entry> written_;
    // One written file held per file system, for the flush.
    std::vector<platform::HeldFile> held_;

    std::string Shown(std::string_view path) const {
        return display ? display(path) : std::string(path);
    }
};

}  // namespace tolvaner::batch
