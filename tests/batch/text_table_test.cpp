/*
 * Checks a table that keeps its number of entries as text in slot 0 and the entries from slot 1
 * on. CountValue turns such a text into a number, and Count holds that number within the capacity.
 * Gather rewrites the count and the slots it needs, while Found tells how many entries it was
 * offered.
 */
#include "batch/text_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tolvaner::batch {
namespace {

// Leading blanks, a tab or a plus sign are passed over and the digits are read up to the first
// other character. No digits or a minus sign give 0, and too large a number stops at INT_MAX.
TEST(TextTable, CountValueTakesTheNumberAtTheStart) {
    struct Case {
        const char* name;
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"Empty", "", 0},
        {"Digits", "12", 12},
        {"LeadingBlank", " 3", 3},
        {"LeadingTab", "\t4", 4},
        {"StopsAtOtherCharacter", "7 files", 7},
        {"NoDigits", "abc", 0},
        {"Negative", "-2", 0},
        {"PlusSign", "+5", 5},
        {"TooLarge", "99999999999999", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountValue(c.text), c.value);
    }
}

TEST(TextTable, CountNeverLeavesTheTable) {
    TextTable<3> table;
    EXPECT_EQ(table.Count(), 0);  // a new table's count slot is empty
    table[0] = " 2";
    EXPECT_EQ(table.Count(), 2);
    table[0] = "300";  // as a settings file could hold it
    EXPECT_EQ(table.Count(), 3);
}

TEST(TextTable, GatheringKeepsStaleSlotsPastTheCount) {
    TextTable<5> table;
    table.Gather(std::vector<std::string>{"a", "b", "c", "d"});
    table.Gather(std::vector<std::string>{"x", "y"});
    EXPECT_EQ(table[0], "2");
    EXPECT_EQ(table[1], "x");
    EXPECT_EQ(table[2], "y");
    // Left from the first gathering, so a reader must stop at Count.
    EXPECT_EQ(table[3], "c");
    EXPECT_EQ(table[4], "d");
    EXPECT_EQ(table[5], "");
    EXPECT_EQ(table.Found(), 2);

    // Gathering nothing sets only the count.
    table.Gather({});
    EXPECT_EQ(table[0], "0");
    EXPECT_EQ(table[1], "x");
}

TEST(TextTable, GatheringMoreThanTheTableHoldsStoresItsCapacityAndTellsTheNumberFound) {
    TextTable<3> table;
    table.Gather(std::vector<std::string>{"1", "2", "3", "4", "5"});
    EXPECT_EQ(table.Found(), 5);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table[0], "3");
    EXPECT_EQ(table[3], "3");
}

}  // namespace
}  // namespace tolvaner::batch
