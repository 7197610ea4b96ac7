#pragma once
// Which layers the entity records of a DXF file's ENTITIES section lie on, and
// how many records of each type each holds, as the filter frames them: a
// record's layer is the value of its first code-8 pair. Nothing is shown to
// the user; a file the filter would reject comes back not accepted, and so
// does one whose census the memory could not be had for (noMemory).

#include <string>
#include <vector>

#include "engine/dxf_line_buffer.h"
#include "engine/record_tally.h"
#include "engine/text_encoding.h"

namespace tolvaner::engine {

struct LayerCensusResult {
    bool accepted = false;           // false: the filter would reject the file
    bool noMemory = false;           // not accepted: the memory for the census could not be had
    std::string whyRefused;          // where and why reading stopped, when not accepted
    DxfTextEncoding encoding;        // what the layer values are written in (EncodingOfHead)
    std::vector<LayerCount> layers;  // in the order the layers first appear
};

LayerCensusResult LayerCensus(const DxfLineBuffer& sourceLines);

}  // namespace tolvaner::engine
