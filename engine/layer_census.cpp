/*
 * Walks a drawing's entity records one by one and tallies them by layer and type; a broken file or
 * a failed allocation gives a fresh, unaccepted result carrying only the reason.
 */
#include "engine/layer_census.h"

#include <new>

#include "engine/dxf_records.h"
#include "platform/fs_status.h"

namespace tolvaner::engine {
namespace {

LayerCensusResult CountLayers(const DxfLineBuffer& sourceLines) {
    const std::string_view text = sourceLines.Text();
    DxfRecords records(text);
    LayerCensusResult census;
    // Asks for the damage when called, so it belongs after a failed read; an encoding already
    // stored in census is left behind.
    const auto refused = [&] {
        LayerCensusResult none;
        none.whyRefused = DescribeDamage(text, records.WhyBroken());
        return none;
    };
    if (!records.ReadHead()) return refused();
    census.encoding = records.Encoding();
    RecordTally tally;
    DxfRecord record;
    for (;;) {
        const RecordRead read = records.NextRecord(record, nullptr);
        if (read == RecordRead::Broken) return refused();
        if (read == RecordRead::Tail) break;
        // The false marks the record as not removed: a census drops nothing.
        tally.Count(record.hasLayer, record.layer.In(text), record.type.In(text), false);
    }
    // Reached only through Tail, so a partial tally is never returned.
    census.layers = tally.TakeLayers();
    census.accepted = true;
    return census;
}

}  // namespace

LayerCensusResult LayerCensus(const DxfLineBuffer& sourceLines) {
    try {
        return CountLayers(sourceLines);
    } catch (const std::bad_alloc&) {
        LayerCensusResult none;
        none.noMemory = true;
        none.whyRefused = platform::ExplainRead({platform::FsError::NoMemory});
        return none;
    }
}

}  // namespace tolvaner::engine
