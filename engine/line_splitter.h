#pragma once
// Where the lines of a DXF file's bytes end. A line ends at LF; a CR right
// before that LF belongs to the line end, a CR anywhere else to the line. The
// text after the last line end is one more line, so a file that ends with a
// line end has no empty line after it. Nothing fails here but the count.

#include <string_view>

#include "engine/dxf_line_buffer.h"

namespace tolvaner::engine {

// The number of lines in bytes by the rule above (0 for no bytes), counted
// no further than MaxLines + 1: beyond that a file is refused anyway.
int CountLines(std::string_view bytes);

// Makes the buffer's spare bytes its lines 1 to Count(), each a view into
// those bytes. More than MaxLines lines: returns false and the buffer keeps
// the lines and count it had.
bool AdoptSpareBytesAsLines(DxfLineBuffer& buffer);

}  // namespace tolvaner::engine
