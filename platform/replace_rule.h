#pragma once
// What a replace may find at the destination's name at the moment the new
// file takes it, and what it keeps of the file it wrote. The checks are made
// on the file the name leads to just before the new file is put in place,
// never earlier, so that what another program does meanwhile is seen.

#include <functional>

#include "platform/fs_status.h"
#include "platform/held_file.h"

namespace tolvaner::platform {

struct ReplaceRule {
    // False: the name must be free. The new file takes it by an operation that
    // fails when the name exists (AlreadyExists), so that a file made by
    // someone else meanwhile is never replaced unasked.
    bool replaceExisting = true;
    // Set: the name must still lead to this file, the one that was read,
    // in the folder it was read from, and the file must be as it was read
    // (size, change time); anything else fails with NotTheFileRead and
    // nothing is replaced.
    const HeldFile* fileRead = nullptr;
    // Set: asked about the file found at the name just before it is
    // replaced; false refuses the replace (Refused).
    std::function<bool(const FileIdentity& found)> mayReplace;
    // Set: receives the written file, held open, for the end of the run's
    // flush (FileSystem::FlushToDevice).
    HeldFile* written = nullptr;
    // Set with `written`: whether a descriptor of the written file is still
    // needed (POSIX), asked with its identity; false keeps the identity
    // alone, as for a file on a file system the run holds a file of already.
    // Unset: the descriptor is kept.
    std::function<bool(const FileIdentity& written)> holdOpen;
};

}  // namespace tolvaner::platform
