#pragma once
// Conversion between the program's UTF-8 texts and the system code page of
// the drawings and the settings file, CP932 (Shift-JIS as Windows writes it).
// The platform converts (iconv "CP932" on POSIX, code page 932 through the
// Win32 API on Windows); there are no tables of our own.
//
// Neither direction fails: a character that CP932 cannot hold, or a byte
// sequence that is no CP932, still gives a text, and `exact` tells the caller
// that the text does not stand for the input unchanged. Some characters
// (U+301C WAVE DASH, U+2212 MINUS SIGN, ...) are mapped by glibc to a
// neighbour without an error; they are caught by converting back.

#include <string>
#include <string_view>

namespace tolvaner::platform {

struct ConvertedText {
    std::string text;
    bool exact = true;  // false: some character was replaced or mapped to another
};

// UTF-8 to CP932 bytes. A character without a CP932 form becomes "?" (0x3F);
// one that CP932 holds only as a different character is kept in that form.
ConvertedText ToCodePage(std::string_view utf8);

// CP932 bytes to UTF-8. A byte sequence that is no CP932 becomes U+FFFD.
ConvertedText FromCodePage(std::string_view bytes);

}  // namespace tolvaner::platform
