#include "engine/listed_layers.h"

#include <algorithm>

namespace tolvaner::engine {
namespace {

constexpr std::size_t kFirstTableSize = 64;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A name of the Jw_cad form "g-l": one hex digit, "-", one hex digit.
bool IsJwcadName(std::string_view name) {
    return name.size() == 3 && IsHexDigit(name[0]) && name[1] == '-' && IsHexDigit(name[2]);
}

}  // namespace

ListedLayers::ListedLayers(const std::vector<std::string>& utf8Names, bool jwcadForm)
    : names_(utf8Names), table_(kFirstTableSize), mask_(kFirstTableSize - 1) {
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

bool ListedLayers::JudgeAndRemember(std::uint64_t head, std::string_view bytes) {
    const bool listed = Judge(bytes);
    Remember(head, bytes, listed);
    return listed;
}

bool ListedLayers::Judge(std::string_view bytes) const {
    const platform::ConvertedText name = DecodeDxfText(bytes, encoding_);
    return name.exact && ContainsText(name.text);
}

void ListedLayers::Remember(std::uint64_t head, std::string_view bytes, bool listed) {
    if ((judgedCount_ + 1) * 2 > table_.size()) Grow();
    std::size_t i = Slot(head, bytes.size(), mask_);
    while (table_[i].used) i = (i + 1) & mask_;
    table_[i] = {head, static_cast<std::uint32_t>(arena_.size()),
                 static_cast<std::uint32_t>(bytes.size()), listed, true};
    arena_ += bytes;
    ++judgedCount_;
}

void ListedLayers::Grow() {
    std::vector<Judged> old(table_.size() * 2);
    old.swap(table_);
    mask_ = table_.size() - 1;
    for (const Judged& judged : old) {
        if (!judged.used) continue;
        std::size_t i = Slot(judged.head, judged.size, mask_);
        while (table_[i].used) i = (i + 1) & mask_;
        table_[i] = judged;
    }
}

}  // namespace tolvaner::engine
