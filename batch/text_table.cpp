/*
 * Turns the decimal text of a count slot into an int in one pass from left to right, without
 * reporting bad input.
 */
#include "batch/text_table.h"

namespace tolvaner::batch {

int CountValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) value = INT_MAX;  // keeps the product in range
    }
    // Tested after the digits, so "-5" and "-0" both end as 0.
    if (negative) return 0;
    return static_cast<int>(value);
}

}  // namespace tolvaner::batch
