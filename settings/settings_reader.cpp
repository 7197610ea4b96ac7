#include "settings/settings_reader.h"

#include <charconv>

#include "platform/code_page.h"
#include "settings/settings_record.h"

namespace tolvaner::settings {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The length of the well-formed UTF-8 sequence at the start of `bytes`, 0
// when there is none (a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, a sequence cut short).
std::size_t SequenceLength(std::string_view bytes) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// Whether a line of the UTF-8 form is well-formed UTF-8 throughout.
bool IsUtf8Text(std::string_view line) {
    while (!line.empty()) {
        const std::size_t length = SequenceLength(line);
        if (length == 0) return false;
        line.remove_prefix(length);
    }
    return true;
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

SettingsReader::SettingsReader(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.starts_with(kUtf8ByteOrderMark)) {
        utf8_ = true;
        pos_ = kUtf8ByteOrderMark.size();
    }
}

std::optional<std::string_view> SettingsReader::NextLine() {
    problem_ = LineProblem::Missing;
    if (linesRead_ >= kSettingsLineCount || pos_ >= bytes_.size()) return std::nullopt;
    std::size_t lf = bytes_.find('\n', pos_);
    std::size_t end = lf == std::string_view::npos ? bytes_.size() : lf;
    std::string_view line = bytes_.substr(pos_, end - pos_);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = lf == std::string_view::npos ? bytes_.size() : lf + 1;
    ++linesRead_;
    if (utf8_ && !IsUtf8Text(line)) {
        problem_ = LineProblem::NotUtf8;
        return std::nullopt;
    }
    return line;
}

bool SettingsReader::NextText(std::string& text) {
    auto line = NextLine();
    if (!line) return false;
    text = utf8_ ? std::string(*line) : platform::FromCodePage(*line).text;
    return true;
}

bool SettingsReader::NextNumber(int& value) {
    auto line = NextLine();
    if (!line) return false;
    auto number = ParseWholeNumber(*line);
    if (!number) return false;
    value = *number;
    return true;
}

}  // namespace tolvaner::settings
