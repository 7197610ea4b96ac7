#include "engine/listed_layers.h"

#include <algorithm>
#include <cstring>

namespace tolvaner::engine {
namespace {

constexpr std::size_t kHeadBytes = 8;
constexpr std::size_t kFirstTableSize = 64;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A name of the Jw_cad form "g-l": one hex digit, "-", one hex digit.
bool IsJwcadName(std::string_view name) {
    return name.size() == 3 && IsHexDigit(name[0]) && name[1] == '-' && IsHexDigit(name[2]);
}

// Byte k at bits 8k to 8k + 7, whatever the machine's byte order.
std::uint64_t Head(std::string_view bytes) {
    std::uint64_t head = 0;
    const std::size_t n = std::min(bytes.size(), kHeadBytes);
    for (std::size_t k = 0; k < n; ++k) {
        head |= std::uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
    }
    return head;
}

std::size_t Slot(std::uint64_t head, std::size_t size, std::size_t tableSize) {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;  // 2^64 / golden ratio
    const std::uint64_t h = (head ^ (std::uint64_t{size} * kMix)) * kMix;
    return static_cast<std::size_t>(h >> 32) & (tableSize - 1);
}

}  // namespace

ListedLayers::ListedLayers(const std::vector<std::string>& utf8Names, bool jwcadForm)
    : names_(utf8Names), table_(kFirstTableSize) {
    if (!jwcadForm) return;
    for (const std::string& name : names_) {
        if (IsJwcadName(name)) jwcadNames_.push_back({AsciiLower(name[0]), AsciiLower(name[2])});
    }
}

void ListedLayers::StartFile(DxfTextEncoding encoding) {
    encoding_ = encoding;
    if (judgedCount_ == 0) return;
    std::fill(table_.begin(), table_.end(), Judged{});
    judgedCount_ = 0;
    arena_.clear();
}

bool ListedLayers::ContainsText(std::string_view utf8) const {
    if (std::find(names_.begin(), names_.end(), utf8) != names_.end()) return true;
    // "_g-l_": all single-byte characters, so no part of a longer character
    // is compared here.
    if (jwcadNames_.empty() || utf8.size() < 5 || utf8[0] != '_' || utf8[2] != '-' ||
        utf8[4] != '_') {
        return false;
    }
    const char group = AsciiLower(utf8[1]);
    const char layer = AsciiLower(utf8[3]);
    return std::any_of(jwcadNames_.begin(), jwcadNames_.end(),
                       [&](const JwcadDigits& d) { return d.group == group && d.layer == layer; });
}

bool ListedLayers::Contains(std::string_view layerValueBytes) {
    const std::uint64_t head = Head(layerValueBytes);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Slot(head, layerValueBytes.size(), table_.size());; i = (i + 1) & mask) {
        const Judged& judged = table_[i];
        if (!judged.used) break;
        if (judged.head == head && judged.size == layerValueBytes.size() &&
            (judged.size <= kHeadBytes ||
             std::memcmp(arena_.data() + judged.offset + kHeadBytes,
                         layerValueBytes.data() + kHeadBytes, judged.size - kHeadBytes) == 0)) {
            return judged.listed;
        }
    }
    const bool listed = Judge(layerValueBytes);
    Remember(head, layerValueBytes, listed);
    return listed;
}

bool ListedLayers::Judge(std::string_view bytes) const {
    const platform::ConvertedText name = DecodeDxfText(bytes, encoding_);
    return name.exact && ContainsText(name.text);
}

void ListedLayers::Remember(std::uint64_t head, std::string_view bytes, bool listed) {
    if ((judgedCount_ + 1) * 2 > table_.size()) Grow();
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Slot(head, bytes.size(), table_.size());
    while (table_[i].used) i = (i + 1) & mask;
    table_[i] = {head, static_cast<std::uint32_t>(arena_.size()),
                 static_cast<std::uint32_t>(bytes.size()), listed, true};
    arena_ += bytes;
    ++judgedCount_;
}

void ListedLayers::Grow() {
    std::vector<Judged> old(table_.size() * 2);
    old.swap(table_);
    const std::size_t mask = table_.size() - 1;
    for (const Judged& judged : old) {
        if (!judged.used) continue;
        std::size_t i = Slot(judged.head, judged.size, table_.size());
        while (table_[i].used) i = (i + 1) & mask;
        table_[i] = judged;
    }
}

}  // namespace tolvaner::engine
