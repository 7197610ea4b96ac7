#pragma once
// The entity table: the DXF entity type name that each check box Check1(0) to
// Check1(8) removes. The window's boxes, the settings file's check lines and
// the command-line tool all count boxes by these indexes.

#include <array>
#include <string_view>

namespace tolvaner::batch {

inline constexpr int kEntityBoxCount = 9;

// Compared exactly with an entity's type line, in this order.
inline constexpr std::array<std::string_view, kEntityBoxCount> kEntityTypeNames = {
    "LINE", "POINT", "CIRCLE", "ARC", "SOLID", "TEXT", "POLYLINE", "TRACE", "DIMENSION",
};

}  // namespace tolvaner::batch
