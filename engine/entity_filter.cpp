#include "engine/entity_filter.h"

#include <new>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/dxf_records.h"
#include "engine/listed_layers.h"
#include "engine/name_set.h"
#include "platform/fs_status.h"

namespace tolvaner::engine {
namespace {

// A POLYLINE's VERTEX records and an INSERT's ATTRIB records, each chain
// ended by a SEQEND record, belong to the entity before them.
constexpr std::string_view kSequenceEnd = "SEQEND";

std::string_view ChainMemberOf(std::string_view type) {
    if (type == "POLYLINE") return "VERTEX";
    if (type == "INSERT") return "ATTRIB";
    return {};
}

// Which records go: the chosen types on the listed layers, and the chain
// members after a dropped POLYLINE or INSERT.
class RecordJudge {
public:
    explicit RecordJudge(const DeleteSelection& selection)
        : chosenTypes_(selection.types),
          listedLayers_(selection.layers, selection.jwcadForm, selection.wildcards) {}

    // The layer values of this file are in this encoding.
    void StartFile(DxfTextEncoding encoding) { listedLayers_.StartFile(encoding); }

    // Records are judged in file order: a dropped chain's members follow it.
    bool Drops(std::string_view type, bool hasLayer, std::string_view layer) {
        if (!droppedChain_.empty() && (type == droppedChain_ || type == kSequenceEnd)) {
            if (type == kSequenceEnd) droppedChain_ = {};
            return true;
        }
        droppedChain_ = {};
        // A SEQEND goes only with the POLYLINE or INSERT it ends: taken from
        // a kept one, it would leave that chain unended, a file no reader
        // opens.
        if (type == kSequenceEnd) return false;
        const bool drop = hasLayer && chosenTypes_.Contains(type) && listedLayers_.Contains(layer);
        if (drop) droppedChain_ = ChainMemberOf(type);
        return drop;
    }

private:
    const NameSet chosenTypes_;
    // The one place where a record's layer value meets the listed names.
    ListedLayers listedLayers_;
    // The chain member type after a dropped POLYLINE or INSERT; empty when
    // the last record started no dropped chain.
    std::string_view droppedChain_;
};

// A kept record under the colour option: each code-62 value becomes "     7".
int Recolour(const std::vector<TextLine>& colourValues, ResultRuns& out) {
    for (const TextLine& value : colourValues) out.ReplaceWithColourSeven(value.start, value.next);
    return colourValues.empty() ? 0 : 1;
}

FilterResult FilterWhole(const DeleteSelection& selection, const DxfLineBuffer& sourceLines,
                         ResultRuns& result, platform::Dialogs& dialogs, RecordTally* tally) {
    const std::string_view text = sourceLines.Text();
    DxfRecords records(text);
    RecordJudge judge(selection);
    result.Start(text, sourceLines.CrLfThroughout());
    std::vector<TextLine> colourValues;
    std::vector<TextLine>* const colours = selection.blackMode ? &colourValues : nullptr;
    FilterResult filtered;

    bool whole = records.ReadHead();
    if (whole) {
        judge.StartFile(records.Encoding());
        if (tally != nullptr) tally->encoding = records.Encoding();
    }
    DxfRecord record;
    while (whole) {
        const RecordRead read = records.NextRecord(record, colours);
        if (read != RecordRead::Record) {
            whole = read == RecordRead::Tail;
            break;
        }
        const bool drops =
            judge.Drops(record.type.In(text), record.hasLayer, record.layer.In(text));
        if (tally != nullptr) {
            tally->Count(record.hasLayer, record.layer.In(text), record.type.In(text), drops);
        }
        if (drops) {
            result.Drop(record.start, record.end);
            ++filtered.removedRecords;
        } else if (colours != nullptr) {
            filtered.recolouredRecords += Recolour(colourValues, result);
        }
    }
    if (!whole) {
        result.Start({}, true);  // nothing of this file is to be written
        dialogs.ShowFailure(kNotDxfMessage, DescribeDamage(text, records.WhyBroken()));
        return FilterResult{};
    }
    filtered.accepted = true;
    return filtered;
}

}  // namespace

FilterResult FilterEntities(const DeleteSelection& selection, const DxfLineBuffer& sourceLines,
                            ResultRuns& result, platform::Dialogs& dialogs, RecordTally* tally) {
    try {
        return FilterWhole(selection, sourceLines, result, dialogs, tally);
    } catch (const std::bad_alloc&) {
        // One file too large for the memory at hand: the run goes on without
        // the memory its result had taken.
        result.Clear();
        dialogs.ShowFailure(kReadErrorMessage,
                            platform::ExplainRead({platform::FsError::NoMemory}));
        FilterResult none;
        none.noMemory = true;
        return none;
    }
}

}  // namespace tolvaner::engine
