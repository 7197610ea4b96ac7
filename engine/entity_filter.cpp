#include "engine/entity_filter.h"

#include <vector>

#include "engine/entities_section.h"
#include "engine/line_splitter.h"
#include "engine/listed_layers.h"
#include "engine/name_set.h"

namespace tolvaner::engine {
namespace {

// A POLYLINE's VERTEX records and an INSERT's ATTRIB records, each chain
// ended by a SEQEND record, belong to the entity before them.
constexpr std::string_view kSequenceEnd = "SEQEND";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view ChainMemberOf(std::string_view type) {
    if (type == "POLYLINE") return "VERTEX";
    if (type == "INSERT") return "ATTRIB";
    return {};
}

// The result's bytes: runs of whole source lines, each line followed by CR
// LF. Where every line of the source already ends so, a run is one copy.
class ResultText {
public:
    ResultText(std::string_view source, bool crLfThroughout, std::string& out)
        : source_(source), crLf_(crLfThroughout), out_(out) {
        out_.clear();
        out_.reserve(source.size() + kLineEnd.size());
    }

    // The source lines from the one starting at from up to the one starting at to.
    void Keep(std::size_t from, std::size_t to) {
        if (from < to) AppendWithCrLf(source_.substr(from, to - from), crLf_, out_);
    }
    void Add(std::string_view line) {
        out_ += line;
        out_ += kLineEnd;
    }

private:
    std::string_view source_;
    bool crLf_;
    std::string& out_;
};

}  // namespace

FilterResult FilterEntities(const DeleteSelection& selection, DxfLineBuffer& sourceLines,
                            DxfLineBuffer& resultLines, platform::Dialogs& dialogs) {
    const EntitiesText entities(sourceLines.Text());
    const NameSet chosenTypes(selection.types);
    ListedLayers listedLayers(selection.layers, selection.jwcadForm);
    const std::string_view text = entities.Text();
    FilterResult result;
    ResultText out(text, sourceLines.CrLfThroughout(), resultLines.SpareBytes());
    // Under blackMode: where the values that become "     7" start.
    std::vector<std::size_t> recolouredLines;

    // The colour values replaced in the source lines stand there whatever
    // the filter then makes of the file.
    const auto finish = [&](bool accepted) {
        sourceLines.SetLinesStartingAt(recolouredLines, kColourSeven);
        if (!accepted) {
            dialogs.ShowMessage(kNotDxfMessage);
            return FilterResult{};
        }
        // Counted only when asked for: the batch writes the bytes and never asks.
        resultLines.AdoptSpareBytes(/*crLfThroughout=*/true);
        result.accepted = true;
        return result;
    };

    // Head: everything up to "ENTITIES" and the "  0" after it, one to one.
    MarkerLine c = entities.FindEntitiesStart();
    if (!c.found) return finish(false);
    listedLayers.StartFile(EncodingOfHead(text.substr(0, c.line.start)));
    std::size_t keptFrom = 0;  // source lines from here on go out unless dropped

    // The chain member type that follows a dropped POLYLINE or INSERT; empty
    // when the last record started no dropped chain.
    std::string_view droppedChain;

    for (;;) {
        // c is the "  0" that ends the head or the record before.
        const NextLine next = entities.WhatFollows(c.line);
        if (next.after == AfterRecord::Broken) return finish(false);
        if (next.after == AfterRecord::Tail) break;

        const TextLine t = next.line;
        const std::string_view type = t.In(text);
        bool drop = false;
        MarkerLine end;  // the closing "  0", once it has been looked for
        if (!droppedChain.empty() && (type == droppedChain || type == kSequenceEnd)) {
            drop = true;
            if (type == kSequenceEnd) droppedChain = {};
        } else {
            droppedChain = {};
            if (chosenTypes.Contains(type)) {
                const RecordBounds bounds = entities.FindRecordBounds(t);
                end = bounds.closing;
                if (!end.found) return finish(false);
                drop = bounds.hasLayer && listedLayers.Contains(bounds.layer.In(text));
                if (drop) droppedChain = ChainMemberOf(type);
            }
        }

        if (drop) {
            // Neither the record's lines nor its closing "  0" go out: the "  0"
            // before its type line already ended the record before it.
            if (!end.found) end = entities.FindRecordEnd(t.start);
            if (!end.found) return finish(false);
            out.Keep(keptFrom, t.start);
            keptFrom = end.line.next;
            c = end;
            ++result.removedRecords;
            continue;
        }

        // Kept: it goes out through its closing "  0". Without the colour
        // option a closing "  0" already found ends it as it stands.
        if (!selection.blackMode) {
            c = end.found ? end : entities.FindRecordEnd(t.start);
            if (!c.found) return finish(false);
            continue;
        }
        // Under blackMode the value after each " 62" becomes "     7" before it
        // is compared or copied, so a replaced "  0" does not end the record.
        bool recoloured = false;
        for (std::size_t from = t.start;;) {
            const MarkerLine m = entities.FindMarkerLine(from, kZeroOrColour);
            if (!m.found) return finish(false);
            if (m.marker == kGroupCodeZero) {
                c = m;
                break;
            }
            if (m.line.next >= text.size()) return finish(false);  // " 62" is the last line
            const TextLine value = LineAt(text, m.line.next);
            out.Keep(keptFrom, value.start);
            out.Add(kColourSeven);
            keptFrom = value.next;
            recolouredLines.push_back(value.start);
            recoloured = true;
            from = value.next;
        }
        if (recoloured) ++result.recolouredRecords;
    }

    // Tail: from "ENDSEC" to the last line.
    out.Keep(keptFrom, text.size());
    return finish(true);
}

}  // namespace tolvaner::engine
