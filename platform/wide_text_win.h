#pragma once
// UTF-8 <-> UTF-16 for the wide-character Win32 API, so that paths and names
// never pass through the ANSI code page. Windows only.
//
// Neither direction fails: invalid UTF-8, or an unpaired surrogate, becomes
// U+FFFD, as MultiByteToWideChar / WideCharToMultiByte do without
// MB_ERR_INVALID_CHARS.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace tolvaner::platform::win {

// A length for the API's int parameters. Texts longer than an int can count
// are no names, paths or layer names; they are cut rather than overflow.
inline int ApiLength(std::size_t size) {
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(size < kMax ? size : kMax);
}

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace tolvaner::platform::win
