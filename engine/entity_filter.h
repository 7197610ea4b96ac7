#pragma once
// The entity filter: builds the result from the source's bytes by a
// DeleteSelection, reading the file as group-code pairs (dxf_records.h),
// its ENTITIES section by blocks where it can (entity_blocks.h).
// A record's type is compared as its bytes; its layer value is decoded in
// the encoding the file's head names (EncodingOfHead) and compared with the
// listed names as text (ListedLayers).

#include <string_view>

#include "engine/delete_selection.h"
#include "engine/dxf_line_buffer.h"
#include "engine/record_tally.h"
#include "engine/result_runs.h"
#include "platform/dialogs.h"

namespace tolvaner::engine {

inline constexpr std::string_view kNotDxfMessage =
    "ファイルが壊れているか、ＤＸＦファイルではありません。";

// How the records of the ENTITIES section are found. All give the same
// result on every file; the pair walk is the reference.
enum class RecordWalk {
    // By blocks (entity_blocks.h) where the file and its records are in the
    // form the blocks read, else by pairs; AVX2 where the processor has it.
    Blocks,
    BaselineBlocks,  // the same with SSE2 alone (the portable build: its own)
    Pairs,           // pair by pair throughout
};

struct FilterResult {
    bool accepted = false;      // false: kNotDxfMessage was shown; do not write the file
    bool noMemory = false;      // not accepted: the memory to filter it could not be had
    int removedRecords = 0;     // entity records dropped, chained ones included
    int recolouredRecords = 0;  // kept records with a code-62 pair, its value now "     7"
    int recordsByBlocks = 0;    // records judged by the block walk, the others by pairs
};

// The head and the tail go out as they stand, each record of the ENTITIES
// section whole or not at all. A record is dropped when its type is chosen
// and its layer (the value of its first code-8 pair; none: kept) listed; a
// dropped POLYLINE takes the VERTEX records right after it and one SEQEND
// with it, a dropped INSERT its ATTRIB records and one SEQEND, whatever layer
// those name; a SEQEND goes only so, whatever the selection names. Under
// blackMode the value of each code-62 pair of a kept record goes out as
// "     7". A broken file (dxf_records.h) shows kNotDxfMessage with where
// and why reading stopped; the result then is empty. A file that the memory
// to filter cannot be had for shows kReadErrorMessage with that reason
// (noMemory): the result then holds no file and no memory. The result is
// the source's kept runs and replaced values (result_runs.h), each line
// followed by CR LF: the file as WriteDxfFile writes it; it reads the
// source's bytes, so it is valid while sourceLines is unchanged. The source
// is not changed. With a tally, every record of the section is counted there
// by its layer and type, and the dropped ones as removed (a chain member
// under its own layer); a broken file leaves it partly counted. walk says
// how the records are found (the run's own way by default): the result is
// the same whichever it is.
FilterResult FilterEntities(const DeleteSelection& selection, const DxfLineBuffer& sourceLines,
                            ResultRuns& result, platform::Dialogs& dialogs,
                            RecordTally* tally = nullptr, RecordWalk walk = RecordWalk::Blocks);

}  // namespace tolvaner::engine
