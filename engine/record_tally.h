#pragma once
// Entity records counted by their layer value and their type, as the filter
// and the census frame them: a record's layer is the value of its first
// code-8 pair, kept as the file's bytes. Layers and their types keep the
// order in which they first appear. Nothing fails.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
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

    const std::vector<LayerCount>& Layers() const { return layers_; }
    std::vector<LayerCount> TakeLayers() { return std::move(layers_); }

private:
    struct Place {
        std::size_t layer = 0;
        std::size_t type = 0;
    };
    std::vector<LayerCount> layers_;
    // "L" or "N" (own layer or none), the layer's bytes, LF, the type's
    // bytes: a value line never holds an LF, so no two records' keys meet.
    std::unordered_map<std::string, Place> places_;
    std::unordered_map<std::string, std::size_t> layerPlaces_;
    std::string key_;  // reused, so that a known pair costs no allocation
};

}  // namespace tolvaner::engine
