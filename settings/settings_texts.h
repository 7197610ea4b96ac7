#pragma once
// The fixed texts of the settings file: its name, its first line, and the two
// messages the window shows when loading or saving it fails.

#include <string_view>

namespace tolvaner::settings {

// Relative: the file lives in the folder that is current at start and at exit.
inline constexpr std::string_view kSettingsFileName = "tolvaner.ini";

// Line 1. The four gaps are ideographic spaces (U+3000); reading ignores it.
inline constexpr std::string_view kSettingsHeader = "TOLVANER.EXE　Ver-0.1　INIﾌｧｲﾙ　by　J.Quorrel";

// Shown when loading stops at any item, the missing file of the first start included.
inline constexpr std::string_view kFirstUseMessage =
    "INIファイルが作られていない為、初回のみ、このコメントが出ます。";

// Shown when the file cannot be written; the program ends all the same.
inline constexpr std::string_view kSettingsWriteErrorMessage = "INI書込 ｴﾗｰです";

}  // namespace tolvaner::settings
