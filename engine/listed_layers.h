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

    // Whether a record whose layer value is these bytes lies on a listed layer.
    bool Contains(std::string_view layerValueBytes);

    // The same for a layer name already decoded.
    bool ContainsText(std::string_view utf8) const;

private:
    struct JwcadDigits {
        char group;  // lower case
        char layer;
    };

    // One value judged in this file: its bytes at arena_[offset, offset + size).
    struct Judged {
        std::uint64_t head = 0;  // the first eight bytes, as NameSet packs them
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        bool listed = false;
        bool used = false;
    };

    bool Judge(std::string_view bytes) const;
    void Remember(std::uint64_t head, std::string_view bytes, bool listed);
    void Grow();

    std::vector<std::string> names_;
    std::vector<JwcadDigits> jwcadNames_;
    DxfTextEncoding encoding_;
    // An open-addressed table of the judged values, a power of two in size
    // and at most half full.
    std::vector<Judged> table_;
    std::size_t judgedCount_ = 0;
    std::string arena_;
};

}  // namespace tolvaner::engine
