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
    const EntitiesText entities(sourceLines.Text());
    const std::string_view text = entities.Text();
    LayerCensusResult census;
    MarkerLine c = entities.FindEntitiesStart();
    if (!c.found) return census;
    census.encoding = EncodingOfHead(text.substr(0, c.line.start));
    for (;;) {
        const NextLine next = entities.WhatFollows(c.line);
        if (next.after == AfterRecord::Broken) return LayerCensusResult{};
        if (next.after == AfterRecord::Tail) break;
        const TextLine type = next.line;
        const RecordBounds bounds = entities.FindRecordBounds(type);
        if (!bounds.closing.found) return LayerCensusResult{};
        Count(census, bounds.hasLayer, bounds.hasLayer ? bounds.layer.In(text) : std::string_view{},
              type.In(text));
        c = bounds.closing;
    }
    census.accepted = true;
    return census;
}

}  // namespace tolvaner::engine
