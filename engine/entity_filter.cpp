#include "engine/entity_filter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/dxf_records.h"
#include "engine/entity_blocks.h"
#include "engine/listed_layers.h"
#include "engine/name_set.h"
#include "engine/same_bytes.h"
#include "platform/fs_status.h"

namespace tolvaner::engine {
namespace {

// A record's type with its HeadWord: told apart from another name in one
// comparison, most of the time.
struct TypeName {
    TypeName(std::string_view bytes, std::uint64_t headWord) : name(bytes), head(headWord) {}
    explicit TypeName(std::string_view bytes) : TypeName(bytes, HeadWord(bytes)) {}

    bool Is(const TypeName& other) const { return SameName(head, name, other.head, other.name); }

    std::string_view name;
    std::uint64_t head;
};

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
        return Drops(TypeName(type),
                     [hasLayer, layer](std::string_view& value, std::uint64_t& head) {
                         value = layer;
                         head = HeadWord(layer);
                         return hasLayer;
                     });
    }
    // The same, the layer asked for only when it counts: layerOf(value,
    // head) gives whether the record has one and puts it and its HeadWord
    // there.
    template <typename LayerOf>
    TOLVANER_ALWAYS_INLINE bool Drops(const TypeName& type, const LayerOf& layerOf) {
        if (droppedChain_ != nullptr && (type.Is(*droppedChain_) || type.Is(sequenceEnd_))) {
            if (type.Is(sequenceEnd_)) droppedChain_ = nullptr;
            return true;
        }
        droppedChain_ = nullptr;
        // A SEQEND goes only with the POLYLINE or INSERT it ends: taken from
        // a kept one, it would leave that chain unended, a file no reader
        // opens.
        if (type.Is(sequenceEnd_) || !chosenTypes_.Contains(type.name, type.head)) return false;
        std::string_view layer;
        std::uint64_t layerHead = 0;
        const bool drop = layerOf(layer, layerHead) && listedLayers_.Contains(layer, layerHead);
        if (drop) droppedChain_ = ChainMemberOf(type);
        return drop;
    }

private:
    // A POLYLINE's VERTEX records and an INSERT's ATTRIB records, each chain
    // ended by a SEQEND record, belong to the entity before them.
    const TypeName* ChainMemberOf(const TypeName& type) const {
        if (type.Is(polyline_)) return &vertex_;
        if (type.Is(insert_)) return &attrib_;
        return nullptr;
    }

    const NameSet chosenTypes_;
    // The one place where a record's layer value meets the listed names.
    ListedLayers listedLayers_;
    const TypeName sequenceEnd_{"SEQEND"};
    const TypeName polyline_{"POLYLINE"};
    const TypeName vertex_{"VERTEX"};
    const TypeName insert_{"INSERT"};
    const TypeName attrib_{"ATTRIB"};
    // The chain member type after a dropped POLYLINE or INSERT; none when
    // the last record started no dropped chain.
    const TypeName* droppedChain_ = nullptr;
};

// A kept record under the colour option: each code-62 value becomes "     7".
int Recolour(const std::vector<TextLine>& colourValues, ResultRuns& out) {
    for (const TextLine& value : colourValues) out.ReplaceWithColourSeven(value.start, value.next);
    return colourValues.empty() ? 0 : 1;
}

// The value of the first code-8 pair of the pairs from `from` up to `end`,
// a record's pairs after its type: read by the pair walk. Given back by
// value, so that the caller's layer stays in registers on its usual path
// (through memory, it was stored in halves and loaded whole, which the
// processor cannot forward: a stall of every judged record).
std::optional<std::string_view> FirstLayer(std::string_view text, std::size_t from,
                                           std::size_t end) {
    LineCursor lines(text, from);
    DxfPair pair;
    while (lines.Position() < end && ReadPair(text, lines, pair) == PairRead::Pair) {
        if (pair.code == kCodeLayer) return pair.Value(lines).In(text);
    }
    return std::nullopt;
}

