/*
 * Lets only known code page numbers through to the platform's converter; for others the text comes
 * back as replacement characters, marked inexact unless it was empty.
 */
#include "platform/code_page.h"

#include "platform/code_page_native.h"

namespace tolvaner::platform {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// What an unknown code page gives: one replacement for each byte.
ConvertedText Unconverted(std::string_view input, std::string_view replacement) {
    ConvertedText result;
    for (std::size_t i = 0; i < input.size(); ++i) result.text += replacement;
    // Empty input loses nothing, so it stays exact even here.
    result.exact = input.empty();
    return result;
}

}  // namespace

bool IsKnownCodePage(int codePage) {
    switch (codePage) {
        case 874:
        case 932:
        case 936:
        case 949:
        case 950:
            return true;
        default:
            return codePage >= 1250 && codePage <= 1258;
    }
}

ConvertedText ToCodePage(std::string_view utf8, int codePage) {
    if (!IsKnownCodePage(codePage)) return Unconverted(utf8, "?");
    return native::ToKnownCodePage(utf8, codePage);
}

ConvertedText FromCodePage(std::string_view bytes, int codePage) {
    // The result is UTF-8, so two bytes in give two U+FFFD, six bytes out.
    if (!IsKnownCodePage(codePage)) return Unconverted(bytes, kReplacementUtf8);
    return native::FromKnownCodePage(bytes, codePage);
}

}  // namespace tolvaner::platform
