#pragma once
// The two things a DXF text file is made of besides its values: group code
// lines, and (to refuse them) the first bytes of a binary DXF file. A group
// code line is an integer with optional blanks or tabs around it ("0",
// "  0", "   0", "8 "). Nothing fails: a line that is no code says so.

#include <climits>
#include <string_view>

#include "platform/blanks.h"

namespace tolvaner::engine {

// What GroupCodeOf gives for a line that is not an integer.
inline constexpr int kNotAGroupCode = INT_MIN;
// Codes from here on stand for any larger code: none of them means anything here.
inline constexpr int kLargeGroupCode = 1000000;

inline constexpr int kCodeRecordStart = 0;  // its value is the record's type
inline constexpr int kCodeName = 2;         // a section's name
inline constexpr int kCodeLayer = 8;
inline constexpr int kCodeColour = 62;

// Binary DXF files begin with this 22-byte sentinel.
inline constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

inline bool IsBinaryDxf(std::string_view bytes) { return bytes.starts_with(kBinaryDxfSentinel); }

namespace detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
using platform::IsBlank;
inline int DigitValue(char c) { return c - '0'; }

// Any line: blanks, an optional sign, digits, blanks. Out of line: it is
// the rare way, and inlined it would crowd the pair walk's loop.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline int
ParseGroupCode(std::string_view line) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && IsBlank(line[i])) ++i;
    bool negative = false;
    if (i < n && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    const std::size_t digits = i;
    int value = 0;
    for (; i < n && IsDigit(line[i]); ++i) {
        if (value < kLargeGroupCode) value = value * 10 + DigitValue(line[i]);
    }
    if (i == digits) return kNotAGroupCode;
    while (i < n && IsBlank(line[i])) ++i;
    if (i != n) return kNotAGroupCode;
    if (value > kLargeGroupCode) value = kLargeGroupCode;
    return negative ? -value : value;
}

}  // namespace detail

// The code a line holds, or kNotAGroupCode. Inline, with the three columns
// most writers use read first: a file has tens of thousands of code lines.
inline int GroupCodeOf(std::string_view line) {
    using detail::DigitValue;
    using detail::IsDigit;
    if (line.size() == 3 && IsDigit(line[2])) {
        const char a = line[0];
        const char b = line[1];
        if (a == ' ' && b == ' ') return DigitValue(line[2]);
        if (a == ' ' && IsDigit(b)) return DigitValue(b) * 10 + DigitValue(line[2]);
        if (IsDigit(a) && IsDigit(b)) {
            return DigitValue(a) * 100 + DigitValue(b) * 10 + DigitValue(line[2]);
        }
    }
    return detail::ParseGroupCode(line);
}

}  // namespace tolvaner::engine
