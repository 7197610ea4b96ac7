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
    bool accepted = false;  // false: kNotDxfMessage was shown; do not write the file
    int removedRecords = 0;     // entity records dropped, chained ones included
    int recolouredRecords = 0;  // kept records in which a colour line became 7
};

// Copies the head up to "ENTITIES" and its "  0", judges each entity record,
// and copies the tail from "ENDSEC" on. Under blackMode the colour value line
// after each " 62" of a kept record is replaced in sourceLines by "     7".
// Never reads past the last source line: a file in which a search would have
// to go further is rejected like one without "ENTITIES".
FilterResult FilterEntities(const DeleteSelection& selection, DxfLineBuffer& sourceLines,
                            DxfLineBuffer& resultLines, platform::Dialogs& dialogs);

}  // namespace tolvaner::engine
