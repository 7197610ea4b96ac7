#include "engine/record_tally.h"

#include <utility>

#include "engine/same_bytes.h"

namespace tolvaner::engine {

void RecordTally::Count(bool hasLayer, std::string_view layer, std::string_view type,
                        bool removed) {
    Count(hasLayer, layer, hasLayer ? HeadWord(layer) : 0, type, HeadWord(type), removed);
}

void RecordTally::CountNewPair(bool hasLayer, std::string_view layer, std::uint64_t layerHead,
                               std::string_view type, std::uint64_t typeHead, bool removed) {
    // A chain's members, and records drawn one after another, mostly share
    // the layer of the record before.
    if (last_ >= layers_.size() || layers_[last_].hasOwnLayer != hasLayer ||
        !SameName(heads_[last_].layer, layers_[last_].layer, layerHead, layer)) {
        last_ = LayerPlace(hasLayer, layerHead, layer);
    }
    // A layer holds a few types: a walk over their heads beats a lookup
    // (measured: a number per type and a table of them cost more).
    std::vector<TypeCount>& types = layers_[last_].types;
    std::vector<std::uint64_t>& typeHeads = heads_[last_].types;
    std::size_t t = 0;
    while (t < types.size() && !SameName(typeHeads[t], types[t].type, typeHead, type)) ++t;
    if (t == types.size()) {
        types.push_back(TypeCount{std::string(type), 0, 0});
        typeHeads.push_back(typeHead);
    }
    ++types[t].count;
    if (removed) ++types[t].removed;
    if (layer.size() <= kHeadBytes && type.size() <= kHeadBytes) {
        // Not among the pairs yet: SeenPair looked for it.
        EnterPair(Pair{layerHead, typeHead,
                       hasLayer ? static_cast<std::uint32_t>(layer.size()) : kNoLayer,
                       static_cast<std::uint32_t>(type.size()), static_cast<std::uint32_t>(last_),
                       static_cast<std::uint32_t>(t)});
    }
}

void RecordTally::EnterPair(const Pair& pair) {
    if (2 * (pairCount_ + 1) > pairs_.size()) {
        // At most half full: the table doubles and takes every pair again.
        std::vector<Pair> entered(pairs_.empty() ? 256 : 2 * pairs_.size());
        entered.swap(pairs_);
        pairCount_ = 0;
        for (const Pair& old : entered) {
            if (old.layerKey != kFree) EnterPair(old);
        }
    }
    const std::size_t mask = pairs_.size() - 1;
    std::size_t i = PairSlot(pair.layerHead, pair.layerKey, pair.typeHead, pair.typeSize, mask);
    while (pairs_[i].layerKey != kFree) i = (i + 1) & mask;
    pairs_[i] = pair;
    ++pairCount_;
}

std::vector<LayerCount> RecordTally::TakeLayers() {
    std::vector<LayerCount> layers = std::move(layers_);
    *this = RecordTally();
    return layers;
}

std::size_t RecordTally::LayerPlace(bool hasLayer, std::uint64_t head, std::string_view layer) {
    if (!hasLayer) {
        if (noLayer_ == kNone) noLayer_ = AddLayer(false, 0, {});
        return noLayer_;
    }
    if (table_.empty()) table_.assign(16, kNone);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = HeadSlot(head, layer.size(), mask);; i = (i + 1) & mask) {
        const std::size_t place = table_[i];
        if (place == kNone) break;
        if (SameName(heads_[place].layer, layers_[place].layer, head, layer)) return place;
    }
    const std::size_t place = AddLayer(true, head, layer);
    if (2 * (layers_.size() - (noLayer_ == kNone ? 0 : 1)) > table_.size()) {
        // At most half full: the table doubles and takes every layer again.
        table_.assign(2 * table_.size(), kNone);
        for (std::size_t p = 0; p < layers_.size(); ++p) {
            if (layers_[p].hasOwnLayer) Enter(p);
        }
    } else {
        Enter(place);
    }
    return place;
}

std::size_t RecordTally::AddLayer(bool hasLayer, std::uint64_t head, std::string_view layer) {
    layers_.push_back(LayerCount{std::string(layer), hasLayer, {}});
    heads_.push_back(Heads{head, {}});
    return layers_.size() - 1;
}

void RecordTally::Enter(std::size_t place) {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = HeadSlot(heads_[place].layer, layers_[place].layer.size(), mask);
    while (table_[i] != kNone) i = (i + 1) & mask;
    table_[i] = place;
}

}  // namespace tolvaner::engine
