#pragma once
// Conversion between the program's UTF-8 texts and the Windows code pages
// that drawings are written in: CP932 (Shift-JIS as Windows writes it), the
// code page of the settings file and of drawings that name none, and the
// other code pages a drawing's header can name (874 Thai, 936 Simplified
// Chinese, 949 Korean, 950 Traditional Chinese, 1250 to 1258 the Windows
// "ANSI" pages of Europe and the Middle East). The platform converts (iconv
// on POSIX, the Win32 code-page functions on Windows); there are no tables
// of our own.
//
// Neither direction fails: a character that the code page cannot hold, or a
// byte sequence that is not of the code page, still gives a text, and
// `exact` tells the caller that the text does not stand for the input
// unchanged. Some characters (U+301C WAVE DASH, U+2212 MINUS SIGN, ...) are
// mapped by glibc to a neighbour without an error; they are caught by
// converting back.

#include <string>
#include <string_view>

namespace tolvaner::platform {

inline constexpr int kCodePage932 = 932;

struct ConvertedText {
    std::string text;
    bool exact = true;  // false: some character was replaced or mapped to another
};

// Whether codePage is one that the conversions below know: 874, 932, 936,
// 949, 950, 1250 to 1258. Any other converts nothing exactly.
bool IsKnownCodePage(int codePage);

// UTF-8 to bytes of the code page. A character without a form there becomes
// "?" (0x3F); one that the code page holds only as a different character is
// kept in that form.
ConvertedText ToCodePage(std::string_view utf8, int codePage = kCodePage932);

// Bytes of the code page to UTF-8. A byte sequence that is not of the code
// page becomes U+FFFD.
ConvertedText FromCodePage(std::string_view bytes, int codePage = kCodePage932);

}  // namespace tolvaner::platform
