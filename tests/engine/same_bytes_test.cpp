#include "engine/same_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvaner::engine {
namespace {

// Byte k of the name at bits 8k to 8k + 7, for its first eight bytes.
std::uint64_t HeadByByte(std::string_view name) {
    std::uint64_t head = 0;
    for (std::size_t k = 0; k < name.size() && k < kHeadBytes; ++k) {
        head |= std::uint64_t{static_cast<unsigned char>(name[k])} << (8 * k);
    }
    return head;
}

// Every length up to past the word, so each of its ways (one to three bytes,
// four to seven, eight and more), over bytes with the high bit and a NUL.
TEST(SameBytes, HeadWordIsTheFirstEightBytesInOrder) {
    const std::string bytes = std::string(
        "\x81"
        "1-0\0_\x95\xC7LWPOLY",
        14);
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string_view name(bytes.data(), length);
        EXPECT_EQ(HeadWord(name), HeadByByte(name)) << "length " << length;
    }
    EXPECT_EQ(HeadWord("0"), std::uint64_t{'0'});
    EXPECT_EQ(HeadWord("AB"), std::uint64_t{'A'} | std::uint64_t{'B'} << 8);
}

TEST(SameBytes, ComparesEveryByte) {
    EXPECT_TRUE(SameBytes("LINE", "LINE"));
    EXPECT_TRUE(SameBytes("", ""));
    EXPECT_FALSE(SameBytes("LINE", "LINE "));
    EXPECT_FALSE(SameBytes("LINE", "LINe"));
    EXPECT_FALSE(SameBytes(std::string_view("A\0B", 3), std::string_view("A\0C", 3)));
}

// With their HeadWords, names compare as their bytes do: names within the
// head, past it, and differing only past it or only in size.
TEST(SameBytes, SameNameAgreesWithTheBytes) {
    const std::string_view names[] = {"",
                                      "0",
                                      "LINE",
                                      "LINE ",
                                      "POLYLINE",
                                      "LWPOLYLINE",
                                      "LWPOLYLINF",
                                      "1-0_\x95\xC7",
                                      "1-0_\x95\xC8",
                                      "1-0_\x95\xC7\x81\x40x",
                                      "1-0_\x95\xC7\x81\x40y"};
    for (const std::string_view a : names) {
        for (const std::string_view b : names) {
            EXPECT_EQ(SameName(HeadWord(a), a, HeadWord(b), b), SameBytes(a, b))
                << "'" << a << "' and '" << b << "'";
        }
    }
}

// Read by one load with the bytes after the name in memory, the word is
// HeadWord's, whatever those bytes are.
TEST(SameBytes, HeadWordOfReadableIsTheHeadWord) {
    const std::string bytes = "LWPOLYLINE\x95\xC7\xff\0\r\n\x81\x40";
    for (std::size_t from = 0; from + kHeadBytes <= bytes.size(); ++from) {
        for (std::size_t n = 0; from + n <= bytes.size() && n <= kHeadBytes + 2; ++n) {
            EXPECT_EQ(HeadWordOfReadable(bytes.data() + from, n),
                      HeadWord(std::string_view(bytes).substr(from, n)))
                << "from " << from << ", " << n << " bytes";
        }
    }
}

}  // namespace
}  // namespace tolvaner::engine
