#pragma once
// Well-formed UTF-8 (RFC 3629): the one place that says which byte
// sequences are characters. Drawings of the UTF-8 form and settings files
// with a byte-order mark are both checked here.

#include <cstddef>
#include <string_view>

namespace tolvaner::platform {

// The length of the well-formed UTF-8 character at the start of `bytes`, 0
// when there is none: an empty view, a stray continuation byte, an overlong
// form, a surrogate, a value past U+10FFFF, a sequence cut short.
std::size_t Utf8CharacterLength(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 throughout (an empty view is).
bool IsWellFormedUtf8(std::string_view bytes);

}  // namespace tolvaner::platform
