// The code pages through iconv. The names matter: glibc's "SHIFT_JIS" reads
// the bytes 0x5C and 0x7E as YEN SIGN and OVERLINE, which would turn every
// backslash of a path into "¥", and its "BIG5" lacks the characters that
// Windows adds to it; "CPnnn" are the Windows forms (glibc takes CP936 for
// GBK, CP949 for the unified Hangul code, CP874 for Windows' Thai).

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/code_page_native.h"

namespace tolvaner::platform {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per code page, direction and thread, reset at
// the start of each conversion. CP1258 keeps a base letter back until it
// knows whether a combining accent follows; the end of each conversion
// flushes it.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (valid()) ::iconv_close(cd_);
    }

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `input`; at a sequence it cannot convert it asks `skip` how
    // many bytes to pass over and appends `replacement` instead.
    template <class SkipLength>
    ConvertedText Convert(std::string_view input, std::string_view replacement, SkipLength skip) {
        ConvertedText result;
        if (input.empty()) return result;
        if (!valid()) return {std::string(input.size(), '?'), false};
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);

        std::string& out = result.text;
        out.resize(input.size() * 2 + 16);
        char* in = const_cast<char*>(input.data());  // iconv's signature; never written
        std::size_t inLeft = input.size();
        std::size_t produced = 0;
        while (inLeft > 0) {
            char* outPtr = out.data() + produced;
            std::size_t outLeft = out.size() - produced;
            const std::size_t rc = ::iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            produced = out.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ: no such character, or none in the target; EINVAL: a
            // sequence cut off at the end of the input.
            const std::size_t length =
                errno == EINVAL ? inLeft : skip(std::string_view(in, inLeft));
            out.resize(produced);
            out += replacement;
            produced = out.size();
            out.resize(produced + inLeft * 2 + 16);
            in += length;
            inLeft -= length;
            result.exact = false;
        }
        Flush(out, produced);
        out.resize(produced);
        return result;
    }

private:
    // What a stateful conversion still holds goes out.
    void Flush(std::string& out, std::size_t& produced) {
        for (;;) {
            if (out.size() - produced < 16) out.resize(produced + 16);
            char* outPtr = out.data() + produced;
            std::size_t outLeft = out.size() - produced;
            const std::size_t rc = ::iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
            produced = out.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1) || errno != E2BIG) return;
            out.resize(out.size() * 2);
        }
    }

    iconv_t cd_;
};

// The length of the UTF-8 character at the start, or 1 for a byte that
// starts none.
std::size_t Utf8Length(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    }
    if (length > s.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// A lead byte with a trail byte after it is one character, even one without
// a mapping; any other byte stands alone, so that an ASCII byte after a
// broken lead byte survives. CP932's single-byte katakana (0xA1 to 0xDF) lie
// between its two ranges of lead bytes; the Chinese and Korean code pages
// lead with any byte from 0x81 on.
std::size_t CharacterLength(std::string_view s, int codePage) {
    if (s.size() < 2) return 1;
    const auto lead = static_cast<unsigned char>(s[0]);
    const auto trail = static_cast<unsigned char>(s[1]);
    if (codePage == kCodePage932) {
        const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
        return isLead && isTrail ? 2 : 1;
    }
    if (codePage == 936 || codePage == 949 || codePage == 950) {
        const bool isLead = lead >= 0x81 && lead <= 0xFE;
        const bool isTrail = trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
        return isLead && isTrail ? 2 : 1;
    }
    return 1;
}

enum class Direction { ToCodePage, FromCodePage };

// Only for a known code page: iconv takes an empty name for the locale's own.
Converter& ConverterFor(int codePage, Direction direction) {
    thread_local std::unordered_map<int, std::unique_ptr<Converter>> converters;
    const int key = codePage * 2 + (direction == Direction::FromCodePage ? 1 : 0);
    std::unique_ptr<Converter>& converter = converters[key];
    if (!converter) {
        const std::string name = "CP" + std::to_string(codePage);
        converter = direction == Direction::ToCodePage
                        ? std::make_unique<Converter>(name.c_str(), "UTF-8")
                        : std::make_unique<Converter>("UTF-8", name.c_str());
    }
    return *converter;
}

}  // namespace

namespace native {

ConvertedText ToKnownCodePage(std::string_view utf8, int codePage) {
    ConvertedText result =
        ConverterFor(codePage, Direction::ToCodePage).Convert(utf8, "?", Utf8Length);
    if (result.exact) {
        // glibc maps a few characters to a neighbour in the code page without
        // an error (in CP932 U+301C to the bytes of U+FF5E, U+00A5 to "\");
        // only the way back shows that the bytes stand for another text.
        const ConvertedText back = FromKnownCodePage(result.text, codePage);
        result.exact = back.exact && back.text == utf8;
    }
    return result;
}

ConvertedText FromKnownCodePage(std::string_view bytes, int codePage) {
    return ConverterFor(codePage, Direction::FromCodePage)
        .Convert(bytes, kReplacementUtf8,
                 [codePage](std::string_view s) { return CharacterLength(s, codePage); });
}

}  // namespace native

}  // namespace tolvaner::platform
