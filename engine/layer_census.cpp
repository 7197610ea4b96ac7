#include "engine/layer_census.h"

#include <algorithm>
#include <string_view>

#include "engine/entities_section.h"

namespace tolvaner::engine {
namespace {

void Count(LayerCensusResult& census, bool hasOwnLayer, std::string_view layer,
           std::string_view type) {
    auto entry = std::find_if(census.layers.begin(), census.layers.end(), [&](const auto& l) {
        return l.hasOwnLayer == hasOwnLayer && l.layer == layer;
    });
    if (entry == census.layers.end()) {
        entry = census.layers.insert(census.layers.end(),
                                     LayerCount{std::string(layer), hasOwnLayer, {}});
    }
    auto counted = std::find_if(entry->types.begin(), entry->types.end(),
                                [&](const TypeCount& t) { return t.type == type; });
    if (counted == entry->types.end()) {
        counted = entry->types.insert(entry->types.end(), TypeCount{std::string(type), 0});
    }
    ++counted->count;
}

}  // namespace

LayerCensusResult LayerCensus(const DxfLineBuffer& sourceLines) {
    LayerCensusResult census;
    int c = FindEntitiesStart(sourceLines);
    if (c == 0) return census;
    for (;;) {
        const AfterRecord next = WhatFollows(sourceLines, c);
        if (next == AfterRecord::Broken) return LayerCensusResult{};
        if (next == AfterRecord::Tail) break;
        const int t = c + 1;
        const int end = FindRecordEnd(sourceLines, t);
        if (end == 0) return LayerCensusResult{};
        const int layer = FindOwnLayer(sourceLines, t, end);
        Count(census, layer != 0, layer != 0 ? sourceLines.Line(layer) : std::string_view{},
              sourceLines.Line(t));
        c = end;
    }
    census.accepted = true;
    return census;
}

}  // namespace tolvaner::engine
