/*
 * Judges layer values against the listed names and keeps each verdict for the rest of the file.
 * Contains probes the table first; on a miss, JudgeAndRemember decodes the bytes, tries the listed
 * names in order and stores the answer. The names and their number forms are fixed at
 * construction, while the encoding, table and arena belong to the current file and are reset by
 * StartFile.
 */
#include "engine/listed_layers.h"

#include <algorithm>

#include "engine/layer_pattern.h"

namespace tolvaner::engine {
namespace {

// A power of two, since probing wraps with size - 1 as a mask. The 33rd value causes the first
// growth: (32 + 1) * 2 = 66 > 64.
constexpr std::size_t kFirstTableSize = 64;

}  // namespace

ListedLayers::ListedLayers(const std::vector<std::string>& utf8Names, bool jwcadForm,
                           bool wildcards)
    : names_(utf8Names),
      isPattern_(names_.size(), false),
      numberForms_(names_.size()),
      jwcadForm_(jwcadForm),
      table_(kFirstTableSize),
      mask_(kFirstTableSize - 1) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        isPattern_[i] = wildcards && IsLayerPattern(names_[i]);
        // A plain name that is no number keeps an empty form, which can never equal the non-empty
        // number Takes compares it with.
        if (jwcadForm && (isPattern_[i] || IsJwcadNumber(names_[i]))) {
            numberForms_[i] = AsciiLowerCase(names_[i]);
        }
    }
}

void ListedLayers::StartFile(DxfTextEncoding encoding) {
    encoding_ = encoding;
    // With nothing judged, the table and arena are already empty. Otherwise the table is cleared
    // at its grown size.
    if (judgedCount_ == 0) return;
    std::fill(table_.begin(), table_.end(), Judged{});
    judgedCount_ = 0;
    arena_.clear();
}

std::string ListedLayers::NumberOf(std::string_view utf8) const {
    if (!jwcadForm_) return {};
    return JwcadNumberOf(utf8).value_or(std::string());
}

bool ListedLayers::Takes(std::size_t index, std::string_view utf8, std::string_view number) const {
    const std::string& name = names_[index];
    if (!isPattern_[index]) {
        return name == utf8 || (!number.empty() && numberForms_[index] == number);
    }
    if (MatchesLayerPattern(name, utf8)) return true;
    return !number.empty() && !numberForms_[index].empty() &&
           MatchesLayerPattern(numberForms_[index], number);
}

bool ListedLayers::ContainsText(std::string_view utf8) const {
    const std::string number = NumberOf(utf8);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (Takes(i, utf8, number)) return true;
    }
    return false;
}

std::vector<std::string> ListedLayers::NamesTaking(std::string_view utf8) const {
    const std::string number = NumberOf(utf8);
    std::vector<std::string> taking;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (Takes(i, utf8, number)) taking.push_back(names_[i]);
    }
    return taking;
}

// A negative verdict is stored too, so an undecodable value is also decoded only once.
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
    // Growing comes before the slot search because it changes mask_. The free half guarantees that
    // every probe loop ends.
    if ((judgedCount_ + 1) * 2 > table_.size()) Grow();
    std::size_t i = HeadSlot(head, bytes.size(), mask_);
    while (table_[i].used) i = (i + 1) & mask_;
    // The offset is taken before the bytes are appended, and stays valid when arena_ reallocates.
    table_[i] = {head, static_cast<std::uint32_t>(arena_.size()),
                 static_cast<std::uint32_t>(bytes.size()), listed, true};
    arena_ += bytes;
    ++judgedCount_;
}

// Slots depend on mask_, so each entry is placed anew; its arena offset is unchanged.
void ListedLayers::Grow() {
    std::vector<Judged> old(table_.size() * 2);
    old.swap(table_);
    mask_ = table_.size() - 1;
    for (const Judged& judged : old) {
        if (!judged.used) continue;
        std::size_t i = HeadSlot(judged.head, judged.size, mask_);
        while (table_[i].used) i = (i + 1) & mask_;
        table_[i] = judged;
    }
}

}  // namespace tolvaner::engine
