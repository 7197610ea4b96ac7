#pragma once
// The blanks that may stand around a value in a DXF line or a settings file
// line: spaces and tabs, nothing else (an ideographic space is text, a
// carriage return ends the line). Nothing fails.

#include <string_view>

namespace tolvaner::platform {

inline constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `text` without the blanks at either end.
inline constexpr std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace tolvaner::platform
