#include "engine/text_encoding.h"

#include "engine/dxf_records.h"
#include "platform/blanks.h"
#include "platform/utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tolvaner::engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether s starts with prefix, ASCII letters in either case.
bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiUpper(s[i]) != prefix[i]) return false;
    }
    return true;
}

// The value of a run of decimal digits, nothing when s is empty or holds
// anything else; capped, since only small numbers mean anything here.
std::optional<int> Digits(std::string_view s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsUnicodeVersion(std::string_view acadVersion) {
    const std::string_view version = platform::TrimBlanks(acadVersion);
    if (!StartsWithIgnoringCase(version, "AC")) return false;
    const std::optional<int> number = Digits(version.substr(2));
    return number && *number >= 1021;
}

// The code page that $DWGCODEPAGE names, or nothing.
std::optional<int> CodePageNamed(std::string_view dwgCodePage) {
    const std::string_view name = platform::TrimBlanks(dwgCodePage);
    std::optional<int> number;
    if (StartsWithIgnoringCase(name, "ANSI_")) {
        number = Digits(name.substr(5));
    } else if (StartsWithIgnoringCase(name, "DOS")) {
        // DOS932 is how some writers name Windows' Japanese page; no other
        // DOS page is one that the drawings here are written in.
        number = Digits(name.substr(3));
        if (number != platform::kCodePage932) number.reset();
    }
    if (!number || !platform::IsKnownCodePage(*number)) return std::nullopt;
    return number;
}

void AppendUtf8(std::uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-8 as it stands when it is well formed; each byte that starts no
// character becomes U+FFFD.
platform::ConvertedText CheckedUtf8(std::string_view bytes) {
    platform::ConvertedText result;
    result.text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = platform::Utf8CharacterLength(bytes);
        if (length == 0) {
            result.text += kReplacement;
            result.exact = false;
            bytes.remove_prefix(1);
        } else {
            result.text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return result;
}

// The value of the escape "\U+XXXX" at the start of s, or nothing.
std::optional<std::uint32_t> EscapeAt(std::string_view s) {
    constexpr std::string_view kIntro = "\\U+";
    if (s.size() < kIntro.size() + 4 || s.substr(0, kIntro.size()) != kIntro) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : s.substr(kIntro.size(), 4)) {
        const char upper = AsciiUpper(c);
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (upper >= 'A' && upper <= 'F') {
            digit = static_cast<std::uint32_t>(upper - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

constexpr std::size_t kEscapeLength = 7;  // "\U+" and four hex digits

// The escapes of a decoded text replaced by their characters. A character
// beyond the BMP is written as two escapes, a surrogate pair; an unpaired
// surrogate, or U+0000, stands for no character.
void ReplaceEscapes(platform::ConvertedText& decoded) {
    const std::string& text = decoded.text;
    if (text.find("\\U+") == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<std::uint32_t> escape = EscapeAt(std::string_view(text).substr(i));
        if (!escape) {
            out += text[i++];
            continue;
        }
        i += kEscapeLength;
        std::uint32_t c = *escape;
        if (c >= 0xD800 && c <= 0xDBFF) {
            const std::optional<std::uint32_t> low = EscapeAt(std::string_view(text).substr(i));
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
                i += kEscapeLength;
            }
        }
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) {
            out += kReplacement;
            decoded.exact = false;
        } else {
            AppendUtf8(c, out);
        }
    }
    decoded.text = std::move(out);
}

bool IsAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

DxfTextEncoding EncodingOfDrawing(std::string_view acadVersion, std::string_view dwgCodePage) {
    if (IsUnicodeVersion(acadVersion)) return {true, platform::kCodePage932};
    return {false, CodePageNamed(dwgCodePage).value_or(platform::kCodePage932)};
}

DxfTextEncoding EncodingOfHead(std::string_view fileBytes) {
    DxfRecords records(fileBytes);
    records.ReadHead();  // a broken head still tells the variables read before the break
    return records.Encoding();
}

platform::ConvertedText DecodeDxfText(std::string_view bytes, DxfTextEncoding encoding) {
    if (encoding.utf8) return CheckedUtf8(bytes);
    // Every code page here keeps ASCII as it is.
    platform::ConvertedText decoded = platform::IsKnownCodePage(encoding.codePage) && IsAscii(bytes)
                                          ? platform::ConvertedText{std::string(bytes), true}
                                          : platform::FromCodePage(bytes, encoding.codePage);
    ReplaceEscapes(decoded);
    return decoded;
}

}  // namespace tolvaner::engine
