#include "engine/dxf_records.h"

namespace tolvaner::engine {

bool DxfRecords::ReadHead() {
    if (IsBinaryDxf(text_)) return false;
    DxfPair pair;
    bool afterSection = false;  // the pair before was (0, SECTION)
    for (;;) {
        if (ReadPair(text_, lines_, pair) != PairRead::Pair) return false;
        if (pair.code == kCodeName && afterSection &&
            pair.Value(lines_).In(text_) == kEntitiesName) {
            break;
        }
        afterSection =
            pair.code == kCodeRecordStart && pair.Value(lines_).In(text_) == kSectionType;
    }
    do {
        if (ReadPair(text_, lines_, pair) != PairRead::Pair) return false;
    } while (pair.code != kCodeRecordStart);
    next_ = pair;
    return true;
}

}  // namespace tolvaner::engine
