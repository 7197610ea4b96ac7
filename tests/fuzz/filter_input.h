#pragma once
// How the DXF filter's fuzz target reads its input: a head of five bytes
// that chooses the DeleteSelection, then the file's bytes. Missing head
// bytes count as 0. Nothing fails: every input is some selection and file.
//
//   bytes 0-1  which of kFuzzTypeNames are chosen (bit i: name i, little endian)
//   byte 2     bit 0 blackMode, bit 1 jwcadForm and wildcards, bit 2 also list the layers
//              of the file's first code-8 pairs, bit 3 a limit of
//              kFuzzShortLimit lines instead of MaxLines, bit 4 the file
//              rewritten in the form the block walk reads (FastForm)
//   byte 3     which of kFuzzLayerNames are listed (bit i: name i)
//   byte 4     with bit 4: every how many pairs FastForm writes a code line in
//              four columns, another form, where the block walk stops; 0: none

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/delete_selection.h"
#include "engine/dxf_line_buffer.h"
#include "engine/text_encoding.h"

namespace tolvaner::fuzz {

// Type names as the window offers them, the chained ones, and marker lines
// that a command line may name too.
inline constexpr std::array<std::string_view, 16> kFuzzTypeNames = {
    "LINE",   "TEXT",   "CIRCLE", "ARC",        "POINT", "POLYLINE", "VERTEX", "SEQEND",
    "INSERT", "ATTRIB", "SOLID",  "LWPOLYLINE", "HATCH", "ENDSEC",   "  8",    "  0",
};
inline constexpr std::array<std::string_view, 8> kFuzzLayerNames = {
    "0", "1-0", "3-A", "f-f", "F-F", "", "  0", "ENDSEC",
};

inline constexpr std::size_t kHeadSize = 5;
inline constexpr std::uint8_t kBlackModeBit = 1;
inline constexpr std::uint8_t kJwcadFormBit = 2;
inline constexpr std::uint8_t kFileLayersBit = 4;
inline constexpr std::uint8_t kShortLimitBit = 8;
inline constexpr std::uint8_t kFastFormBit = 16;
// A limit that short inputs reach, so that the refusal of long files is
// fuzzed without inputs of 64000 lines.
inline constexpr int kFuzzShortLimit = 100;
// The longest input the filter target is run on (fuzz.sh's -max_len), and
// so the size of its seeds: small enough for thousands of runs a second.
inline constexpr std::size_t kFuzzMaxBytes = 4096;
// How many of the file's first code-8 pairs give a listed layer.
inline constexpr int kFileLayersTaken = 4;

struct FilterInput {
    engine::DeleteSelection selection;
    int maxLines = engine::MaxLines;
    std::string file;
};

// The file as the usual CAD programs write it: CR LF after every line, each
// code line (by its place, from the first line) that reads as a code from 0
// to 999 right-aligned in three columns, but that of every otherFormEvery-th
// pair (0: none) in four. What the file means is unchanged.
std::string FastForm(std::string_view file, unsigned otherFormEvery);

FilterInput DecodeFilterInput(std::string_view data);

// The input that DecodeFilterInput takes apart again: for the seeds.
std::string EncodeFilterInput(std::uint16_t typeMask, std::uint8_t options, std::uint8_t layerMask,
                              std::string_view file, std::uint8_t otherFormEvery = 0);

}  // namespace tolvaner::fuzz
