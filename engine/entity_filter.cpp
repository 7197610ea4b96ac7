#include "engine/entity_filter.h"

#include <new>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/dxf_records.h"
#include "engine/line_splitter.h"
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

// The result's bytes: runs of whole source lines, each line followed by CR
// LF, and the colour values put in. Where every line of the source already
// ends so, a run is one copy.
class ResultText {
public:
    ResultText(std::string_view source, bool crLfThroughout, std::string& out)
        : source_(source), crLf_(crLfThroughout), out_(out) {
        out_.clear();
        out_.reserve(source.size() + kLineEnd.size());
    }

    // The source lines from keptFrom_ up to the one starting at to.
    void KeepUpTo(std::size_t to) {
        if (keptFrom_ < to) AppendWithCrLf(source_.substr(keptFrom_, to - keptFrom_), crLf_, out_);
    }
    // The source lines from keptFrom_ go out; those from `from` up to the
    // one starting at to do not.
    void Leave(std::size_t from, std::size_t to) {
        KeepUpTo(from);
        keptFrom_ = to;
    }
    // The source line `line` goes out as `text` instead.
    void Replace(const TextLine& line, std::string_view text) {
        Leave(line.start, line.next);
        out_ += text;
        out_ += kLineEnd;
    }

private:
    std::string_view source_;
    bool crLf_;
    std::string& out_;
    std::size_t keptFrom_ = 0;  // source lines from here on go out unless left
};

// A kept record under the colour option: each code-62 value becomes "     7".
int Recolour(const std::vector<TextLine>& colourValues, ResultText& out) {
    for (const TextLine& value : colourValues) out.Replace(value, kColourSeven);
    return colourValues.empty() ? 0 : 1;
}

FilterResult FilterWhole(const DeleteSelection& selection, const DxfLineBuffer& sourceLines,
                         DxfLineBuffer& resultLines, platform::Dialogs& dialogs,
                         RecordTally* tally) {
    const std::string_view text = sourceLines.Text();
    DxfRecords records(text);
    RecordJudge judge(selection);
    ResultText out(text, sourceLines.CrLfThroughout(), resultLines.SpareBytes());
    std::vector<TextLine> colourValues;
    std::vector<TextLine>* const colours = selection.blackMode ? &colourValues : nullptr;
    FilterResult result;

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
            out.Leave(record.start, record.end);
            ++result.removedRecords;
        } else if (colours != nullptr) {
            result.recolouredRecords += Recolour(colourValues, out);
        }
    }
    if (!whole) {
        dialogs.ShowFailure(kNotDxfMessage, DescribeDamage(text, records.WhyBroken()));
        return FilterResult{};
    }
    out.KeepUpTo(text.size());  // the tail
    // Counted only when asked for: the batch writes the bytes and never asks.
    resultLines.AdoptSpareBytes(/*crLfThroughout=*/true);
    result.accepted = true;
    return result;
}

}  // namespace

FilterResult FilterEntities(const DeleteSelection& selection, const DxfLineBuffer& sourceLines,
                            DxfLineBuffer& resultLines, platform::Dialogs& dialogs,
                            RecordTally* tally) {
    try {
        return FilterWhole(selection, sourceLines, resultLines, dialogs, tally);
    } catch (const std::bad_alloc&) {
        // One file too large for the memory at hand: the run goes on without
        // the memory its result had taken.
        resultLines.ReleaseMemory();
        dialogs.ShowFailure(kReadErrorMessage,
                            platform::ExplainRead({platform::FsError::NoMemory}));
        FilterResult none;
        none.noMemory = true;
        return none;
    }
}

}  // namespace tolvaner::engine
