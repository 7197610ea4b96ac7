#pragma once
// The whole settings file at once, for the command-line tool's --settings: the
// same reading as the window's, item by item, stopping at the first item that
// cannot be read. Error policy: the result carries the failing item; nothing
// throws. Only the format is checked here: whether a drive, a folder or the
// pattern index is usable is for whoever puts them to use.

#include <optional>
#include <string_view>

#include "settings/settings_record.h"

namespace tolvaner::settings {

enum class SettingsItem {
    Header,
    Check,  // index: the box, 0 to 8
    Layer,  // index: the slot, 0 to 255
    SosDrive,
    SosPath,
    Pattern,
    DstDrive,
    DstPath,
    SaveMode,
    ColourOption,
};

// A short English name of an item, for messages of the command line and logs.
const char* Describe(SettingsItem item);

struct SettingsFailure {
    SettingsItem item = SettingsItem::Header;
    int index = 0;  // the box or slot for Check and Layer, else 0
    int line = 0;   // the line of the file that failed, 1 to 273
};

struct SettingsParse {
    SettingsRecord record;  // the items read before a failure; the rest as they start
    int blackMode = 0;
    std::optional<SettingsFailure> failure;

    bool ok() const { return !failure; }
};

SettingsParse ParseSettings(std::string_view bytes);

}  // namespace tolvaner::settings
