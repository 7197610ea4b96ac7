#pragma once
// Writing the settings file: exactly kSettingsLineCount lines, each in CP932
// and followed by CR LF. Line 1 the header; lines 2 to 10 the check states;
// 11 to 266 the layer slots 0 to 255; then the source drive, source folder,
// pattern index, destination drive, destination folder (texts, unchanged:
// nothing quoted or trimmed), the save mode and the colour option (numbers
// in decimal). Error policy: the write returns the file system's status; the
// caller shows kSettingsWriteErrorMessage on failure.

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "settings/settings_record.h"

namespace tolvaner::settings {

// The bytes of the whole file.
std::string SettingsBytes(const SettingsRecord& record, int blackMode);

// Replaces the file at `path` with SettingsBytes atomically, so that a failed
// save leaves the last good file whole.
platform::FsStatus WriteSettingsFile(platform::FileSystem& fs, std::string_view path,
                                     const SettingsRecord& record, int blackMode);

}  // namespace tolvaner::settings
