#pragma once
// Drawings for the benchmarks, shaped like the R12 files that Japanese CAD
// programs export: HEADER with $DWGCODEPAGE ANSI_932, LTYPE, LAYER and STYLE
// tables, an empty BLOCKS section, then an ENTITIES section of LINE, CIRCLE,
// ARC, TEXT (Japanese, CP932) and POLYLINE with VERTEX and SEQEND records on
// layers "0-0" to "2-F", group codes right-aligned in three columns, CR LF
// after every line. The same seed gives the same bytes. Nothing fails.

#include <array>
#include <string>
#include <string_view>

namespace tolvaner::bench {

// The layers the entities lie on, uniformly: three groups of eight.
inline constexpr std::array<std::string_view, 24> kDrawingLayers = {
    "0-0", "0-1", "0-2", "0-3", "0-4", "0-5", "0-A", "0-F",  //
    "1-0", "1-1", "1-2", "1-3", "1-4", "1-5", "1-A", "1-F",  //
    "2-0", "2-1", "2-2", "2-3", "2-4", "2-5", "2-A", "2-F",
};

// The entity types the generator writes as records of their own (POLYLINE
// brings its VERTEX and SEQEND records along).
inline constexpr std::array<std::string_view, 5> kDrawingTypes = {"LINE", "CIRCLE", "ARC", "TEXT",
                                                                  "POLYLINE"};

// A drawing of exactly `lines` lines (at least 1000, even; an odd count is
// made one more), in CP932 with CR LF line ends.
std::string MakeDrawing(int lines, unsigned seed);

}  // namespace tolvaner::bench
