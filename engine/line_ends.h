#pragma once
// Where the lines of a DXF file's bytes end. This is the one statement of the
// rule that every reader of lines follows (LineCursor, DxfRecords, the
// messages' quoted lines): a line ends at LF; a CR right before that LF
// belongs to the line end, a CR anywhere else to the line. The text after the
// last line end is one more line, so a file that ends with a line end has no
// empty line after it. Nothing fails here but the count.

#include <cstddef>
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

// One pass over the bytes for both answers, in the fastest form that the
// build and the processor run.
LineEnds ScanLineEnds(std::string_view bytes);

// The forms of that pass, all with the same answers: a 64-bit word at a
// time (every build), SSE2 64 bytes a step (every x86-64 build), AVX2
// 64 bytes at a time (where the processor has it, chosen at run time).
// Named by the tests and the benchmarks, which hold each to the others.
enum class LineEndScan { Portable, Sse2, Avx2 };
bool CanScanBy(LineEndScan form);
// By the form named; by the portable one where the form cannot run.
LineEnds ScanLineEnds(std::string_view bytes, LineEndScan form);

// Makes the buffer's spare bytes its lines 1 to Count(). More than maxLines
// lines (kNoLineLimit: no limit): returns false and the buffer keeps the
// lines and count it had.
bool AdoptSpareBytesAsLines(DxfLineBuffer& buffer, int maxLines = MaxLines);

// Hands the lines of bytes to add(std::string_view) in pieces, each line
// followed by CR LF. crLfThroughout says that every LF in bytes has a CR
// before it (ScanLineEnds): the bytes then go out as one piece, with CR LF
// added after an unterminated last line.
template <typename Add>
void EachPieceWithCrLf(std::string_view bytes, bool crLfThroughout, Add&& add) {
    if (bytes.empty()) return;
    if (crLfThroughout) {
        add(bytes);
        if (bytes.back() != '\n') add(kLineEnd);
        return;
    }
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t lf = bytes.find('\n', start);
        const std::size_t stop = lf == std::string_view::npos ? bytes.size() : lf;
        const std::size_t end =
            stop > start && lf != std::string_view::npos && bytes[stop - 1] == '\r' ? stop - 1
                                                                                    : stop;
        add(bytes.substr(start, end - start));
        add(kLineEnd);
        start = stop + 1;
    }
}

// The same, appended to out.
void AppendWithCrLf(std::string_view bytes, bool crLfThroughout, std::string& out);

}  // namespace tolvaner::engine
