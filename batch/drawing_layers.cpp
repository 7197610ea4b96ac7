/*
 * Reads drawings one after another into one line buffer, counts each one's records by layer and
 * merges the counts by decoded layer name. ReadDrawingLayers drives this: LayersByName joins the
 * raw values of one file that read alike, DrawingLayers joins equal names across files, and Sorted
 * gives the final order. A file that fails on the way adds nothing to the layers and is listed
 * with the first message noted for it.
 */
#include "batch/drawing_layers.h"

#include <algorithm>
#include <utility>

#include "batch/noting_dialogs.h"
#include "batch/run_files.h"
#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "engine/layer_census.h"
#include "platform/windows_path.h"

namespace tolvaner::batch {
namespace {

bool SameLayer(const NamedLayer& a, const NamedLayer& b) {
    if (a.hasOwnLayer != b.hasOwnLayer) return false;
    // The records without a layer form one entry, whatever their name and decoded fields hold.
    if (!a.hasOwnLayer) return true;
    // What did not decode stays a layer of its own.
    return a.decoded && b.decoded && a.name == b.name;
}

void AddTypes(std::vector<engine::TypeCount>& into, const std::vector<engine::TypeCount>& from) {
    for (const engine::TypeCount& type : from) {
        auto same = std::find_if(into.begin(), into.end(),
                                 [&](const engine::TypeCount& t) { return t.type == type.type; });
        if (same == into.end()) {
            into.push_back(type);
        } else {
            same->count += type.count;
            same->removed += type.removed;
        }
    }
}

}  // namespace

int NamedLayer::Records() const {
    int n = 0;
    for (const engine::TypeCount& type : types) n += type.count;
    return n;
}

int NamedLayer::Removed() const {
    int n = 0;
    for (const engine::TypeCount& type : types) n += type.removed;
    return n;
}

std::vector<NamedLayer> LayersByName(const std::vector<engine::LayerCount>& layers,
                                     engine::DxfTextEncoding encoding) {
    std::vector<NamedLayer> named;
    for (const engine::LayerCount& counted : layers) {
        NamedLayer layer;
        layer.hasOwnLayer = counted.hasOwnLayer;
        if (counted.hasOwnLayer) {
            platform::ConvertedText name = engine::DecodeDxfText(counted.layer, encoding);
            layer.name = std::move(name.text);
            layer.decoded = name.exact;
        }
        std::vector<engine::TypeCount> types;
        for (const engine::TypeCount& type : counted.types) {
            engine::TypeCount decodedType = type;
            decodedType.type = engine::DecodeDxfText(type.type, encoding).text;
            types.push_back(std::move(decodedType));
        }
        auto same = std::find_if(named.begin(), named.end(),
                                 [&](const NamedLayer& l) { return SameLayer(l, layer); });
        // A new layer goes in without types and AddTypes fills it next, so that raw type names
        // which decode alike are joined within it too. The iterator is taken from insert because
        // the old end() no longer holds after it.
        if (same == named.end()) same = named.insert(named.end(), std::move(layer));
        AddTypes(same->types, types);
    }
    return named;
}

void DrawingLayers::AddFile(const std::vector<NamedLayer>& fileLayers) {
    for (const NamedLayer& layer : fileLayers) {
        auto same = std::find_if(layers_.begin(), layers_.end(),
                                 [&](const NamedLayer& l) { return SameLayer(l, layer); });
        if (same == layers_.end()) {
            layers_.push_back(layer);
            // The copy already brings its types, so they are not added again; the count of
            // drawings starts here, whatever the caller's entry held.
            layers_.back().files = 1;
        } else {
            AddTypes(same->types, layer.types);
            // Counts each drawing once because LayersByName has already joined equal names within
            // a file.
            ++same->files;
        }
    }
}

std::vector<NamedLayer> DrawingLayers::Sorted() const {
    std::vector<NamedLayer> sorted = layers_;
    // Layers that did not decode can share a name here; the stable sort keeps them in the order
    // they were met.
    std::stable_sort(sorted.begin(), sorted.end(), [](const NamedLayer& a, const NamedLayer& b) {
        if (a.hasOwnLayer != b.hasOwnLayer) return a.hasOwnLayer;
        return a.name < b.name;
    });
    return sorted;
}

DrawingLayersResult ReadDrawingLayers(platform::FileSystem& fs, const std::string& folder,
                                      const std::vector<std::string>& names,
                                      engine::DxfLineBuffer& sourceLines, int maxLines) {
    DrawingLayersResult result;
    DrawingLayers layers;
    NotingDialogs noted;
    for (const std::string& name : names) {
        // Only the first message is kept, so without this a file would be listed with an earlier
        // file's failure.
        noted.StartFile();
        // A name the joined path would read as another file's is not read,
        // as the run does not read it (RunFiles).
        if (auto why = platform::WhyNoWindowsName(name)) {
            result.unread.push_back(
                UnreadDrawing{name, std::string(engine::kReadErrorMessage), std::move(*why)});
            continue;
        }
        if (engine::ReadDxfFile(fs, SourcePath(folder, name), sourceLines, noted, maxLines)) {
            const engine::LayerCensusResult census = engine::LayerCensus(sourceLines);
            // Asked after the census, which walks the lines, and before its verdict, so that a
            // drawing changed during the walk is not reported as no DXF file.
            if (engine::SourceChangedMeanwhile(sourceLines, noted)) {
                // Its layers are not the drawing's: shown with the read's message.
            } else if (census.accepted) {
                layers.AddFile(LayersByName(census.layers, census.encoding));
                ++result.drawings;
                // Only a drawing whose layers were taken skips the unread list below.
                continue;
            } else {
                noted.ShowMessage(census.noMemory ? engine::kReadErrorMessage
                                                  : engine::kNotDxfMessage);
            }
        }
        result.unread.push_back(UnreadDrawing{name, noted.message, noted.reason});
    }
    sourceLines.LetGoOfMapping();
    result.layers = layers.Sorted();
    return result;
}

}  // namespace tolvaner::batch
