#pragma once
// The layer names a run lists, and the test of a record's layer against
// them. The names are text (UTF-8); a record's layer value is decoded in the
// file's own encoding (text_encoding.h) and then compared exactly: case,
// width and blanks count. A value that does not decode matches nothing.
//
// With wildcards on, a listed name holding "*" or "?" matches the layer
// names it describes ("A-*", "?-0"; layer_pattern.h). In the Jw_cad form a
// listed name also matches the layers that carry a Jw_cad number it matches:
// "2-5" (or "?-5", "2-*") matches "_2-5_", "_2-5_壁" and "2-5 壁", the
// digits compared without regard to case. --exact-layers turns both off.
//
// A file's records name a few layers thousands of times: each distinct value
// is decoded and judged once per file, then looked up by its bytes. Nothing
// fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/same_bytes.h"
#include "engine/text_encoding.h"

namespace tolvaner::engine {

class ListedLayers {
public:
    ListedLayers(const std::vector<std::string>& utf8Names, bool jwcadForm, bool wildcards);

    // Forgets the values judged so far; the next ones are in this encoding.
    void StartFile(DxfTextEncoding encoding);

    // Whether a record whose layer value is these bytes lies on a listed
    // layer. Inline: the filter asks for every record of a chosen type, and
    // almost every time for a value judged already.
    bool Contains(std::string_view layerValueBytes) {
        return Contains(layerValueBytes, HeadWord(layerValueBytes));
    }
    // The same, with the value's HeadWord at hand.
    bool Contains(std::string_view layerValueBytes, std::uint64_t head) {
        for (std::size_t i = HeadSlot(head, layerValueBytes.size(), mask_);; i = (i + 1) & mask_) {
            const Judged& judged = table_[i];
            if (!judged.used) break;
            if (SameName(judged.head, std::string_view(arena_.data() + judged.offset, judged.size),
                         head, layerValueBytes)) {
                return judged.listed;
            }
        }
        return JudgeAndRemember(head, layerValueBytes);
    }

    // The same for a layer name already decoded.
    bool ContainsText(std::string_view utf8) const;

    // The listed names that take a decoded layer name, in list order: what
    // --list-layers shows beside each layer.
    std::vector<std::string> NamesTaking(std::string_view utf8) const;

private:
    // One value judged in this file: its bytes at arena_[offset, offset + size).
    struct Judged {
        std::uint64_t head = 0;  // HeadWord of the bytes
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        bool listed = false;
        bool used = false;
    };

    // A value not judged yet in this file: decoded, compared and remembered.
    bool JudgeAndRemember(std::uint64_t head, std::string_view bytes);
    bool Judge(std::string_view bytes) const;
    void Remember(std::uint64_t head, std::string_view bytes, bool listed);
    void Grow();

    // Whether listed name `index` takes the decoded layer name `utf8`, whose
    // Jw_cad number (when the form is on and it carries one) is `number`.
    bool Takes(std::size_t index, std::string_view utf8, std::string_view number) const;
    // The Jw_cad number a decoded name carries, when the form is on; empty
    // otherwise.
    std::string NumberOf(std::string_view utf8) const;

    std::vector<std::string> names_;  // as listed
    std::vector<bool> isPattern_;     // names_[i] is a wildcard
    // names_[i] in ASCII lower case, compared with a layer's Jw_cad number;
    // empty for a name that can match no number.
    std::vector<std::string> numberForms_;
    bool jwcadForm_;
    DxfTextEncoding encoding_;
    // An open-addressed table of the judged values, a power of two in size
    // and at most half full.
    std::vector<Judged> table_;
    std::size_t mask_ = 0;  // table_.size() - 1
    std::size_t judgedCount_ = 0;
    std::string arena_;
};

}  // namespace tolvaner::engine
