#pragma once
// Where the entity check boxes Check1(0) to Check1(8) stand in the frame
// fraRayerElement (twips) and what they read. The captions are the program's
// own, odd brackets and blanks included (box 7 reads "TORACE"); the entity
// type that each box removes is the run's matter (batch/entity_table.h).

#include <array>
#include <string_view>

#include "batch/entity_table.h"

namespace tolvaner::ui {

struct EntityBox {
    std::string_view caption;  // UTF-8
    int top;
    int width;
    int height;
};

inline constexpr int kEntityBoxLeft = 210;

inline constexpr std::array<EntityBox, batch::kEntityBoxCount> kEntityBoxes = {{
    {"LINE（線分)", 315, 1275, 180},
    {"POINT（点）", 564, 1380, 180},
    {"CIRCLE（円）", 813, 1380, 180},
    {"ARC（円弧）", 1062, 1590, 180},
    {"SOLID（塗図形）", 1311, 1695, 180},
    {"TEXT（文字）", 1560, 1590, 180},
    {"POLYLINE()", 1809, 1590, 180},
    {"TORACE（太線）", 2058, 1695, 180},
    {"DIMENSION   （寸法図形）", 2310, 1380, 390},
}};

}  // namespace tolvaner::ui
