/*
 * Measures a character by its lead byte, which fixes both the length and the range allowed for the
 * second byte; later bytes need only be 80..BF. IsWellFormedUtf8 strips one measured character at
 * a time, and a length of 0 ends its walk.
 */
#include "platform/utf8.h"

namespace tolvaner::platform {

std::size_t Utf8CharacterLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto byte = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto inRange = [&](std::size_t i, unsigned lo, unsigned hi) {
        // The bounds test comes first, so a sequence cut short fails here before the missing byte
        // is read.
        return i < bytes.size() && byte(i) >= lo && byte(i) <= hi;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    // C0 and C1 fall through to 0: they could only begin overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) return inRange(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms (E0 80..9F), no surrogates (ED A0..BF).
        const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
        return inRange(1, lo, hi) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // No overlong forms (F0 80..8F), nothing past U+10FFFF (F4 90..).
        const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(1, lo, hi) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = Utf8CharacterLength(bytes);
        if (length == 0) return false;
        bytes.remove_prefix(length);
    }
    return true;
}

}  // namespace tolvaner::platform
