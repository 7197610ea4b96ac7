#include "cli/layer_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/console_dialogs.h"
#include "cli/exit_status.h"
#include "engine/dxf_file.h"
#include "engine/dxf_line_buffer.h"
#include "engine/entity_filter.h"
#include "engine/layer_census.h"
#include "engine/text_encoding.h"
#include "platform/code_page.h"

namespace tolvaner::cli {

namespace {

// A layer of the listing: its name as read in the file's encoding, and the
// records on it by type. Values whose bytes differ but read as the same name
// ("tracé" and "trac\U+00E9") are one layer, as the filter takes them.
struct ListedLayer {
    bool hasOwnLayer = true;
    platform::ConvertedText name;
    std::vector<engine::TypeCount> types;
};

std::vector<ListedLayer> LayersByName(const engine::LayerCensusResult& census) {
    std::vector<ListedLayer> layers;
    for (const engine::LayerCount& counted : census.layers) {
        ListedLayer layer{counted.hasOwnLayer, {}, {}};
        if (counted.hasOwnLayer) layer.name = engine::DecodeDxfText(counted.layer, census.encoding);
        // What did not decode stays a line of its own.
        auto same = std::find_if(layers.begin(), layers.end(), [&](const ListedLayer& l) {
            return l.hasOwnLayer == layer.hasOwnLayer && l.name.exact && layer.name.exact &&
                   l.name.text == layer.name.text;
        });
        if (same == layers.end()) same = layers.insert(layers.end(), std::move(layer));
        for (const engine::TypeCount& type : counted.types) {
            auto t = std::find_if(same->types.begin(), same->types.end(),
                                  [&](const engine::TypeCount& u) { return u.type == type.type; });
            if (t == same->types.end()) {
                same->types.push_back(type);
            } else {
                t->count += type.count;
            }
        }
    }
    return layers;
}

// One line per layer: the name quoted, since blanks in it count, then each
// type with its number of records: `  "1-0": LINE 12, TEXT 3`.
std::string LayerLine(const ListedLayer& layer, engine::DxfTextEncoding encoding) {
    std::string line = "  ";
    if (layer.hasOwnLayer) {
        line += "\"" + layer.name.text + "\"";
        if (!layer.name.exact) line += " (does not read as text; matches no listed name)";
    } else {
        line += "(no layer)";
    }
    line += ":";
    const char* separator = " ";
    for (const engine::TypeCount& type : layer.types) {
        line += separator + engine::DecodeDxfText(type.type, encoding).text + " " +
                std::to_string(type.count);
        separator = ", ";
    }
    return line + "\n";
}

}  // namespace

int ListLayers(const RunPlan& plan, platform::FileSystem& fs) {
    ConsoleDialogs dialogs(false, std::nullopt);  // nothing is written, nothing asked
    engine::DxfLineBuffer sourceLines;
    int failed = 0;
    for (const SourceFile& file : plan.files) {
        dialogs.BeginFile(file.typed, file.typed);
        if (file.path.empty()) {
            WriteError(file.typed + ": cannot be read: " + file.whyNoPath + "\n");
            ++failed;
            continue;
        }
        if (!engine::ReadDxfFile(fs, file.path, sourceLines, dialogs, plan.maxLines)) {
            ++failed;
            continue;
        }
        const engine::LayerCensusResult census = engine::LayerCensus(sourceLines);
        if (!census.accepted) {
            dialogs.ShowMessage(engine::kNotDxfMessage);
            ++failed;
            continue;
        }
        std::string listing = file.typed + "\n";
        for (const ListedLayer& layer : LayersByName(census)) {
            listing += LayerLine(layer, census.encoding);
        }
        if (census.layers.empty()) listing += "  (no entities)\n";
        WriteOutput(listing);
    }
    return failed > 0 ? kExitFileFailed : kExitOk;
}

}  // namespace tolvaner::cli