// Bit k: byte k of the 16 at d is LF.
unsigned LineFeedsOf16(const char* d) {
#ifdef TOLVANER_SSE2
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
#else
    unsigned bits = 0;
    for (unsigned k = 0; k < 16; ++k) bits |= unsigned{d[k] == '\n'} << k;
    return bits;
#endif
}

// The block walk's visit of each record: judged, and noted when dropped;
// under the colour option a kept record's code-62 values become "     7".
// With a tally, each record is counted there by its layer and type.
class RecordsByBlocks {
public:
    RecordsByBlocks(std::string_view text, RecordJudge& judge, ResultRuns& result,
                    FilterResult& filtered, RecordTally* tally)
        : text_(text), judge_(judge), result_(result), filtered_(filtered), tally_(tally) {}

    TOLVANER_ALWAYS_INLINE void operator()(std::size_t start, std::size_t end,
                                           std::size_t typeStart, std::size_t typeEnd,
                                           const std::vector<TextLine>* colourValues) {
        const std::size_t typeSize = typeEnd - typeStart;
        // The type's line and CR LF lie before the next record's code line.
        const TypeName type(std::string_view(text_.data() + typeStart, typeSize),
                            typeSize + 2 + kHeadBytes <= end - typeStart
                                ? HeadWordOfReadable(text_.data() + typeStart, typeSize)
                                : HeadWord(std::string_view(text_.data() + typeStart, typeSize)));
        // The pairs start after the type's CR LF.
        const bool drops = tally_ != nullptr
                               ? JudgeAndCount(type, typeEnd + 2, end)
                               : judge_.Drops(type, [this, typeEnd, end](std::string_view& layer,
                                                                         std::uint64_t& head) {
                                     return LayerOf(typeEnd + 2, end, layer, head);
                                 });
        if (drops) {
            if (dropTo_ != start) Flush();
            if (dropFrom_ == dropTo_) dropFrom_ = start;
            dropTo_ = end;
            ++filtered_.removedRecords;
        } else if (colourValues != nullptr && !colourValues->empty()) {
            Flush();  // the changes go in in the source's order
            filtered_.recolouredRecords += Recolour(*colourValues, result_);
        }
        ++filtered_.recordsByBlocks;
    }
    // The dropped records not yet noted in the result.
    void Flush() {
        if (dropFrom_ != dropTo_) result_.Drop(dropFrom_, dropTo_);
        dropFrom_ = dropTo_ = 0;
    }

private:
    // The tally needs every record's layer, not only a chosen type's.
    bool JudgeAndCount(const TypeName& type, std::size_t pairs, std::size_t end) {
        std::string_view layer;
        std::uint64_t head = 0;
        const bool hasLayer = LayerOf(pairs, end, layer, head);
        const bool drops =
            judge_.Drops(type, [hasLayer, layer, head](std::string_view& value, std::uint64_t& h) {
                value = layer;
                h = head;
                return hasLayer;
            });
        tally_->Count(hasLayer, layer, head, type.name, type.head, drops);
        return drops;
    }

    // Most records name their layer in the pair right after their type, its
    // code line "  8" as the blocks read it: its value then ends at the
    // first LF of the 16 bytes after it. Else the pair walk finds it.
    bool LayerOf(std::size_t pairs, std::size_t end, std::string_view& layer,
                 std::uint64_t& head) const {
        constexpr std::string_view kLayerCode = "  8\r\n";
        const char* const d = text_.data();
        const std::size_t value = pairs + kLayerCode.size();
        if (value + kValueWindow <= end && std::memcmp(d + pairs, kLayerCode.data(), 5) == 0) {
            const unsigned lineFeeds = LineFeedsOf16(d + value);
            if (lineFeeds != 0) {
                // CR LF throughout: the CR is the byte before.
                const auto size = static_cast<std::size_t>(std::countr_zero(lineFeeds)) - 1;
                layer = std::string_view(d + value, size);
                head = HeadWordOfReadable(d + value, size);
                return true;
            }
        }
        const std::optional<std::string_view> first = FirstLayer(text_, pairs, end);
        if (!first) return false;
        layer = *first;
        head = HeadWord(layer);
        return true;
    }

    static constexpr std::size_t kValueWindow = 16;

