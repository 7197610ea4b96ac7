#pragma once
// Exact comparison of two short byte strings, such as a type line with a
// chosen type name or a layer with a listed layer name. Made in place, byte by
// byte: the names are a few bytes long and mostly differ early, where a call
// to memcmp for each pair would cost more than the comparison. Nothing fails.

#include <cstddef>
#include <string_view>

namespace tolvaner::engine {

inline bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace tolvaner::engine
