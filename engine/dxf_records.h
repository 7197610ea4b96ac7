#pragma once
// A DXF text file read as (group code line, value line) pairs from its first
// line, and its ENTITIES section as records. Only code lines are read as
// codes; a value line never is, whatever it reads.
//
//   head    every pair up to and including the (2, ENTITIES) pair that
//           directly follows a (0, SECTION) pair, and the pairs after it up
//           to the first code-0 pair;
//   records each code-0 pair starts one, its value the record's type; the
//           record runs up to the next code-0 pair;
//   tail    from the code-0 pair of the record of type ENDSEC to the end of
//           the bytes, read as pairs up to its (0, EOF) pair only, to know
//           that the drawing is whole; the lines after EOF are not read.
//
// A code line that is not an integer, or a code line without its value line,
// before the (0, EOF) pair makes the file broken, like one that ends before
// that pair (a drawing cut short) or has no such section; a binary DXF file
// is broken at once. DxfDamage says where reading stopped and why.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dxf_syntax.h"
#include "engine/line_cursor.h"
#include "engine/text_encoding.h"

namespace tolvaner::engine {

inline constexpr std::string_view kSectionType = "SECTION";
inline constexpr std::string_view kHeaderName = "HEADER";
inline constexpr std::string_view kEntitiesName = "ENTITIES";
inline constexpr std::string_view kEndSectionType = "ENDSEC";
inline constexpr std::string_view kEndOfFileType = "EOF";
// Colour number 7 as DXF writes a 16-bit integer, right-aligned in six columns.
inline constexpr std::string_view kColourSeven = "     7";

struct DxfPair {
    int code = kNotAGroupCode;
    std::size_t codeStart = 0;
    // The value line, found by where it starts and where its LF is; most
    // values are passed over, so its end is made only when asked for.
    std::size_t valueStart = 0;
    std::size_t valueLineFeed = 0;

    TextLine Value(const LineCursor& lines) const {
        return lines.LineEndingAt(valueStart, valueLineFeed);
    }
};

enum class PairRead {
    Pair,    // a code line and its value line
    End,     // no line is left
    Broken,  // a code line that is no integer, or one without its value line
};

// Why a file is broken, and the first byte of the line where reading
// stopped (the size of the bytes where the file ended too early).
enum class Damage {
    None,
    BinaryFile,
    NoEntitiesSection,
    CodeNotANumber,
    CodeWithoutValue,
    NoEndOfSection,  // the file ends inside the ENTITIES section
    NoEndOfFile,     // the file ends before its (0, EOF) pair
};

struct DxfDamage {
    Damage kind = Damage::None;
    std::size_t at = 0;
};

// For a person: "reading stopped at line 12: the group code line "x1" is not
// a number".
std::string DescribeDamage(std::string_view text, const DxfDamage& damage);

// The pair at the cursor, which moves past it.
inline PairRead ReadPair(std::string_view text, LineCursor& lines, DxfPair& pair) {
    if (lines.AtEnd()) return PairRead::End;
    pair.codeStart = lines.Position();
    const TextLine code = lines.LineEndingAt(pair.codeStart, lines.NextLineFeed());
    pair.code = GroupCodeOf(code.In(text));
    if (pair.code == kNotAGroupCode || lines.AtEnd()) return PairRead::Broken;
    pair.valueStart = lines.Position();
    pair.valueLineFeed = lines.NextLineFeed();
    return PairRead::Pair;
}

struct DxfRecord {
    std::size_t start = 0;  // the first byte of its code-0 line
    std::size_t end = 0;    // where the next record's code-0 line starts
    TextLine type;          // the value of its code-0 pair
    bool hasLayer = false;  // false: no code-8 pair of its own
    TextLine layer;         // the value of its first code-8 pair
};

enum class RecordRead {
    Record,  // another record of the section
    Tail,    // the ENDSEC record: the tail starts at record.start
    Broken,
};

class DxfRecords {
public:
    explicit DxfRecords(std::string_view text) : text_(text), lines_(text, 0) {}

    // Reads the head; false when the file is broken. The head is the bytes
    // before HeadEnd(). On its way it notes the first values of the header
    // variables $ACADVER and $DWGCODEPAGE, when the first section is the
    // HEADER and holds them; those read before a break are kept.
    bool ReadHead();
    std::size_t HeadEnd() const { return next_.codeStart; }

