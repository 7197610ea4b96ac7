#pragma once
// Opening a file in the program the system shows such files with (a text
// editor for the run log). Behind an interface so that tests see what would
// be opened, and no viewer starts. Error policy: Open says whether the
// system took the file; the caller tells the user.

#include <filesystem>

namespace tolvaner::ui {

class FileViewer {
public:
    virtual ~FileViewer() = default;
    virtual bool Open(const std::filesystem::path& file) = 0;
};

// The system's viewer, through QDesktopServices.
class SystemFileViewer : public FileViewer {
public:
    bool Open(const std::filesystem::path& file) override;
};

}  // namespace tolvaner::ui
