#pragma once
// The entity filter: builds the result lines from the source lines by a
// DeleteSelection. Lines are recognised only by their exact bytes ("ENTITIES",
// "  0", "  8", " 62", "ENDSEC"); nothing is parsed.

#include <string_view>

#include "engine/delete_selection.h"
#include "engine/dxf_line_buffer.h"
#include "platform/dialogs.h"

namespace tolvaner::engine {

inline constexpr std::string_view kNotDxfMessage =
    "ファイルが壊れているか、ＤＸＦファイルではありません。";

struct FilterResult {
    bool accepted = false;      // false: kNotDxfMessage was shown; do not write the file
    int removedRecords = 0;     // entity records dropped, chained ones included
    int recolouredRecords = 0;  // kept records with a " 62" line, its value now "     7"
};

// Copies the head up to "ENTITIES" and its "  0", judges each entity record,
// and copies the tail from "ENDSEC" on. Under blackMode the colour value line
// after each " 62" of a kept record is replaced in sourceLines by "     7".
// Never reads past the last source line: a file in which a search would have
// to go further is rejected like one without "ENTITIES"; resultLines then
// keeps its lines and count. The result holds its own bytes, the kept lines
// each followed by CR LF: the file as WriteDxfFile writes it.
//
// A record's layer is the value after its own "  8" line, decoded in the
// file's encoding (EncodingOfHead) and compared with the listed names as
// text (ListedLayers); a record without one is kept. A dropped POLYLINE takes the VERTEX records
// right after it and their SEQEND with it, a dropped INSERT its ATTRIB records and their SEQEND,
// whatever layer those name. An ENTITIES section whose "  0" is followed by
// "ENDSEC" holds no record.
FilterResult FilterEntities(const DeleteSelection& selection, DxfLineBuffer& sourceLines,
                            DxfLineBuffer& resultLines, platform::Dialogs& dialogs);

}  // namespace tolvaner::engine
