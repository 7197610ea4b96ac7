#pragma once
// Exact comparison of two short byte strings, such as a type line with a
// chosen type name or a layer with a listed layer name. Made in place, byte by
// byte: the names are a few bytes long and mostly differ early, where a call
// to memcmp for each pair would cost more than the comparison. The tables that
// look names up thousands of times a file (NameSet, ListedLayers,
// RecordTally) hold each name's first bytes as one word, its HeadWord, so
// that a name that differs is told apart with one comparison (SameName), and
// place it in a hash table by that word (HeadSlot). Nothing fails.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tolvaner::engine {

inline bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// How many of a name's first bytes its HeadWord holds.
inline constexpr std::size_t kHeadBytes = 8;

// The first kHeadBytes bytes of a name as one word, byte k at bits 8k to
// 8k + 7 whatever the machine's byte order, zeros after a shorter name.
// Where the machine is little-endian, two overlapping loads: the bytes they
// share sit at the same bits in both. Names of one to three bytes (layer
// "0") take their first, middle and last byte, which cover them.
inline std::uint64_t HeadWord(std::string_view name) {
    const char* const p = name.data();
    const std::size_t n = name.size();
    const auto byte = [p](std::size_t k) {
        return std::uint64_t{static_cast<unsigned char>(p[k])};
    };
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= kHeadBytes) {
            std::uint64_t head;
            std::memcpy(&head, p, sizeof head);
            return head;
        }
        if (n >= 4) {
            std::uint32_t first;
            std::uint32_t last;
            std::memcpy(&first, p, sizeof first);
            std::memcpy(&last, p + n - 4, sizeof last);
            return first | (std::uint64_t{last} << (8 * (n - 4)));
        }
    } else if (n >= 4) {
        std::uint64_t head = 0;
        for (std::size_t k = 0; k < n && k < kHeadBytes; ++k) head |= byte(k) << (8 * k);
        return head;
    }
    if (n == 0) return 0;
    return byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
}

// SameBytes for two names whose HeadWords are known: the heads and sizes
// tell almost every pair apart, and only names longer than the head compare
// the bytes past it.
inline bool SameName(std::uint64_t head, std::string_view name, std::uint64_t otherHead,
                     std::string_view other) {
    return head == otherHead && name.size() == other.size() &&
           (name.size() <= kHeadBytes ||
            SameBytes(name.substr(kHeadBytes), other.substr(kHeadBytes)));
}

// The slot of a name in an open-addressed table of mask + 1 slots (a power
// of two), from its HeadWord and size.
inline std::size_t HeadSlot(std::uint64_t head, std::size_t size, std::size_t mask) {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;  // 2^64 / golden ratio
    return static_cast<std::size_t>(((head + size) * kMix) >> 32) & mask;
}

// The bits of a HeadWord that the first n bytes take, n up to kHeadBytes.
inline constexpr std::uint64_t kHeadBits[kHeadBytes + 1] = {
    0,
    0xff,
    0xffff,
    0xffffff,
    0xffffffff,
    0xffffffffff,
    0xffffffffffff,
    0xffffffffffffff,
    0xffffffffffffffff,
};

// HeadWord of the n bytes at p, where eight bytes from p may be read: one
// load where the machine is little-endian, the bytes past the name masked
// off without a branch on its length.
inline std::uint64_t HeadWordOfReadable(const char* p, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t head;
        std::memcpy(&head, p, sizeof head);
        return head & kHeadBits[std::min(n, kHeadBytes)];
    } else {
        return HeadWord(std::string_view(p, n));
    }
}

}  // namespace tolvaner::engine
