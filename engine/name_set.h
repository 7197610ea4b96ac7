#pragma once
// A few names (the chosen types, the listed layers) that a record's line is
// looked up in, thousands of times a file. Each is held with its HeadWord
// (same_bytes.h) in a small open table keyed by it and the length. Names
// are bytes and compare exactly. Nothing fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/same_bytes.h"

namespace tolvaner::engine {

class NameSet {
public:
    // The names must outlive the set.
    explicit NameSet(const std::vector<std::string>& names) {
        std::size_t slots = kFewestSlots;
        while (slots < 4 * names.size()) slots *= 2;
        slots_.resize(slots);
        mask_ = slots - 1;
        for (const std::string& name : names) {
            const std::uint64_t head = HeadWord(name);
            if (Contains(name, head)) continue;
            std::size_t i = HeadSlot(head, name.size(), mask_);
            while (slots_[i].used) i = (i + 1) & mask_;
            slots_[i] = {name, head, true};
        }
    }
    // The set would hold views of names about to be destroyed.
    explicit NameSet(std::vector<std::string>&&) = delete;

    bool Contains(std::string_view name) const { return Contains(name, HeadWord(name)); }
    // The same, with the name's HeadWord at hand.
    bool Contains(std::string_view name, std::uint64_t head) const {
        for (std::size_t i = HeadSlot(head, name.size(), mask_);; i = (i + 1) & mask_) {
            const Entry& entry = slots_[i];
            if (!entry.used) return false;
            if (SameName(entry.head, entry.name, head, name)) return true;
        }
    }

private:
    // An open table keyed by the HeadWord and the length, at most a quarter
    // full: a name that is not there mostly meets an empty slot first.
    struct Entry {
        std::string_view name;
        std::uint64_t head = 0;
        bool used = false;
    };
    static constexpr std::size_t kFewestSlots = 16;

    std::vector<Entry> slots_;
    std::size_t mask_ = 0;
};

}  // namespace tolvaner::engine
