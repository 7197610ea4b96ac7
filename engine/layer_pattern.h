#pragma once
// Listed layer names that stand for many layers: wildcards and the layer
// numbers of Jw_cad drawings. Names are UTF-8 text; nothing here fails.
//
// A listed name holding "*" or "?" is a wildcard: "*" stands for any run of
// characters (none too), "?" for exactly one character, a character being
// one Unicode code point of the decoded name; everything else compares
// exactly. AutoCAD and the DXF format forbid both characters in layer
// names, so no name a drawing can hold is taken from the user this way.
//
// Jw_cad numbers its layers "g-l" (a hex digit for the group, "-", one for
// the layer). Its own DXF export writes them "_g-l_<name>"; converters also
// write "g-l <name>", a blank (U+0020 or the ideographic U+3000) after the
// digits. Both carry the number, its digits compared without regard to
// case.

#include <optional>
#include <string>
#include <string_view>

namespace tolvaner::engine {

// Whether a listed name is a wildcard: it holds "*" or "?".
bool IsLayerPattern(std::string_view name);

// Whether the whole of `name` is matched by `pattern`, code point by code
// point. Bytes that are no UTF-8 count as one character each.
bool MatchesLayerPattern(std::string_view pattern, std::string_view name);

// A name of the form "g-l": hex digit, "-", hex digit.
bool IsJwcadNumber(std::string_view name);

// The Jw_cad number that a drawing's layer name carries, "g-l" in lower
// case ("_3-A_壁" and "3-A 壁" give "3-a"); nothing for any other name.
std::optional<std::string> JwcadNumberOf(std::string_view layerName);

// ASCII letters in lower case, everything else as it is: how a listed
// name is compared with a Jw_cad number.
std::string AsciiLowerCase(std::string_view text);

}  // namespace tolvaner::engine
