#pragma once
// What a run removes: entity type names, compared with a record's type line
// as bytes, and layer names as text (UTF-8), compared with a record's layer
// decoded in the file's encoding (listed_layers.h).

#include <string>
#include <vector>

namespace tolvaner::engine {

// Whether a run matches the Jw_cad form (DeleteSelection::jwcadForm) unless
// asked not to: the window always does, tolvaner-batch unless given
// --exact-layers.
inline constexpr bool kJwcadFormByDefault = true;
// The same for wildcards (DeleteSelection::wildcards).
inline constexpr bool kWildcardsByDefault = true;

struct DeleteSelection {
    std::vector<std::string> types;   // in the order they are compared
    std::vector<std::string> layers;  // UTF-8, in list order
    bool blackMode = false;           // the colour values (code 62) of kept entities become 7
    // A listed "g-l" (hex digit, "-", hex digit) also matches the layer names
    // "_g-l_<anything>" and "g-l <anything>" that carry Jw_cad's layer
    // numbers, digits compared without regard to case (layer_pattern.h).
    bool jwcadForm = kJwcadFormByDefault;
    // A listed name holding "*" or "?" is a wildcard (layer_pattern.h).
    bool wildcards = kWildcardsByDefault;
};

}  // namespace tolvaner::engine
