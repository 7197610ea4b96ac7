/*
 * Checks GroupCodeOf on single lines without their line ends: blanks and tabs around an integer
 * are allowed, as is a sign directly before the digits, while a number too large gives
 * kLargeGroupCode instead of kNotAGroupCode.
 */
#include "engine/dxf_syntax.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvaner::engine {
namespace {

TEST(DxfSyntax, GroupCodeLinesAreIntegersWithBlanksAround) {
    const struct {
        std::string line;
        int code;
    } cases[] = {
        {"0", 0},
        {"  0", 0},
        {"   0", 0},
        {"0 ", 0},
        {"\t0\t", 0},
        {"000", 0},
        {"  8", 8},
        {"8 ", 8},
        {" 62", 62},
        {"62", 62},
        {"100", 100},
        {"1071", 1071},
        {" 999 ", 999},
        {"-5", -5},
        {"+8", 8},
        {"99999999999999", kLargeGroupCode},
        {"", kNotAGroupCode},
        {"   ", kNotAGroupCode},
        {"SECTION", kNotAGroupCode},
        {"0x", kNotAGroupCode},
        {"1 0", kNotAGroupCode},
        {"8.0", kNotAGroupCode},
        {"- 8", kNotAGroupCode},
        {"-", kNotAGroupCode},
        {"  0\r", kNotAGroupCode},         // a CR not before LF stays in its line
        {"\xEF\xBC\x90", kNotAGroupCode},  // a full-width zero
    };
    for (const auto& c : cases) {
        // Printed quoted and escaped, so that cases differing only in blanks, a tab or a CR can be
        // told apart.
        SCOPED_TRACE(::testing::PrintToString(c.line));
        EXPECT_EQ(GroupCodeOf(c.line), c.code);
    }
}

}  // namespace
}  // namespace tolvaner::engine