    // What the drawing's text is written in, by the two variables (empty
    // when absent): EncodingOfDrawing.
    DxfTextEncoding Encoding() const { return EncodingOfDrawing(acadVersion_, dwgCodePage_); }

    // The next record after the head or the record before; with colourValues,
    // the value lines of the record's code-62 pairs go there (it is cleared
    // first). Tail only when the tail's pairs reach a (0, EOF) pair.
    RecordRead NextRecord(DxfRecord& record, std::vector<TextLine>* colourValues);

    // Where the next record starts: its code-0 line.
    std::size_t NextRecordStart() const { return next_.codeStart; }
    // The records go on from the code-0 pair at recordStart, a record's
    // start that another walk found (entity_blocks.h); false when the file
    // is broken there (a code line without its value line).
    bool ResumeAt(std::size_t recordStart) {
        lines_ = LineCursor(text_, recordStart);
        return ReadPair(text_, lines_, next_) == PairRead::Pair || BrokenPair(next_);
    }

    // Where and why reading stopped, once ReadHead or NextRecord found the
    // file broken.
    const DxfDamage& WhyBroken() const { return damage_; }

private:
    bool Broken(Damage kind, std::size_t at) {
        damage_ = {kind, at};
        return false;
    }
    // A pair that ReadPair found broken.
    bool BrokenPair(const DxfPair& pair) {
        return Broken(
            pair.code == kNotAGroupCode ? Damage::CodeNotANumber : Damage::CodeWithoutValue,
            pair.codeStart);
    }
    // The tail's pairs, from the ENDSEC record up to the (0, EOF) pair.
    bool ReadTail();

    std::string_view text_;
    LineCursor lines_;
    DxfPair next_;  // the code-0 pair that starts the next record
    DxfDamage damage_;
    std::string_view acadVersion_;
    std::string_view dwgCodePage_;
};

// Inlined into the filter's loop, which calls it once a record: with the two
// line ends taken at once, about a tenth faster than either change alone.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline RecordRead
DxfRecords::NextRecord(DxfRecord& record, std::vector<TextLine>* colourValues) {
    record.start = next_.codeStart;
    record.type = next_.Value(lines_);
    if (record.type.In(text_) == kEndSectionType) {
        return ReadTail() ? RecordRead::Tail : RecordRead::Broken;
    }
    record.hasLayer = false;
    if (colourValues != nullptr) colourValues->clear();
    // The walk over the record's pairs, the filter's inner loop: its own
    // cursor, which the stores into the record cannot alias, stays in
    // registers, and each pair's two line ends are found before its code
    // line is read.
    LineCursor lines = lines_;
    const char* const d = text_.data();
    const std::size_t size = text_.size();
    for (;;) {
        const std::size_t codeStart = lines.Position();
        if (codeStart >= size) {
            Broken(Damage::NoEndOfSection, size);
            return RecordRead::Broken;
        }
        // Most pairs lie in one block of line feeds: both ends with one test.
        std::size_t codeLineFeed;
        std::size_t valueLineFeed;
        if (!lines.NextTwoLineFeeds(codeLineFeed, valueLineFeed)) {
            codeLineFeed = lines.NextLineFeed();
            if (codeLineFeed + 1 >= size) {
                Broken(Damage::CodeWithoutValue, codeStart);
                return RecordRead::Broken;
            }
            valueLineFeed = lines.NextLineFeed();
        }
        // The code line without its line end (line_ends.h).
        const std::size_t codeEnd =
            codeLineFeed - (codeLineFeed > codeStart && d[codeLineFeed - 1] == '\r' ? 1 : 0);
        const int code = codeEnd > codeStart
                             ? GroupCodeOf(std::string_view(d + codeStart, codeEnd - codeStart))
                             : kNotAGroupCode;
        if (code == kNotAGroupCode) {
            Broken(Damage::CodeNotANumber, codeStart);
            return RecordRead::Broken;
        }
        if (code == kCodeRecordStart) {
            lines_ = lines;
            next_ = {code, codeStart, codeLineFeed + 1, valueLineFeed};
            record.end = codeStart;
            return RecordRead::Record;
        }
        if (code == kCodeLayer && !record.hasLayer) {
            record.hasLayer = true;
            record.layer = lines.LineEndingAt(codeLineFeed + 1, valueLineFeed);
        } else if (code == kCodeColour && colourValues != nullptr) {
            colourValues->push_back(lines.LineEndingAt(codeLineFeed + 1, valueLineFeed));
        }
    }
}

}  // namespace tolvaner::engine
