// CP932 through iconv. The name "CP932" matters: glibc's "SHIFT_JIS" reads
// the bytes 0x5C and 0x7E as YEN SIGN and OVERLINE, which would turn every
// backslash of a path into "¥".

#include <iconv.h>

#include <cerrno>
#include <cstddef>

#include "platform/code_page.h"

namespace tolvaner::platform {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per direction and thread; CP932 keeps no shift
// state, so a descriptor is reset by the start of each conversion only.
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
        out.resize(produced);
        return result;
    }

private:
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

// A CP932 lead byte with a trail byte after it is one character, even one
// without a mapping; any other byte stands alone, so that an ASCII byte after
// a broken lead byte survives.
std::size_t Cp932Length(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!isLead || s.size() < 2) return 1;
    const auto trail = static_cast<unsigned char>(s[1]);
    const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return isTrail ? 2 : 1;
}

Converter& ToCp932() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& FromCp932() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

}  // namespace

ConvertedText ToCodePage(std::string_view utf8) {
    ConvertedText result = ToCp932().Convert(utf8, "?", Utf8Length);
    if (result.exact) {
        // glibc maps a few characters to a CP932 neighbour without an error
        // (U+301C to the bytes of U+FF5E, U+00A5 to "\"); only the way back
        // shows that the bytes stand for another text.
        const ConvertedText back = FromCp932().Convert(result.text, kReplacementUtf8, Cp932Length);
        result.exact = back.exact && back.text == utf8;
    }
    return result;
}

ConvertedText FromCodePage(std::string_view bytes) {
    return FromCp932().Convert(bytes, kReplacementUtf8, Cp932Length);
}

}  // namespace tolvaner::platform
