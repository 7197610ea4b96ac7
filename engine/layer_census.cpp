#include "engine/layer_census.h"

#include <algorithm>
#include <string_view>

#include "engine/dxf_records.h"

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
    const std::string_view text = sourceLines.Text();
    DxfRecords records(text);
    LayerCensusResult census;
    if (!records.ReadHead()) return census;
    census.encoding = records.Encoding();
    DxfRecord record;
    for (;;) {
        const RecordRead read = records.NextRecord(record, nullptr);
        if (read == RecordRead::Broken) return LayerCensusResult{};
        if (read == RecordRead::Tail) break;
        Count(census, record.hasLayer, record.hasLayer ? record.layer.In(text) : std::string_view{},
              record.type.In(text));
    }
    census.accepted = true;
    return census;
}

}  // namespace tolvaner::engine
