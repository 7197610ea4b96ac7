#include "engine/layer_match.h"

#include <algorithm>

#include "engine/same_bytes.h"

namespace tolvaner::engine {
namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// ASCII only: the bytes of a CP932 double-byte character are left alone.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsGroupNumber(std::string_view name) {
    return name.size() == 3 && IsHexDigit(name[0]) && name[1] == '-' && IsHexDigit(name[2]);
}

bool LayerMatches(std::string_view listed, std::string_view layer, bool groupNumbers) {
    if (SameBytes(layer, listed)) return true;
    if (!groupNumbers || !IsGroupNumber(listed)) return false;
    // "_g-l_" is all single-byte characters, so no CP932 trail byte is compared here.
    return layer.size() >= 5 && layer[0] == '_' && AsciiLower(layer[1]) == AsciiLower(listed[0]) &&
           layer[2] == '-' && AsciiLower(layer[3]) == AsciiLower(listed[2]) && layer[4] == '_';
}

bool MatchesListedGroupNumber(const DeleteSelection& selection, std::string_view layer) {
    return selection.groupNumbers &&
           std::any_of(selection.layers.begin(), selection.layers.end(),
                       [layer](const std::string& listed) {
                           return LayerMatches(listed, layer, /*groupNumbers=*/true);
                       });
}

bool IsListedLayer(const DeleteSelection& selection, std::string_view layer) {
    // Equal names first, in place; the group-number forms only when they are asked for.
    const auto equal = [layer](const std::string& listed) { return SameBytes(listed, layer); };
    return std::any_of(selection.layers.begin(), selection.layers.end(), equal) ||
           MatchesListedGroupNumber(selection, layer);
}

}  // namespace tolvaner::engine
