#pragma once
// Where the lines of a DXF file's bytes end. This is the one statement of the
// rule that every reader of lines follows (LineCursor, DxfRecords, the
// messages' quoted lines): a line ends at LF; a CR right before that LF
// belongs to the line end, a CR anywhere else to the line. The text after the
// last line end is one more line, so a file that ends with a line end has no
// empty line after it. Nothing fails here but the count.

#include <string>
#include <string_view>

#include "engine/dxf_line_buffer.h"

namespace tolvaner::engine {

// The line end of every file the program writes.
inline constexpr std::string_view kLineEnd = "\r\n";

struct LineEnds {
    int lines = 0;               // by the rule above
    bool crLfThroughout = true;  // every LF has a CR before it
};

// One pass over the bytes for both answers.
LineEnds ScanLineEnds(std::string_view bytes);

// Makes the buffer's spare bytes its lines 1 to Count(). More than maxLines
// lines (kNoLineLimit: no limit): returns false and the buffer keeps the
// lines and count it had.
bool AdoptSpareBytesAsLines(DxfLineBuffer& buffer, int maxLines = MaxLines);

// Appends the lines of bytes to out, each followed by CR LF. crLfThroughout
// says that every LF in bytes has a CR before it (ScanLineEnds): the bytes
// then go out as one copy, with CR LF added after an unterminated last line.
void AppendWithCrLf(std::string_view bytes, bool crLfThroughout, std::string& out);

}  // namespace tolvaner::engine
