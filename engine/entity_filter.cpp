#include "engine/entity_filter.h"

#include <algorithm>

#include "engine/entities_section.h"
#include "engine/layer_match.h"
#include "engine/same_bytes.h"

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

bool IsChosenType(const DeleteSelection& selection, std::string_view type) {
    return std::any_of(selection.types.begin(), selection.types.end(),
                       [type](const std::string& chosen) { return SameBytes(chosen, type); });
}

FilterResult Reject(platform::Dialogs& dialogs) {
    dialogs.ShowMessage(kNotDxfMessage);
    return {};
}

}  // namespace

FilterResult FilterEntities(const DeleteSelection& selection, DxfLineBuffer& sourceLines,
                            DxfLineBuffer& resultLines, platform::Dialogs& dialogs) {
    const int n = sourceLines.Count();
    FilterResult result;

    // Head: everything up to "ENTITIES" and the "  0" after it, one to one.
    int c = FindEntitiesStart(sourceLines);
    if (c == 0) return Reject(dialogs);
    for (int i = 1; i <= c; ++i) resultLines.SetLine(i, sourceLines.Line(i));
    int m = c;

    // The chain member type that follows a dropped POLYLINE or INSERT; empty
    // when the last record started no dropped chain.
    std::string_view droppedChain;

    for (;;) {
        // Line c is the "  0" that ends the head or the record before.
        const AfterRecord next = WhatFollows(sourceLines, c);
        if (next == AfterRecord::Broken) return Reject(dialogs);
        if (next == AfterRecord::Tail) break;

        const int t = c + 1;
        const std::string_view type = sourceLines.Line(t);
        bool drop = false;
        int end = 0;  // the closing "  0", once it has been looked for
        if (!droppedChain.empty() && (type == droppedChain || type == kSequenceEnd)) {
            drop = true;
            if (type == kSequenceEnd) droppedChain = {};
        } else {
            droppedChain = {};
            if (IsChosenType(selection, type)) {
                const RecordBounds bounds = FindRecordBounds(sourceLines, t);
                end = bounds.closingLine;
                if (end == 0) return Reject(dialogs);
                drop = bounds.layerLine != 0 &&
                       IsListedLayer(selection, sourceLines.Line(bounds.layerLine));
                if (drop) droppedChain = ChainMemberOf(type);
            }
        }

        if (drop) {
            // Neither the record's lines nor its closing "  0" go out: the "  0"
            // before its type line already ended the record before it.
            if (end == 0) end = FindRecordEnd(sourceLines, t);
            if (end == 0) return Reject(dialogs);
            c = end;
            ++result.removedRecords;
            continue;
        }

        // Kept: copied through its closing "  0". Without the colour option a
        // closing "  0" already found ends it as it stands.
        if (end != 0 && !selection.blackMode) {
            for (c = t; c <= end; ++c) resultLines.SetLine(++m, sourceLines.Line(c));
            c = end;
            continue;
        }
        // Under blackMode the value after each " 62" becomes "     7" before it
        // is compared or copied, so a replaced "  0" does not end the record.
        bool recoloured = false;
        for (c = t;; ++c) {
            const std::string_view line = sourceLines.Line(c);
            resultLines.SetLine(++m, line);
            if (selection.blackMode && line == kGroupCodeColour) {
                if (c == n) return Reject(dialogs);
                sourceLines.SetLine(c + 1, kColourSeven);
                recoloured = true;
            }
            if (line == kGroupCodeZero) break;
            if (c == n) return Reject(dialogs);
        }
        if (recoloured) ++result.recolouredRecords;
    }

    // Tail: from "ENDSEC" to the last line.
    while (c < n) resultLines.SetLine(++m, sourceLines.Line(++c));
    resultLines.SetCount(m);
    result.accepted = true;
    return result;
}

}  // namespace tolvaner::engine
