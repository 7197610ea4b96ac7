/*
 * Converts in two calls: the first, given no buffer, returns the length needed, and the second
 * fills a string of that size. Both calls must get the same flags and input length, or the size no
 * longer fits.
 */
#include "platform/wide_text_win.h"

#include "platform/win32_api_win.h"

namespace tolvaner::platform::win {

std::wstring WideFromUtf8(std::string_view utf8) {
    // The API takes a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int inLength = ApiLength(utf8.size());
    const int outLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(outLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, wide.data(), outLength);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int inLength = ApiLength(wide.size());
    const int outLength =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(outLength), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLength, utf8.data(), outLength, nullptr,
                        nullptr);
    return utf8;
}

}  // namespace tolvaner::platform::win
