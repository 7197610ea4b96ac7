#include "engine/dxf_records.h"

namespace tolvaner::engine {

namespace {

constexpr int kCodeVariableName = 9;  // a header variable's name, its value in the pairs after it
constexpr std::string_view kVersionVariable = "$ACADVER";
constexpr std::string_view kCodePageVariable = "$DWGCODEPAGE";

}  // namespace

bool DxfRecords::ReadHead() {
    if (IsBinaryDxf(text_)) return false;
    DxfPair pair;
    bool afterSection = false;  // the pair before was (0, SECTION)
    bool firstSection = true;   // no section has been named yet
    bool inHeader = false;      // in the HEADER section, when it is the first one
    bool versionFound = false;
    bool codePageFound = false;
    std::string_view variable;  // the name of the last (9, name) pair in the header
    for (;;) {
        if (ReadPair(text_, lines_, pair) != PairRead::Pair) return false;
        if (pair.code == kCodeName && afterSection) {
            const std::string_view name = pair.Value(lines_).In(text_);
            if (name == kEntitiesName) break;
            inHeader = firstSection && name == kHeaderName;
            firstSection = false;
            afterSection = false;
            continue;
        }
        if (pair.code == kCodeRecordStart) {
            const std::string_view type = pair.Value(lines_).In(text_);
            afterSection = type == kSectionType;
            if (type == kEndSectionType) inHeader = false;
            continue;
        }
        afterSection = false;
        if (!inHeader) continue;
        if (pair.code == kCodeVariableName) {
            variable = pair.Value(lines_).In(text_);
            continue;
        }
        // The variable's first value; a variable with several (a point) is
        // none of the two.
        if (variable == kVersionVariable && !versionFound) {
            acadVersion_ = pair.Value(lines_).In(text_);
            versionFound = true;
        } else if (variable == kCodePageVariable && !codePageFound) {
            dwgCodePage_ = pair.Value(lines_).In(text_);
            codePageFound = true;
        }
        variable = {};
    }
    do {
        if (ReadPair(text_, lines_, pair) != PairRead::Pair) return false;
    } while (pair.code != kCodeRecordStart);
    next_ = pair;
    return true;
}

}  // namespace tolvaner::engine
