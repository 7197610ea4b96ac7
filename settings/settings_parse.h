#pragma once
// The whole settings file at once: its items read in the order of
// kSettingsItems (settings_items.h), stopping at the first line that cannot
// be read as its item. The window then puts the items into its controls one
// by one (ui/settings_io.cpp), and the command-line tool's --settings takes
// them for a run. Error policy: the result carries the failing item; nothing
// throws. Only the format is checked here: whether a drive, a folder or the
// pattern index is usable is for whoever puts them to use.

#include <optional>
#include <string_view>

#include <cstddef>

#include "settings/settings_items.h"
#include "settings/settings_reader.h"
#include "settings/settings_record.h"

namespace tolvaner::settings {

// The longest layer name a layer slot may hold, in bytes of UTF-8: longer
// than any DXF reader keeps a name, and a name of megabytes would stall the
// window's first paint. A longer slot is a broken item.
inline constexpr std::size_t kMaxLayerNameBytes = 4096;

struct SettingsFailure {
    SettingsItem item = SettingsItem::Header;
    int index = 0;  // the slot that failed (the box for Check, the slot for Layer), else 0
    int line = 0;   // the line of the file that failed, 1 to 273
    LineProblem problem = LineProblem::Missing;
};

struct SettingsParse {
    SettingsRecord record;  // the items read before a failure; the rest as they start
    std::optional<SettingsFailure> failure;
    bool utf8 = false;  // the file was in its UTF-8 form

    bool ok() const { return !failure; }
    // How many slots of `item` were read: all of them for an item before the
    // failure, those before the failing slot for the failing item, none after.
    int SlotsRead(SettingsItem item) const;
};

SettingsParse ParseSettings(std::string_view bytes);

}  // namespace tolvaner::settings
