// The code pages through the Win32 API: MultiByteToWideChar and
// WideCharToMultiByte, by way of UTF-16.

#include "platform/code_page_native.h"

#include "platform/win32_api_win.h"

#include "platform/wide_text_win.h"

namespace tolvaner::platform {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// Bytes to UTF-16 with the system's own replacements; for the check of a
// conversion by converting back.
std::wstring WideFromCodePage(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int inLength = win::ApiLength(bytes.size());
    const int outLength = MultiByteToWideChar(codePage, 0, bytes.data(), inLength, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(outLength), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), inLength, wide.data(), outLength);
    return wide;
}

// UTF-16 to the code page. A character without a form there becomes "?";
// the system's best fit gives a neighbour for some (in CP932 "e" for
// U+00E9), which only converting back shows.
std::string CodePageFromWide(std::wstring_view wide, UINT codePage, bool* usedDefault) {
    *usedDefault = false;
    if (wide.empty()) return {};
    const int inLength = win::ApiLength(wide.size());
    const char defaultChar[] = "?";
    BOOL usedDefaultHere = FALSE;
    const int outLength = WideCharToMultiByte(codePage, 0, wide.data(), inLength, nullptr, 0,
                                              defaultChar, &usedDefaultHere);
    std::string bytes(static_cast<std::size_t>(outLength), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), inLength, bytes.data(), outLength, defaultChar,
                        &usedDefaultHere);
    *usedDefault = usedDefaultHere != FALSE;
    return bytes;
}

// The length of the character at the start: a lead byte with a trail byte
// after it is one character, even one without a mapping; any other byte
// stands alone, so that an ASCII byte after a broken lead byte survives.
std::size_t CharacterLength(std::string_view s, UINT codePage) {
    if (s.size() < 2 || !IsDBCSLeadByteEx(codePage, static_cast<BYTE>(s[0]))) return 1;
    const auto trail = static_cast<unsigned char>(s[1]);
    const bool isTrail = codePage == kCodePage932
                             ? (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)
                             : trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
    return isTrail ? 2 : 1;
}

// One character's bytes to UTF-16; false when they are not of the code page.
bool AppendStrict(std::string_view piece, UINT codePage, std::wstring& wide) {
    wchar_t out[2];
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, piece.data(),
                                      win::ApiLength(piece.size()), out, 2);
    if (n <= 0) return false;
    wide.append(out, static_cast<std::size_t>(n));
    return true;
}

// None of the code pages has anything beyond the BMP, and the system gives
// a "?" for each half of a surrogate pair: one U+FFFD for the pair keeps it
// one "?" per character.
std::wstring OneUnitPerCharacter(std::wstring wide) {
    const auto isLow = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    std::size_t out = 0;
    for (std::size_t i = 0; i < wide.size(); ++i, ++out) {
        const bool isHigh = wide[i] >= 0xD800 && wide[i] <= 0xDBFF;
        if (isHigh && i + 1 < wide.size() && isLow(wide[i + 1])) {
            wide[out] = L'\xFFFD';
            ++i;
        } else {
            wide[out] = wide[i];
        }
    }
    wide.resize(out);
    return wide;
}

}  // namespace

namespace native {

ConvertedText ToKnownCodePage(std::string_view utf8, int codePage) {
    const auto page = static_cast<UINT>(codePage);
    const std::wstring wide = OneUnitPerCharacter(win::WideFromUtf8(utf8));
    bool usedDefault = false;
    ConvertedText result;
    result.text = CodePageFromWide(wide, page, &usedDefault);
    // The default character marks what has no form in the code page; only
    // the way back shows a best-fit neighbour.
    result.exact = !usedDefault && WideFromCodePage(result.text, page) == wide;
    return result;
}

ConvertedText FromKnownCodePage(std::string_view bytes, int codePage) {
    const auto page = static_cast<UINT>(codePage);
    ConvertedText result;
    if (bytes.empty()) return result;
    const int strictLength = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(),
                                                 win::ApiLength(bytes.size()), nullptr, 0);
    if (strictLength > 0) {
        result.text = win::Utf8FromWide(WideFromCodePage(bytes, page));
        return result;
    }
    // Some sequence is not of the code page: character by character, each
    // bad one as U+FFFD.
    std::wstring wide;
    while (!bytes.empty()) {
        const std::size_t length = CharacterLength(bytes, page);
        if (!AppendStrict(bytes.substr(0, length), page, wide)) {
            wide.push_back(L'\xFFFD');
            result.exact = false;
        }
        bytes.remove_prefix(length);
    }
    result.text = win::Utf8FromWide(wide);
    return result;
}

}  // namespace native

}  // namespace tolvaner::platform
