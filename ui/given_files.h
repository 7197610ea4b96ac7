#pragma once
// Drawings given to the window from outside it: dropped on it from a file
// manager, or named on the command line ("open with Tolvaner"). Both take
// the same way: page 2 comes to the front on the folder of the first path,
// with exactly the given files of that folder chosen; a folder given first
// is opened. What cannot be taken (files of other folders, paths on no drive,
// a folder that cannot be read) is told in one message; nothing else changes.

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvaner::ui {

class frmdxf;

// The machine's path of a path as Qt gives it (a dropped file's).
std::filesystem::path NativePathOf(const QString& path);

void OpenGivenPaths(frmdxf& window, const std::vector<std::filesystem::path>& paths);

// The message for what was given but not taken; the paths as the window
// shows them.
QString NotTakenText(const std::vector<std::string>& paths);
QString FolderNotOpenedText(const std::string& folder);

}  // namespace tolvaner::ui
