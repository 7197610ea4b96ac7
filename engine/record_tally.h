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
               std::string_view type, std::uint64_t typeHead, bool removed);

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
};

}  // namespace tolvaner::engine
