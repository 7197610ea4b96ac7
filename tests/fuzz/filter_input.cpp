#include "tests/fuzz/filter_input.h"

#include "engine/dxf_syntax.h"

namespace tolvaner::fuzz {

namespace {

std::uint8_t HeadByte(std::string_view data, std::size_t i) {
    return i < data.size() ? static_cast<std::uint8_t>(data[i]) : 0;
}

// The values of the first code-8 pairs, the file read as pairs of lines
// (split at LF, a CR before it belonging to the line end) as far as its
// code lines read as codes.
void AddFileLayers(std::string_view file, engine::DeleteSelection& selection) {
    const auto lineAt = [file](std::size_t& pos) {
        const std::size_t lf = file.find('\n', pos);
        const std::size_t stop = lf == std::string_view::npos ? file.size() : lf;
        std::string_view line = file.substr(pos, stop - pos);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        pos = lf == std::string_view::npos ? file.size() : lf + 1;
        return line;
    };
    int taken = 0;
    for (std::size_t pos = 0; pos < file.size() && taken < kFileLayersTaken;) {
        const int code = engine::GroupCodeOf(lineAt(pos));
        if (code == engine::kNotAGroupCode || pos >= file.size()) break;
        const std::string_view value = lineAt(pos);
        if (code == engine::kCodeLayer) {
            selection.layers.emplace_back(value);
            ++taken;
        }
    }
}

}  // namespace

FilterInput DecodeFilterInput(std::string_view data) {
    FilterInput input;
    const unsigned typeMask = HeadByte(data, 0) | (unsigned{HeadByte(data, 1)} << 8);
    const std::uint8_t options = HeadByte(data, 2);
    const std::uint8_t layerMask = HeadByte(data, 3);
    input.file = data.size() > kHeadSize ? data.substr(kHeadSize) : std::string_view{};

    for (std::size_t i = 0; i < kFuzzTypeNames.size(); ++i) {
        if ((typeMask >> i) & 1U) input.selection.types.emplace_back(kFuzzTypeNames[i]);
    }
    for (std::size_t i = 0; i < kFuzzLayerNames.size(); ++i) {
        if ((layerMask >> i) & 1U) input.selection.layers.emplace_back(kFuzzLayerNames[i]);
    }
    if (options & kFileLayersBit) AddFileLayers(input.file, input.selection);
    input.selection.blackMode = (options & kBlackModeBit) != 0;
    input.selection.groupNumbers = (options & kGroupNumbersBit) != 0;
    if (options & kShortLimitBit) input.maxLines = kFuzzShortLimit;
    return input;
}

std::string EncodeFilterInput(std::uint16_t typeMask, std::uint8_t options, std::uint8_t layerMask,
                              std::string_view file) {
    std::string data;
    data += static_cast<char>(typeMask & 0xFF);
    data += static_cast<char>(typeMask >> 8);
    data += static_cast<char>(options);
    data += static_cast<char>(layerMask);
    data += file;
    return data;
}

}  // namespace tolvaner::fuzz
