#include "engine/layer_pattern.h"

#include <cstddef>

namespace tolvaner::engine {
namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the character that starts at text[at]: a UTF-8 sequence
// whose continuation bytes are all there, else one byte.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    if (at + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

}  // namespace

bool IsLayerPattern(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchesLayerPattern(std::string_view pattern, std::string_view name) {
    // The usual walk with one remembered "*": on a mismatch the last star
    // takes one more character of the name. Linear in most names, at worst
    // the product of the two lengths.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;  // the pattern just after the last "*"
    std::size_t starTook = 0;                     // where the name stood when it was met
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = ++p;
            starTook = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t nameLength = CharacterLength(name, n);
            if (pattern[p] == '?') {
                ++p;
                n += nameLength;
                continue;
            }
            const std::size_t patternLength = CharacterLength(pattern, p);
            if (patternLength == nameLength &&
                pattern.substr(p, patternLength) == name.substr(n, nameLength)) {
                p += patternLength;
                n += nameLength;
                continue;
            }
        }
        if (starAt == std::string_view::npos) return false;
        starTook += CharacterLength(name, starTook);
        p = starAt;
        n = starTook;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsJwcadNumber(std::string_view name) {
    return name.size() == 3 && IsHexDigit(name[0]) && name[1] == '-' && IsHexDigit(name[2]);
}

std::optional<std::string> JwcadNumberOf(std::string_view layerName) {
    std::string_view number;
    if (layerName.size() >= 5 && layerName[0] == '_' && layerName[4] == '_') {
        number = layerName.substr(1, 3);
    } else if (layerName.size() >= 4 &&
               (layerName[3] == ' ' || layerName.substr(3).starts_with(kIdeographicSpace))) {
        number = layerName.substr(0, 3);
    }
    if (!IsJwcadNumber(number)) return std::nullopt;
    return AsciiLowerCase(number);
}

std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace tolvaner::engine
