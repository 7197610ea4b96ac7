#pragma once
// Writing the settings file: exactly kSettingsLineCount lines, the items of
// kSettingsItems in their order (settings_items.h), each line followed by
// CR LF; texts unchanged (nothing quoted or trimmed), numbers in decimal.
// The file is in CP932 whenever every text has a CP932 form, as it has
// always been; when some text has none (é, 😀) or only as another character
// (〜, which CP932 holds as ～), the same lines are written in UTF-8 after a
// byte-order mark, so that no choice comes back changed. Error policy: the
// write returns the file system's status; the caller shows
// kSettingsWriteErrorMessage on failure.

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "settings/settings_record.h"

namespace tolvaner::settings {

// The bytes of the whole file.
std::string SettingsBytes(const SettingsRecord& record);

// Replaces the file at `path` with SettingsBytes atomically, so that a failed
// save leaves the last good file whole.
platform::FsStatus WriteSettingsFile(platform::FileSystem& fs, std::string_view path,
                                     const SettingsRecord& record);

}  // namespace tolvaner::settings
