#pragma once
// A fixed table of texts as the job keeps its lists: slot 0 holds the number
// of entries as decimal text, slots 1 to that number hold the entries. A
// gathering rewrites the count and the entries up to it and clears nothing,
// so slots past the count keep what an earlier, longer gathering (or the
// settings file at start) left there; the settings file writes them as they
// are. Nothing here fails: slots outside the table are a programming error
// (asserted).

#include <cassert>
#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::batch {

// The numeric value of a count slot: leading blanks skipped, then an optional
// sign and the digits up to the first other character; 0 when there are none.
// Negative values give 0, values past INT_MAX give INT_MAX.
int CountValue(std::string_view text);

template <int Capacity>
class TextTable {
    static_assert(Capacity > 0);

public:
    static constexpr int kCapacity = Capacity;  // entries, in slots 1 to Capacity

    std::string& operator[](int slot) {
        assert(slot >= 0 && slot <= Capacity);
        return slots_[static_cast<std::size_t>(slot)];
    }
    const std::string& operator[](int slot) const {
        assert(slot >= 0 && slot <= Capacity);
        return slots_[static_cast<std::size_t>(slot)];
    }

    // The number in slot 0, no more than the table holds, so that a loop up to
    // it never leaves the table.
    int Count() const {
        int n = CountValue(slots_[0]);
        return n > Capacity ? Capacity : n;
    }
    void SetCount(int n) {
        assert(n >= 0 && n <= Capacity);
        slots_[0] = std::to_string(n);
    }

    // A gathering: the first Capacity of `entries` go into slots 1 onward and
    // their number into slot 0; later slots are left alone. Found() then tells
    // how many were offered, so that a caller can refuse a list that did not
    // fit instead of silently running on part of it.
    void Gather(std::span<const std::string> entries) {
        found_ = static_cast<int>(entries.size());
        int stored = found_ > Capacity ? Capacity : found_;
        for (int i = 0; i < stored; ++i) {
            slots_[static_cast<std::size_t>(i + 1)] = entries[static_cast<std::size_t>(i)];
        }
        SetCount(stored);
    }
    int Found() const { return found_; }

private:
    std::vector<std::string> slots_ = std::vector<std::string>(Capacity + 1);
    int found_ = 0;  // entries offered to the last Gather
};

}  // namespace tolvaner::batch
