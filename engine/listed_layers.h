#pragma once
// The layer names a run lists, and the test of a record's layer against
// them. The names are text (UTF-8); a record's layer value is decoded in the
// file's own encoding (text_encoding.h) and then compared exactly: case,
// width and blanks count. A value that does not decode matches nothing.
//
// In the Jw_cad form a listed name of hex digit, "-", hex digit ("2-5",
// "F-F") also matches the layers "_g-l_<anything>" that Jw_cad writes
// ("_2-5_", "_f-f_層F-F"), the digits compared without regard to case.
//
// A file's records name a few layers thousands of times: each distinct value
// is decoded and judged once per file, then looked up by its bytes. Nothing
// fails.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_encoding.h"

namespace tolvaner::engine {

class ListedLayers {
public:
    ListedLayers(const std::vector<std::string>& utf8Names, bool jwcadForm);

    // Forgets the values judged so far; the next ones are in this encoding.
    void StartFile(DxfTextEncoding encoding);

    // Whether a record whose layer value is these bytes lies on a listed
    // layer. Inline: the filter asks for every record of a chosen type, and
    // almost every time for a value judged already.
    bool Contains(std::string_view layerValueBytes) {
        const std::uint64_t head = Head(layerValueBytes);
        for (std::size_t i = Slot(head, layerValueBytes.size(), mask_);; i = (i + 1) & mask_) {
            const Judged& judged = table_[i];
            if (!judged.used) break;
            if (judged.head == head && judged.size == layerValueBytes.size() &&
                (judged.size <= kHeadBytes ||
                 std::memcmp(arena_.data() + judged.offset + kHeadBytes,
                             layerValueBytes.data() + kHeadBytes, judged.size - kHeadBytes) == 0)) {
                return judged.listed;
            }
        }
        return JudgeAndRemember(head, layerValueBytes);
    }

    // The same for a layer name already decoded.
    bool ContainsText(std::string_view utf8) const;

private:
    struct JwcadDigits {
        char group;  // lower case
        char layer;
    };

    // One value judged in this file: its bytes at arena_[offset, offset + size).
    struct Judged {
        std::uint64_t head = 0;  // Head() of the bytes
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        bool listed = false;
        bool used = false;
    };

    static constexpr std::size_t kHeadBytes = 8;

    // The first eight bytes (fewer: zeros after them) as one word. Only this
    // table reads it, so the machine's byte order does not matter.
    static std::uint64_t Head(std::string_view bytes) {
        std::uint64_t head = 0;
        if (bytes.size() >= kHeadBytes) {
            std::memcpy(&head, bytes.data(), kHeadBytes);
        } else {
            for (std::size_t k = 0; k < bytes.size(); ++k) {
                head |= std::uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
            }
        }
        return head;
    }

    static std::size_t Slot(std::uint64_t head, std::size_t size, std::size_t mask) {
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;  // 2^64 / golden ratio
        return static_cast<std::size_t>(((head + size) * kMix) >> 32) & mask;
    }

    // A value not judged yet in this file: decoded, compared and remembered.
    bool JudgeAndRemember(std::uint64_t head, std::string_view bytes);
    bool Judge(std::string_view bytes) const;
    void Remember(std::uint64_t head, std::string_view bytes, bool listed);
    void Grow();

    std::vector<std::string> names_;
    std::vector<JwcadDigits> jwcadNames_;
    DxfTextEncoding encoding_;
    // An open-addressed table of the judged values, a power of two in size
    // and at most half full.
    std::vector<Judged> table_;
    std::size_t mask_ = 0;  // table_.size() - 1
    std::size_t judgedCount_ = 0;
    std::string arena_;
};

}  // namespace tolvaner::engine
