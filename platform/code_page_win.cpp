// CP932 through the Win32 API: code page 932 with MultiByteToWideChar and
// WideCharToMultiByte, by way of UTF-16.

#include "platform/code_page.h"

#include "platform/win32_api_win.h"

#include <limits>

#include "platform/wide_text_win.h"

namespace tolvaner::platform {

namespace {

constexpr UINT kCodePage = 932;

int ApiLength(std::size_t size) {
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(size < kMax ? size : kMax);
}

// CP932 bytes to UTF-16 with the system's own replacements; for the check of
// a conversion by converting back.
std::wstring WideFromCodePage(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int inLength = ApiLength(bytes.size());
    const int outLength = MultiByteToWideChar(kCodePage, 0, bytes.data(), inLength, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(outLength), L'\0');
    MultiByteToWideChar(kCodePage, 0, bytes.data(), inLength, wide.data(), outLength);
    return wide;
}

// UTF-16 to CP932. A character without a CP932 form becomes "?"; the system's
// best fit gives a neighbour for some (U+301C WAVE DASH, accented Latin
// letters), which only converting back shows.
std::string CodePageFromWide(std::wstring_view wide, bool* usedDefault) {
    *usedDefault = false;
    if (wide.empty()) return {};
    const int inLength = ApiLength(wide.size());
    const char defaultChar[] = "?";
    BOOL usedDefaultHere = FALSE;
    const int outLength = WideCharToMultiByte(kCodePage, 0, wide.data(), inLength, nullptr, 0,
                                              defaultChar, &usedDefaultHere);
    std::string bytes(static_cast<std::size_t>(outLength), '\0');
    WideCharToMultiByte(kCodePage, 0, wide.data(), inLength, bytes.data(), outLength, defaultChar,
                        &usedDefaultHere);
    *usedDefault = usedDefaultHere != FALSE;
    return bytes;
}

// One character's bytes to UTF-16, or nothing when they are no CP932.
bool AppendStrict(std::string_view piece, std::wstring& wide) {
    wchar_t out[2];
    const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, piece.data(),
                                      ApiLength(piece.size()), out, 2);
    if (n <= 0) return false;
    wide.append(out, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

ConvertedText ToCodePage(std::string_view utf8) {
    const std::wstring wide = win::WideFromUtf8(utf8);
    bool usedDefault = false;
    ConvertedText result;
    result.text = CodePageFromWide(wide, &usedDefault);
    result.exact = !usedDefault && WideFromCodePage(result.text) == wide;
    return result;
}

ConvertedText FromCodePage(std::string_view bytes) {
    std::wstring wide;
    bool valid = true;
    const int strictLength =
        bytes.empty() ? 0
                      : MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                            ApiLength(bytes.size()), nullptr, 0);
    if (bytes.empty() || strictLength > 0) {
        wide = WideFromCodePage(bytes);
    } else {
        // Some sequence is no CP932: go character by character, and let each
        // bad byte stand as U+FFFD, then go on with the next byte.
        valid = false;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const bool lead = IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(bytes[i])) != FALSE;
            const std::size_t length = lead && i + 1 < bytes.size() ? 2 : 1;
            if (!(lead && length == 1) && AppendStrict(bytes.substr(i, length), wide)) {
                i += length;
            } else {
                wide.push_back(L'\xFFFD');
                i += 1;
            }
        }
    }
    ConvertedText result;
    result.text = win::Utf8FromWide(wide);
    if (valid) {
        bool usedDefault = false;
        result.exact = CodePageFromWide(wide, &usedDefault) == bytes && !usedDefault;
    } else {
        result.exact = false;
    }
    return result;
}

}  // namespace tolvaner::platform
