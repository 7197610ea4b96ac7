#include "engine/entities_section.h"

namespace tolvaner::engine {

int FindEntitiesStart(const DxfLineBuffer& lines) {
    const int n = lines.Count();
    const int entities = FindLine(lines, 1, n, kEntitiesLine);
    if (entities == 0) return 0;
    return FindLine(lines, entities + 1, n, kGroupCodeZero);
}

int FindOwnLayer(const DxfLineBuffer& lines, int typeLine, int closingLine) {
    const int code = FindLine(lines, typeLine + 1, closingLine - 1, kGroupCodeLayer);
    // Before the closing "  0", so the value line is at most the closing line itself.
    return code == 0 ? 0 : code + 1;
}

}  // namespace tolvaner::engine
