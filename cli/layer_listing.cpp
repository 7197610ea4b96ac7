/*
 * Prints, for each file of the plan, its layers with their entity counts, and beside them the
 * listed names that take each layer. ListLayers reads one file after another into a shared line
 * buffer, has the engine count the entities, and builds the text with LayerLine and
 * NamesTakingNothing before writing it in one go. A file that fails at any step gets no listing
 * and adds to the failure count, which decides the exit status.
 */
#include "cli/layer_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "batch/drawing_layers.h"
#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/console_dialogs.h"
#include "cli/exit_status.h"
#include "engine/dxf_file.h"
#include "engine/dxf_line_buffer.h"
#include "engine/entity_filter.h"
#include "engine/layer_census.h"
#include "engine/listed_layers.h"
#include "engine/text_encoding.h"
#include "platform/code_page.h"

namespace tolvaner::cli {

namespace {

std::string QuotedList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return text;
}

// One line per layer: the name quoted, since blanks in it count, then each
// type with its number of records: `  "1-0": LINE 12, TEXT 3`; with listed
// names, those that take the layer: `; taken by "1-*", "1-0"`.
std::string LayerLine(const batch::NamedLayer& layer, const std::vector<std::string>& takenBy) {
    std::string line = "  ";
    if (layer.hasOwnLayer) {
        line += "\"" + layer.name + "\"";
        if (!layer.decoded) line += " (does not read as text; matches no listed name)";
    } else {
        line += "(no layer)";
    }
    line += ":";
    // The first type follows the colon after a blank, the later ones after a comma.
    const char* separator = " ";
    for (const engine::TypeCount& type : layer.types) {
        line += separator + type.type + " " + std::to_string(type.count);
        separator = ", ";
    }
    if (!takenBy.empty()) line += "; taken by " + QuotedList(takenBy);
    return line + "\n";
}

// The listed names that take none of `layers`, in list order.
std::vector<std::string> NamesTakingNothing(const std::vector<std::string>& listed,
                                            const std::vector<std::vector<std::string>>& takenBy) {
    std::vector<std::string> idle;
    for (const std::string& name : listed) {
        // takenBy holds one list per layer; a name is idle when it is in none of them. The search
        // of idle below keeps a name listed twice from being reported twice.
        const bool takes = std::any_of(takenBy.begin(), takenBy.end(), [&](const auto& names) {
            return std::find(names.begin(), names.end(), name) != names.end();
        });
        if (!takes && std::find(idle.begin(), idle.end(), name) == idle.end()) {
            idle.push_back(name);
        }
    }
    return idle;
}

}  // namespace

int ListLayers(const RunPlan& plan, platform::FileSystem& fs) {
    ConsoleDialogs dialogs(false, std::nullopt);  // nothing is written, nothing asked
    engine::DxfLineBuffer sourceLines;
    // The run's own comparison, so that the listing says what a run would take.
    const engine::ListedLayers listed(plan.layers, plan.jwcadForm, plan.wildcards);
    int failed = 0;
    for (const SourceFile& file : plan.files) {
        dialogs.BeginFile(file.typed, file.typed);
        if (file.path.empty()) {
            WriteError(file.typed + ": cannot be read: " + file.whyNoPath + "\n");
            ++failed;
            continue;
        }
        if (!engine::ReadDxfFile(fs, file.path, sourceLines, dialogs, plan.maxLines,
                                 kLineLimitAdvice)) {
            ++failed;
            continue;
        }
        const engine::LayerCensusResult census = engine::LayerCensus(sourceLines);
        // Asked after the census and before its result is used, so a file that fails this test
        // shows no counts.
        if (engine::SourceChangedMeanwhile(sourceLines, dialogs)) {
            ++failed;
            continue;
        }
        if (!census.accepted) {
            // Running out of memory is reported as a reading error, not as a file that is no DXF,
            // and the buffer is told to release its memory before the next file.
            dialogs.ShowFailure(
                census.noMemory ? engine::kReadErrorMessage : engine::kNotDxfMessage,
                census.whyRefused);
            if (census.noMemory) sourceLines.ReleaseMemory();
            ++failed;
            continue;
        }
        std::string listing = file.typed + "\n";
        std::vector<std::vector<std::string>> takenBy;
        for (const batch::NamedLayer& layer : batch::LayersByName(census.layers, census.encoding)) {
            // A missing or undecoded name is not compared; it gets an empty list, so that takenBy
            // has one entry per layer.
            takenBy.push_back(layer.hasOwnLayer && layer.decoded ? listed.NamesTaking(layer.name)
                                                                 : std::vector<std::string>{});
            listing += LayerLine(layer, takenBy.back());
        }
        if (census.layers.empty()) listing += "  (no entities)\n";
        // With no layers takenBy is empty, so each listed name is reported here; without listed
        // names the line is left out.
        if (const auto idle = NamesTakingNothing(plan.layers, takenBy); !idle.empty()) {
            listing += "  no layer here is taken by " + QuotedList(idle) + "\n";
        }
        WriteOutput(listing);
    }
    sourceLines.LetGoOfMapping();
    return failed > 0 ? kExitFileFailed : kExitOk;
}

}  // namespace tolvaner::cli
