/*
 * Turns a fuzzer's flat bytes into a filter selection, a line limit and a file, and packs such
 * parts back into bytes for seeds. Decoding reads the head first, then settles the file's final
 * form, and only then takes layer names from it, so those names come from the text the filter will
 * see. The encoder writes the head bytes in the order the decoder reads them, and the two must
 * change together.
 */
#include "tests/fuzz/filter_input.h"

#include <cstdio>

#include "engine/dxf_records.h"
#include "engine/dxf_syntax.h"
#include "engine/text_encoding.h"

namespace tolvaner::fuzz {

namespace {

// The cast to an unsigned type keeps a byte such as 0x80 from turning negative when it is widened
// and shifted into a mask.
std::uint8_t HeadByte(std::string_view data, std::size_t i) {
    return i < data.size() ? static_cast<std::uint8_t>(data[i]) : 0;
}

// The values of the first code-8 pairs, the file read as pairs of lines
// (split at LF, a CR before it belonging to the line end) as far as its
// code lines read as codes; listed as the text they read as in the file's
// encoding.
void AddFileLayers(std::string_view file, engine::DeleteSelection& selection) {
    const engine::DxfTextEncoding encoding = engine::EncodingOfHead(file);
    engine::LineCursor lines(file, 0);
    engine::DxfPair pair;
    int taken = 0;
    // The count is tested first, so no pair is read after the last layer wanted. Repeated layers
    // count each time, and a broken or missing pair ends the loop early.
    while (taken < kFileLayersTaken &&
           engine::ReadPair(file, lines, pair) == engine::PairRead::Pair) {
        if (pair.code != engine::kCodeLayer) continue;
        selection.layers.push_back(
            engine::DecodeDxfText(pair.Value(lines).In(file), encoding).text);
        ++taken;
    }
}

}  // namespace

std::string FastForm(std::string_view file, unsigned otherFormEvery) {
    std::string out;
    out.reserve(file.size() + file.size() / 4);
    std::size_t index = 0;
    for (std::size_t start = 0; start < file.size(); ++index) {
        const std::size_t lineFeed = file.find('\n', start);
        const bool ended = lineFeed != std::string_view::npos;
        std::string_view line =
            file.substr(start, ended ? lineFeed - start : std::string_view::npos);
        // A CR at the very end of the file, with no LF after it, is content and stays.
        if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Value lines are not parsed, so a value such as "  8" is not mistaken for a code.
        const int code = index % 2 == 0 ? engine::GroupCodeOf(line) : engine::kNotAGroupCode;
        if (code >= 0 && code <= 999) {
            char columns[8];
            // Zero is ruled out before the remainder is taken. With 3, the pairs at line indexes 4
            // and 10 get four columns.
            const bool other = otherFormEvery != 0 && (index / 2 + 1) % otherFormEvery == 0;
            std::snprintf(columns, sizeof columns, other ? "%4d" : "%3d", code);
            out += columns;
        } else {
            out += line;
        }
        // An unended last line stays unended, which keeps the line count unchanged.
        if (ended) out += "\r\n";
        start = ended ? lineFeed + 1 : file.size();
    }
    return out;
}

FilterInput DecodeFilterInput(std::string_view data) {
    FilterInput input;
    // Bytes 01 08 give 0x0801, bits 0 and 11: LINE and LWPOLYLINE.
    const unsigned typeMask = HeadByte(data, 0) | (unsigned{HeadByte(data, 1)} << 8);
    const std::uint8_t options = HeadByte(data, 2);
    const std::uint8_t layerMask = HeadByte(data, 3);
    const std::uint8_t otherFormEvery = HeadByte(data, 4);
    // The size test matters because substr throws when the start lies past the end.
    input.file = data.size() > kHeadSize ? data.substr(kHeadSize) : std::string_view{};
    if (options & kFastFormBit) input.file = FastForm(input.file, otherFormEvery);

    for (std::size_t i = 0; i < kFuzzTypeNames.size(); ++i) {
        if ((typeMask >> i) & 1U) input.selection.types.emplace_back(kFuzzTypeNames[i]);
    }
    for (std::size_t i = 0; i < kFuzzLayerNames.size(); ++i) {
        if ((layerMask >> i) & 1U) input.selection.layers.emplace_back(kFuzzLayerNames[i]);
    }
    if (options & kFileLayersBit) AddFileLayers(input.file, input.selection);
    input.selection.blackMode = (options & kBlackModeBit) != 0;
    // --exact-layers turns both forms off together.
    input.selection.jwcadForm = (options & kJwcadFormBit) != 0;
    input.selection.wildcards = input.selection.jwcadForm;
    if (options & kShortLimitBit) input.maxLines = kFuzzShortLimit;
    return input;
}

std::string EncodeFilterInput(std::uint16_t typeMask, std::uint8_t options, std::uint8_t layerMask,
                              std::string_view file, std::uint8_t otherFormEvery) {
    std::string data;
    data += static_cast<char>(typeMask & 0xFF);
    data += static_cast<char>(typeMask >> 8);
    data += static_cast<char>(options);
    data += static_cast<char>(layerMask);
    data += static_cast<char>(otherFormEvery);
    data += file;
    return data;
}

}  // namespace tolvaner::fuzz
