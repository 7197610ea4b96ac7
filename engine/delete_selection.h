#pragma once
// What a run removes, in the bytes the drawings are written in: entity type
// names compared with a record's type line, layer names (already converted to
// the code page) compared with the value after its "  8" line.

#include <string>
#include <vector>

namespace tolvaner::engine {

struct DeleteSelection {
    std::vector<std::string> types;   // in the order they are compared
    std::vector<std::string> layers;  // CP932 bytes, in list order
    bool blackMode = false;           // every kept entity's colour becomes 7
    // A listed "g-l" (hex digit, "-", hex digit) also matches the layer names
    // "_g-l_<anything>" that current JW-style exports write, digits compared
    // without regard to case. Off in the window.
    bool groupNumbers = false;
};

}  // namespace tolvaner::engine
