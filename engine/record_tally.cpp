#include "engine/record_tally.h"

#include <utility>

namespace tolvaner::engine {

void RecordTally::Count(bool hasLayer, std::string_view layer, std::string_view type,
                        bool removed) {
    if (!hasLayer) layer = {};
    key_.assign(hasLayer ? "L" : "N");
    key_ += layer;
    key_ += '\n';
    const std::size_t layerKeySize = key_.size();
    key_ += type;
    auto found = places_.find(key_);
    if (found == places_.end()) {
        const std::string layerKey = key_.substr(0, layerKeySize);
        auto layerPlace = layerPlaces_.find(layerKey);
        if (layerPlace == layerPlaces_.end()) {
            layerPlace = layerPlaces_.emplace(layerKey, layers_.size()).first;
            layers_.push_back(LayerCount{std::string(layer), hasLayer, {}});
        }
        std::vector<TypeCount>& types = layers_[layerPlace->second].types;
        types.push_back(TypeCount{std::string(type), 0, 0});
        found = places_.emplace(key_, Place{layerPlace->second, types.size() - 1}).first;
    }
    TypeCount& counted = layers_[found->second.layer].types[found->second.type];
    ++counted.count;
    if (removed) ++counted.removed;
}

}  // namespace tolvaner::engine
