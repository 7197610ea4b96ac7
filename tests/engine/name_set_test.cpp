#include "engine/name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace tolvaner::engine {
namespace {

// The first eight bytes go into one word: names shorter, as long, and longer
// than that, names that share those bytes, and CP932 bytes with the high bit.
TEST(NameSet, FindsExactlyTheNames) {
    const std::vector<std::string> names = {"",           "1-0",           "ABCDEFGH",
                                            "LWPOLYLINE", "_3-a_\x95\xc7", std::string("A\0B", 3)};
    const NameSet set(names);
    const struct {
        std::string name;
        bool found;
    } cases[] = {
        {"", true},
        {"1-0", true},
        {"1-1", false},
        {"1-0 ", false},
        {"1-", false},
        {"ABCDEFGH", true},
        {"ABCDEFGHI", false},
        {"ABCDEFG", false},
        {"LWPOLYLINE", true},
        {"LWPOLYLINF", false},
        {"LWPOLYLIN", false},
        {"lwpolyline", false},
        {"_3-a_\x95\xc7", true},
        {"_3-a_\x95\xc8", false},
        {std::string("A\0B", 3), true},
        {std::string("A\0C", 3), false},
        {"A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.name));
        EXPECT_EQ(set.Contains(c.name), c.found);
    }
    const std::vector<std::string> none;
    EXPECT_FALSE(NameSet(none).Contains(""));
}

// The set holds views of the names: a temporary list would leave them dangling.
static_assert(std::is_constructible_v<NameSet, const std::vector<std::string>&>);
static_assert(!std::is_constructible_v<NameSet, std::vector<std::string>&&>);

}  // namespace
}  // namespace tolvaner::engine
