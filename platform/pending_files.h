#pragma once
// The named temporary files that a replace is writing right now, so that a
// signal ending the program can remove them (signals.h). A fixed table, read
// by the signal handler without locks or allocation. Internal to platform/.

#include <filesystem>

namespace tolvaner::platform::native {

// Registers a temporary file's name for its lifetime. A name longer than the
// table's slots is not registered (such a path cannot be made anyway).
class PendingFile {
public:
    explicit PendingFile(const std::filesystem::path& path);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

private:
    int slot_ = -1;
};

// Calls remove(name) for each registered name; safe in a signal handler.
void ForEachPendingFile(void (*remove)(const std::filesystem::path::value_type* name));

}  // namespace tolvaner::platform::native
