#pragma once
// A fresh temporary folder per test with two drives on it: C: on its "c"
// subfolder and D: on "d". Removed with everything in it at the end. The
// process's working directory never lies under it, so a FileSystem made from
// table() starts on C:\.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/drive_table.h"

namespace tolvaner::support {

struct TempDrives {
public:
    TempDrives();
    TempDrives(const TempDrives&) = delete;
    TempDrives& operator=(const TempDrives&) = delete;
    ~TempDrives();

    const platform::DriveTable& table() const { return table_; }
    // The machine's folder of a drive's root ("C" or "c"); empty for another letter.
    std::filesystem::path root(char letter) const;
    // The temporary folder that holds both drives.
    const std::filesystem::path& base() const { return base_; }

    // Writes a file's bytes, making its folders; a failure fails the test.
    static void WriteBytes(const std::filesystem::path& native, std::string_view bytes);
    // A file's bytes; a file that cannot be read fails the test and gives "".
    static std::string ReadBytes(const std::filesystem::path& native);

private:
    std::filesystem::path base_;
    platform::DriveTable table_;
};

}  // namespace tolvaner::support
