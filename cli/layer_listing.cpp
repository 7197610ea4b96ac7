#include "cli/layer_listing.h"

#include <string>
#include <vector>

#include "batch/drawing_layers.h"
#include "cli/console.h"
#include "cli/console_dialogs.h"
#include "cli/exit_status.h"
#include "engine/dxf_file.h"
#include "engine/dxf_line_buffer.h"
#include "engine/entity_filter.h"
#include "engine/layer_census.h"
#include "engine/text_encoding.h"

namespace tolvaner::cli {

namespace {

// One line per layer: the name quoted, since blanks in it count, then each
// type with its number of records: `  "1-0": LINE 12, TEXT 3`.
std::string LayerLine(const batch::NamedLayer& layer) {
    std::string line = "  ";
    if (layer.hasOwnLayer) {
        line += "\"" + layer.name + "\"";
        if (!layer.decoded) line += " (does not read as text; matches no listed name)";
    } else {
        line += "(no layer)";
    }
    line += ":";
    const char* separator = " ";
    for (const engine::TypeCount& type : layer.types) {
        line += separator + type.type + " " + std::to_string(type.count);
        separator = ", ";
    }
    return line + "\n";
}

}  // namespace

int ListLayers(const RunPlan& plan, platform::FileSystem& fs) {
    ConsoleDialogs dialogs(OverwriteAnswer::No);  // nothing is written, nothing asked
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
        for (const batch::NamedLayer& layer : batch::LayersByName(census.layers, census.encoding)) {
            listing += LayerLine(layer);
        }
        if (census.layers.empty()) listing += "  (no entities)\n";
        WriteOutput(listing);
    }
    return failed > 0 ? kExitFileFailed : kExitOk;
}

}  // namespace tolvaner::cli
