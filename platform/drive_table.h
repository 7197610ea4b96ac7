#pragma once
// Which drive letters exist and which folder of the machine each stands for.
// On Windows the default table holds the real drives ("C:" is C:\). Elsewhere
// the default table has one drive, C:, rooted at "/"; tests build their own
// tables (C: and D: on two temporary folders) to test what depends on drives.

#include <filesystem>
#include <vector>

namespace tolvaner::platform {

struct DriveEntry {
    char letter;                 // upper case
    std::filesystem::path root;  // the machine's folder the drive's root stands for
};

class DriveTable {
public:
    DriveTable() = default;

    // The machine's drives (see above).
    static DriveTable System();

    // Adds or replaces a drive. root must be an absolute path.
    DriveTable& Add(char letter, std::filesystem::path root);

    const std::vector<DriveEntry>& Entries() const { return entries_; }  // by letter
    const DriveEntry* Find(char letter) const;

private:
    std::vector<DriveEntry> entries_;
};

}  // namespace tolvaner::platform
