#pragma once
// The settings items as the window last wrote or read them, in the order of
// the file (settings_items.h gives the lines). Texts are UTF-8; the file
// holds them in CP932, or in UTF-8 when some text has no CP932 form.

#include <array>
#include <string>

namespace tolvaner::settings {

inline constexpr int kIniCheckCount = 9;    // one per entity check box
inline constexpr int kIniLayerSlots = 256;  // layer slots 0 to 255
// Header, checks, layer slots, the five drive/folder/pattern texts, save
// mode, colour option.
inline constexpr int kSettingsLineCount = 1 + kIniCheckCount + kIniLayerSlots + 5 + 1 + 1;
static_assert(kSettingsLineCount == 273);

struct SettingsRecord {
    std::array<int, kIniCheckCount> IniCheck{};  // 1 ticked, 0 not
    // Slot 0: the number of names as decimal text; slots 1 to it: the names.
    // Slots past the count hold what the job's layer table held there.
    std::array<std::string, kIniLayerSlots> IniLayer{};
    std::string IniSosDrive;  // such as "C:"
    std::string IniSosPath;
    std::string IniPattern;  // the pattern list's index as text: "0", "1" or "-1"
    std::string IniDstDrive;
    std::string IniDstPath;  // empty while no destination was ever chosen
    int IniSaveMode = 0;     // 1 to 4; 0 while none is chosen
    int IniBlackMode = 0;    // the colour option: 1: the colour values of kept entities become 7
};

// The layer names a settings file keeps: slots 1 to the count in slot 0, and
// never more than 255. A list of 256 names is stored with its count, 256, but
// only 255 slots follow it: the window restores the first 255 names, and so
// does the command line. `count` is slot 0 read as the job's tables read it
// (batch::CountValue).
inline constexpr int kMaxStoredLayers = kIniLayerSlots - 1;
constexpr int StoredLayerCount(int count) {
    return count < kMaxStoredLayers ? count : kMaxStoredLayers;
}

}  // namespace tolvaner::settings
