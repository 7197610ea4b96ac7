/*
 * Hands out the settings file line by line. The constructor settles the encoding, and NextText and
 * NextNumber both draw on NextLine, sharing one position, line count and problem, so the order of
 * the calls decides which line each one gets.
 */
#include "settings/settings_reader.h"

#include <charconv>

#include "platform/blanks.h"
#include "platform/code_page.h"
#include "platform/utf8.h"
#include "settings/settings_record.h"

namespace tolvaner::settings {

std::optional<int> ParseWholeNumber(std::string_view text) {
    text = platform::TrimBlanks(text);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12a" stops at "a" and is refused. "+-5" keeps its plus
    // above, so from_chars refuses it.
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
    // Set ahead of any failure, so NextNumber reports Missing for a line that holds no number.
    problem_ = LineProblem::Missing;
    if (linesRead_ >= kSettingsLineCount || pos_ >= bytes_.size()) return std::nullopt;
    std::size_t lf = bytes_.find('\n', pos_);
    std::size_t end = lf == std::string_view::npos ? bytes_.size() : lf;
    std::string_view line = bytes_.substr(pos_, end - pos_);
    // A CR counts as part of the line end only before an LF.
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = lf == std::string_view::npos ? bytes_.size() : lf + 1;
    // Counted before the UTF-8 check, so a refused line is still taken.
    ++linesRead_;
    if (utf8_ && !platform::IsWellFormedUtf8(line)) {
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
