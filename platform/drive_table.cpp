// The drive table: letters and the machine's folders they stand for.

#include "platform/drive_table.h"

#include <algorithm>
#include <utility>

#include "platform/windows_path.h"

namespace tolvaner::platform {

namespace {

// "/a/b/" and "/a/./b" name the folder "/a/b"; a root keeps its separator.
std::filesystem::path NormalRoot(const std::filesystem::path& root) {
    std::filesystem::path normal = root.lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

}  // namespace

DriveTable& DriveTable::Add(char letter, std::filesystem::path root) {
    const char upper = DriveLetterOf(letter);
    if (upper == 0) return *this;
    auto at = std::lower_bound(entries_.begin(), entries_.end(), upper,
                               [](const DriveEntry& e, char l) { return e.letter < l; });
    if (at != entries_.end() && at->letter == upper) {
        at->root = NormalRoot(root);
    } else {
        entries_.insert(at, DriveEntry{upper, NormalRoot(root)});
    }
    return *this;
}

const DriveEntry* DriveTable::Find(char letter) const {
    const char upper = DriveLetterOf(letter);
    for (const DriveEntry& entry : entries_) {
        if (entry.letter == upper) return &entry;
    }
    return nullptr;
}

}  // namespace tolvaner::platform
