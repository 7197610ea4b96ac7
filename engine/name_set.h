#pragma once
// A few names (the chosen types, the listed layers) that a record's line is
// looked up in, thousands of times a file. Each is held with its first eight
// bytes packed into one word, so that a name that differs is told apart with
// one comparison each. Names are bytes and compare exactly. Nothing fails.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        for (const std::string& name : names) entries_.push_back({name, Head(name)});
    }
    // The set would hold views of names about to be destroyed.
    explicit NameSet(std::vector<std::string>&&) = delete;

    bool Contains(std::string_view name) const {
        const std::uint64_t head = Head(name);
        for (const Entry& entry : entries_) {
            if (entry.head == head && entry.name.size() == name.size() &&
                (name.size() <= kHeadBytes ||
                 SameBytes(entry.name.substr(kHeadBytes), name.substr(kHeadBytes)))) {
                return true;
            }
        }
        return false;
    }

private:
    static constexpr std::size_t kHeadBytes = 8;

    // Byte k at bits 8k to 8k + 7, whatever the machine's byte order. Where
    // it is little-endian, two overlapping loads: the bytes they share sit
    // at the same bits in both.
    static std::uint64_t Head(std::string_view name) {
        const char* const p = name.data();
        const std::size_t n = name.size();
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
        }
        std::uint64_t head = 0;
        for (std::size_t k = 0; k < n && k < kHeadBytes; ++k) {
            head |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
        }
        return head;
    }

    struct Entry {
        std::string_view name;
        std::uint64_t head = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace tolvaner::engine
