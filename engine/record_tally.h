#pragma once
// Entity records counted by their layer value and their type, as the filter
// and the census frame them: a record's layer is the value of its first
// code-8 pair, kept as the file's bytes. Layers and their types keep the
// order in which they first appear. Nothing fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/same_bytes.h"
#include "engine/text_encoding.h"

namespace tolvaner::engine {

struct TypeCount {
    std::string type;  // the record's type line, as bytes
    int count = 0;
    int removed = 0;  // of them, the records a filter dropped

    bool operator==(const TypeCount&) const = default;
};

struct LayerCount {
    std::string layer;             // the value's bytes as in the file; empty when !hasOwnLayer
    bool hasOwnLayer = true;       // false: the records that have no code-8 pair
    std::vector<TypeCount> types;  // in the order the types first appear on the layer

    bool operator==(const LayerCount&) const = default;
};

class RecordTally {
public:
    // What the layer values are written in: the filter sets it from the head.
    DxfTextEncoding encoding;

    // One record; `removed` when the filter drops it.
    void Count(bool hasLayer, std::string_view layer, std::string_view type, bool removed);
    // The same, with the HeadWord (same_bytes.h) of the layer and of the
    // type already at hand; layerHead is not read without a layer.
    void Count(bool hasLayer, std::string_view layer, std::uint64_t layerHead,
               std::string_view type, std::uint64_t typeHead, bool removed) {
        if (!hasLayer) {
            layer = {};
            layerHead = 0;
        }
        if (TypeCount* seen = SeenPair(hasLayer, layer, layerHead, type, typeHead)) {
            ++seen->count;
            if (removed) ++seen->removed;
            return;
        }
        CountNewPair(hasLayer, layer, layerHead, type, typeHead, removed);
    }

    const std::vector<LayerCount>& Layers() const { return layers_; }
    // The layers counted; the tally starts again empty.
    std::vector<LayerCount> TakeLayers();

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The HeadWord (same_bytes.h) of a layer's value and of its types'.
    struct Heads {
        std::uint64_t layer = 0;
        std::vector<std::uint64_t> types;  // beside the layer's types
    };

    // A (layer, type) pair whose names fit in their heads is told by the heads
    // and sizes alone: one lookup of the pair for almost every record,
    // instead of the layer's and then a walk over its types.
    struct Pair {
        std::uint64_t layerHead = 0;
        std::uint64_t typeHead = 0;
        std::uint32_t layerKey = kFree;  // the layer's size, kNoLayer, or kFree
        std::uint32_t typeSize = 0;
        std::uint32_t layer = 0;  // in layers_
        std::uint32_t type = 0;   // in the layer's types
    };
    static constexpr std::uint32_t kFree = 0xffffffffu;
    static constexpr std::uint32_t kNoLayer = 0xfffffffeu;

    static std::size_t PairSlot(std::uint64_t layerHead, std::uint32_t layerKey,
                                std::uint64_t typeHead, std::size_t typeSize, std::size_t mask) {
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;  // 2^64 / golden ratio
        const std::uint64_t key = (((layerHead + layerKey) * kMix) ^ (typeHead + typeSize)) * kMix;
        return static_cast<std::size_t>(key >> 40) & mask;
    }
    // The count of a pair met before, or null: then CountNewPair.
    TypeCount* SeenPair(bool hasLayer, std::string_view layer, std::uint64_t layerHead,
                        std::string_view type, std::uint64_t typeHead) {
        if (pairs_.empty() || layer.size() > kHeadBytes || type.size() > kHeadBytes) {
            return nullptr;
        }
        const std::uint32_t layerKey =
            hasLayer ? static_cast<std::uint32_t>(layer.size()) : kNoLayer;
        const std::size_t mask = pairs_.size() - 1;
        for (std::size_t i = PairSlot(layerHead, layerKey, typeHead, type.size(), mask);;
             i = (i + 1) & mask) {
            const Pair& pair = pairs_[i];
            if (pair.layerKey == layerKey && pair.layerHead == layerHead &&
                pair.typeHead == typeHead && pair.typeSize == type.size()) {
                return &layers_[pair.layer].types[pair.type];
            }
            if (pair.layerKey == kFree) return nullptr;
        }
    }
    void CountNewPair(bool hasLayer, std::string_view layer, std::uint64_t layerHead,
                      std::string_view type, std::uint64_t typeHead, bool removed);
    void EnterPair(const Pair& pair);

    std::size_t LayerPlace(bool hasLayer, std::uint64_t head, std::string_view layer);
    std::size_t AddLayer(bool hasLayer, std::uint64_t head, std::string_view layer);
    void Enter(std::size_t place);

    std::vector<LayerCount> layers_;
    std::vector<Heads> heads_;  // beside layers_
    // Open addressing over the layers with a value, by their bytes: a power
    // of two in size, at most half full.
    std::vector<std::size_t> table_;
    std::size_t noLayer_ = kNone;  // the layer of the records without one
    std::size_t last_ = kNone;     // the layer of the record counted last
    // Open addressing over the pairs whose names fit in their heads: a power
    // of two in size, at most half full.
    std::vector<Pair> pairs_;
    std::size_t pairCount_ = 0;
};

}  // namespace tolvaner::engine
