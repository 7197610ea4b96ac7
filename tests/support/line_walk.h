#pragma once
// The tests' line by line walks over the engine's line rule, which the
// program itself takes a pair or a run at a time.

#include <string_view>

#include "engine/line_cursor.h"
#include "engine/line_ends.h"

namespace tolvaner::support {

// The next line of the cursor; not AtEnd().
inline engine::TextLine NextLine(engine::LineCursor& lines) {
    const std::size_t start = lines.Position();
    return lines.LineEndingAt(start, lines.NextLineFeed());
}

// The number of lines by the rule of engine/line_ends.h.
inline int CountLines(std::string_view bytes) { return engine::ScanLineEnds(bytes).lines; }

}  // namespace tolvaner::support
