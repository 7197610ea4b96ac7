#pragma once
// The settings file in the window: restoring its items into the controls when
// the window loads, and gathering them from the window at exit. The file's
// lines are the settings library's (settings/); here they only meet the
// controls, and every item is put back through its control so that the
// pages' handlers bring the rest of the window along.
//
// Error policy: nothing reaches the caller. Loading stops at the first item
// that cannot be read or that its control refuses, keeps what it restored,
// and shows the first-use notice; a save that fails shows its message and
// leaves the last good file whole.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace tolvaner::ui {

class frmdxf;

// The settings file's full path for the whole run: tolvaner.ini in the folder
// current on the current drive now; for an installed program (`userFolder`,
// the machine's path of the user's own settings folder, see
// platform/user_settings_folder.h) the one in that folder, made here when
// missing, unless a tolvaner.ini can be read in the current folder, which
// wins. Fixed once at start, so that the folder commands of the destination
// page, which change the current folder, do not carry the settings off into
// a drawing folder.
std::string SettingsFilePathAtStart(const platform::FileSystem& fs,
                                    const std::optional<std::filesystem::path>& userFolder = {});

// The Load event's restoring, item by item in the file's order: the entity
// boxes, the layer list, the source drive, folder and pattern, the
// destination drive and folder, the naming option and the colour option.
void LoadSettings(frmdxf& window);

// All of the exit's saving but the ending: the items from the controls (the
// layer list gathered by CollectLayers) into settingsRecord, then the file
// replaced atomically. False, after "INI書込 ｴﾗｰです", when nothing was
// written: the file could not be replaced, or the layer list held more
// names than a job takes, which the file cannot stand for; the file stored
// before is then kept as it was.
bool WriteSettings(frmdxf& window);

}  // namespace tolvaner::ui
