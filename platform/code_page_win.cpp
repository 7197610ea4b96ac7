// CP932 through the Win32 API: code page 932 with MultiByteToWideChar and
// WideCharToMultiByte, by way of UTF-16.

#include "platform/code_page.h"

#include "platform/win32_api_win.h"

#include "platform/wide_text_win.h"

namespace tolvaner::platform {

namespace {

constexpr UINT kCodePage = 932;

// CP932 bytes to UTF-16 with the system's own replacements; for the check of
// a conversion by converting back.
std::wstring WideFromCodePage(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int inLength = win::ApiLength(bytes.size());
    const int outLength = MultiByteToWideChar(kCodePage, 0, bytes.data(), inLength, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(outLength), L'\0');
    MultiByteToWideChar(kCodePage, 0, bytes.data(), inLength, wide.data(), outLength);
    return wide;
}

// UTF-16 to CP932. A character without a CP932 form becomes "?"; the system's
// best fit gives a neighbour for some ("e" for U+00E9), which only converting
// back shows.
std::string CodePageFromWide(std::wstring_view wide, bool* usedDefault) {
    *usedDefault = false;
    if (wide.empty()) return {};
    const int inLength = win::ApiLength(wide.size());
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

// The length of the CP932 character at the start: a lead byte with a trail
// byte after it is one character, even one without a mapping; any other byte
// stands alone, so that an ASCII byte after a broken lead byte survives.
std::size_t CharacterLength(std::string_view s) {
    if (s.size() < 2 || !IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(s[0]))) return 1;
    const auto trail = static_cast<unsigned char>(s[1]);
    const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return isTrail ? 2 : 1;
}

// One character's bytes to UTF-16; false when they are no CP932.
bool AppendStrict(std::string_view piece, std::wstring& wide) {
    wchar_t out[2];
    const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, piece.data(),
                                      win::ApiLength(piece.size()), out, 2);
    if (n <= 0) return false;
    wide.append(out, static_cast<std::size_t>(n));
    return true;
}

// CP932 has nothing beyond the BMP, and the system gives a "?" for each half
// of a surrogate pair: one U+FFFD for the pair keeps it one "?" per character.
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

ConvertedText ToCodePage(std::string_view utf8) {
    const std::wstring wide = OneUnitPerCharacter(win::WideFromUtf8(utf8));
    bool usedDefault = false;
    ConvertedText result;
    result.text = CodePageFromWide(wide, &usedDefault);
    // The default character marks what has no CP932 form; only the way back
    // shows a best-fit neighbour.
    result.exact = !usedDefault && WideFromCodePage(result.text) == wide;
    return result;
}

ConvertedText FromCodePage(std::string_view bytes) {
    ConvertedText result;
    if (bytes.empty()) return result;
    const int strictLength = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                                 win::ApiLength(bytes.size()), nullptr, 0);
    if (strictLength > 0) {
        result.text = win::Utf8FromWide(WideFromCodePage(bytes));
        return result;
    }
    // Some sequence is no CP932: character by character, each bad one as U+FFFD.
    std::wstring wide;
    while (!bytes.empty()) {
        const std::size_t length = CharacterLength(bytes);
        if (!AppendStrict(bytes.substr(0, length), wide)) {
            wide.push_back(L'\xFFFD');
            result.exact = false;
        }
        bytes.remove_prefix(length);
    }
    result.text = win::Utf8FromWide(wide);
    return result;
}

}  // namespace tolvaner::platform
