#pragma once
// A few names (the chosen types, the listed layers) that a record's line is
// looked up in, thousands of times a file. Each is held with its HeadWord
// (same_bytes.h). Names are bytes and compare exactly. Nothing fails.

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
        entries_.reserve(names.size());
        for (const std::string& name : names) entries_.push_back({name, HeadWord(name)});
    }
    // The set would hold views of names about to be destroyed.
    explicit NameSet(std::vector<std::string>&&) = delete;

    bool Contains(std::string_view name) const {
        const std::uint64_t head = HeadWord(name);
        for (const Entry& entry : entries_) {
            if (SameName(entry.head, entry.name, head, name)) return true;
        }
        return false;
    }

private:
    struct Entry {
        std::string_view name;
        std::uint64_t head = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace tolvaner::engine