    std::string_view text_;
    RecordJudge& judge_;
    ResultRuns& result_;
    FilterResult& filtered_;
    RecordTally* tally_;
    std::size_t dropFrom_ = 0;
    std::size_t dropTo_ = 0;
};

#ifdef TOLVANER_AVX2_AT_RUN_TIME
template <bool kColours>
TOLVANER_AVX2_TARGET __attribute__((flatten)) detail::ScanStop FindCodeZeroLinesAvx2(
    std::string_view text, detail::CodeLineScan& scan, std::size_t* found, std::size_t& count,
    std::size_t room) {
    return detail::FindCodeZeroLines<detail::Avx2Bytes, kColours>(text, scan, found, count, room);
}
#endif

template <bool kColours>
detail::ScanStop FindCodeZeroLinesBaseline(std::string_view text, detail::CodeLineScan& scan,
                                           std::size_t* found, std::size_t& count,
                                           std::size_t room) {
#ifdef TOLVANER_SSE2
    return detail::FindCodeZeroLines<detail::Sse2Bytes, kColours>(text, scan, found, count, room);
#else
    return detail::FindCodeZeroLines<detail::PlainBytes, kColours>(text, scan, found, count, room);
#endif
}

template <bool kColours>
BlockWalkEnd WalkByBlocksOf(std::string_view text, std::size_t from, RecordWalk walk,
                            std::vector<TextLine>& valueRoom, RecordsByBlocks& visit) {
    auto* find = &FindCodeZeroLinesBaseline<kColours>;
#ifdef TOLVANER_AVX2_AT_RUN_TIME
    if (walk == RecordWalk::Blocks && HasAvx2()) find = &FindCodeZeroLinesAvx2<kColours>;
#else
    static_cast<void>(walk);
#endif
    return detail::WalkRecordsByBlocks<kColours>(
        text, from,
        [find, text](detail::CodeLineScan& scan, std::size_t* found, std::size_t& count,
                     std::size_t room) { return find(text, scan, found, count, room); },
        valueRoom, visit);
}

// With colourValues, the code-62 values of each record are found as well.
BlockWalkEnd WalkByBlocks(std::string_view text, std::size_t from, RecordWalk walk,
                          std::vector<TextLine>* colourValues, std::vector<TextLine>& valueRoom,
                          RecordsByBlocks& visit) {
    return colourValues != nullptr ? WalkByBlocksOf<true>(text, from, walk, valueRoom, visit)
                                   : WalkByBlocksOf<false>(text, from, walk, valueRoom, visit);
}

// Records read by pairs after the block walk stopped before the blocks are
// tried again; it doubles while they stop at once, up to this.
constexpr unsigned kMostPairWait = 256;

FilterResult FilterWhole(const DeleteSelection& selection, const DxfLineBuffer& sourceLines,
                         ResultRuns& result, platform::Dialogs& dialogs, RecordTally* tally,
                         RecordWalk walk) {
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
    const bool byBlocks = walk != RecordWalk::Pairs && sourceLines.CrLfThroughout();
    std::vector<TextLine> colourRoom;
    RecordsByBlocks visit(text, judge, result, filtered, tally);
    unsigned pairWait = 0;
    unsigned nextPairWait = 1;
    while (whole) {
        if (byBlocks && pairWait == 0) {
            const std::size_t from = records.NextRecordStart();
            const BlockWalkEnd end = WalkByBlocks(text, from, walk, colours, colourRoom, visit);
            visit.Flush();
            if (!records.ResumeAt(end.at)) {
                whole = false;
                break;
            }
            if (end.stop == BlockStop::PairWalk) {
                const bool went = end.at != from;
                pairWait = went ? 1 : nextPairWait;
                nextPairWait = went ? 2 : std::min(2 * nextPairWait, kMostPairWait);
            }
        } else if (pairWait > 0) {
            --pairWait;
        }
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
                            ResultRuns& result, platform::Dialogs& dialogs, RecordTally* tally,
                            RecordWalk walk) {
    try {
        return FilterWhole(selection, sourceLines, result, dialogs, tally, walk);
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
