#pragma once
// Whether a record's layer is one of the listed layer names. Names are bytes
// (CP932) and compare exactly: case, width and blanks count. Nothing fails.

#include <string_view>

#include "engine/delete_selection.h"

namespace tolvaner::engine {

// A name of the group-number form "g-l": one hex digit, "-", one hex digit.
bool IsGroupNumber(std::string_view name);

// listed equals layer; or, with groupNumbers, listed is a group number "g-l"
// and layer begins with "_g-l_", the hex digits compared without regard to
// case (JW-style exports write the group and layer before the layer's name).
bool LayerMatches(std::string_view listed, std::string_view layer, bool groupNumbers);

// Whether layer matches any of selection.layers.
bool IsListedLayer(const DeleteSelection& selection, std::string_view layer);

// The group-number part of IsListedLayer: with selection.groupNumbers, a
// listed "g-l" that layer's "_g-l_" prefix matches. For callers that have
// compared the equal names already.
bool MatchesListedGroupNumber(const DeleteSelection& selection, std::string_view layer);

}  // namespace tolvaner::engine
