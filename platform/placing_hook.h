#pragma once
// An observer of the moment a replace's written file is about to take its
// name, after the temporary file is complete and before the last checks of
// the name (ReplaceRule) and the placing itself. The programs set none; the
// tests' own build of tolvaner-batch sets one that pauses there, so that a
// second run can be made to meet the first at exactly that point.

#include <filesystem>

namespace tolvaner::platform {

using PlacingHook = void (*)(const std::filesystem::path& destination);

void SetPlacingHook(PlacingHook hook);

namespace native {
// Runs the hook, if one is set (native_fs_*.cpp).
void BeforePlacing(const std::filesystem::path& destination);
}  // namespace native

}  // namespace tolvaner::platform
