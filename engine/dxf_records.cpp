#include "engine/dxf_records.h"

#include <algorithm>

#include "engine/line_ends.h"

namespace tolvaner::engine {
namespace {

// The line that starts at `at`, quoted, where it is short plain text a
// terminal shows as it is; else nothing, so that no stray bytes reach it.
std::string QuotedLine(std::string_view text, std::size_t at) {
    constexpr std::size_t kLongest = 40;
    const std::size_t lineFeed = text.find('\n', at);
    std::string_view line = text.substr(at, lineFeed - at);
    // Without its line end (line_ends.h).
    if (lineFeed != std::string_view::npos && !line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const bool plain = std::all_of(line.begin(), line.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    if (!plain || line.size() > kLongest) return "";
    return " \"" + std::string(line) + "\"";
}

}  // namespace

std::string DescribeDamage(std::string_view text, const DxfDamage& damage) {
    if (damage.kind == Damage::BinaryFile) {
        return "it is a binary DXF file: only DXF text files are read";
    }
    if (text.empty()) return "the file is empty";
    const bool atEnd = damage.at >= text.size();
    const std::size_t lineFeed = atEnd ? text.size() : text.find('\n', damage.at);
    const bool lastLine =
        atEnd || lineFeed == std::string_view::npos || lineFeed + 1 == text.size();
    const auto lineNumber =
        atEnd ? ScanLineEnds(text).lines
              : 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(damage.at),
                               '\n');
    std::string where = "reading stopped at line " + std::to_string(lineNumber);
    if (lastLine) where += ", the end of the file";
    constexpr std::string_view kCutShort = "which may have been cut short";
    switch (damage.kind) {
        case Damage::None:
        case Damage::BinaryFile:
            break;
        case Damage::NoEntitiesSection:
            return where + ": it has no ENTITIES section";
        case Damage::CodeNotANumber: {
            std::string why =
                where + ": the group code line" + QuotedLine(text, damage.at) + " is not a number";
            // A copy broken off ends in the middle of a line.
            if (lineFeed == std::string_view::npos) {
                why += "; no line end and no (0, EOF) pair end the drawing, ";
                why += kCutShort;
            }
            return why;
        }
        case Damage::CodeWithoutValue:
            return where + ": the group code line" + QuotedLine(text, damage.at) +
                   " has no value line after it";
        case Damage::NoEndOfSection:
            return where + ": the ENTITIES section has no ENDSEC";
        case Damage::NoEndOfFile:
            return where + ": no (0, EOF) pair ends the drawing, " + std::string(kCutShort);
    }
    return where;
}

namespace {

constexpr int kCodeVariableName = 9;  // a header variable's name, its value in the pairs after it
constexpr std::string_view kVersionVariable = "$ACADVER";
constexpr std::string_view kCodePageVariable = "$DWGCODEPAGE";

}  // namespace

bool DxfRecords::ReadHead() {
    if (IsBinaryDxf(text_)) return Broken(Damage::BinaryFile, 0);
    DxfPair pair;
    bool afterSection = false;  // the pair before was (0, SECTION)
    bool firstSection = true;   // no section has been named yet
    bool inHeader = false;      // in the HEADER section, when it is the first one
    bool versionFound = false;
    bool codePageFound = false;
    std::string_view variable;  // the name of the last (9, name) pair in the header
    for (;;) {
        const PairRead read = ReadPair(text_, lines_, pair);
        if (read == PairRead::End) return Broken(Damage::NoEntitiesSection, text_.size());
        if (read == PairRead::Broken) return BrokenPair(pair);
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
        const PairRead read = ReadPair(text_, lines_, pair);
        if (read == PairRead::End) return Broken(Damage::NoEndOfSection, text_.size());
        if (read == PairRead::Broken) return BrokenPair(pair);
    } while (pair.code != kCodeRecordStart);
    next_ = pair;
    return true;
}

bool DxfRecords::ReadTail() {
    LineCursor lines = lines_;  // after the ENDSEC record's pair
    DxfPair pair;
    for (;;) {
        const PairRead read = ReadPair(text_, lines, pair);
        if (read == PairRead::End) return Broken(Damage::NoEndOfFile, text_.size());
        if (read == PairRead::Broken) return BrokenPair(pair);
        if (pair.code == kCodeRecordStart && pair.Value(lines).In(text_) == kEndOfFileType) {
            return true;
        }
    }
}

}  // namespace tolvaner::engine
