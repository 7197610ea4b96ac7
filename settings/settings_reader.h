#pragma once
// Reading the settings file line by line, in the order it was written
// (ParseSettings reads the items through it). Lines end at CR LF or at a lone
// LF; text after the last line end is one more line; lines after
// kSettingsLineCount are not read. A file that begins with the UTF-8
// byte-order mark holds UTF-8 text, and a line of it that does not decode
// (CP932 bytes behind the mark, say) is not read: the file is not what its
// mark says, and its names would match nothing. Any other file holds CP932.
// Error policy: each Next call returns false when its line cannot be read,
// and Problem() tells why; nothing throws.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_record.h"

namespace tolvaner::settings {

// The most a settings file of the format's 273 lines can hold: every line at
// most 32767 characters (the longest text of a text field, and of a Windows
// path), each at most three bytes, and its line end, with a UTF-8 mark in
// front. A longer file is no settings file and is not read.
inline constexpr std::size_t kMaxSettingsFileBytes = kSettingsLineCount * (32767 * 3 + 2) + 3;

// A whole number in decimal with an optional sign, blanks (spaces, tabs)
// around it ignored; nothing for anything else or a value outside int.
std::optional<int> ParseWholeNumber(std::string_view text);

// Why a line could not be read as its item.
enum class LineProblem {
    Missing,  // the file ended before it, or a number line holds no whole number
    NotUtf8,  // a line of the UTF-8 form that does not decode
    TooLong,  // a layer name longer than kMaxLayerNameBytes (settings_parse.h)
};

class SettingsReader {
public:
    // The file's bytes, which must outlive the reader.
    explicit SettingsReader(std::string_view bytes);

    // The next line as UTF-8. False when the file has ended (or the last
    // line of the format was taken); `text` is then unchanged.
    bool NextText(std::string& text);
    // The whole number on the next line. False when the file has ended or
    // the line holds no whole number; the line is taken all the same, and
    // `value` is unchanged.
    bool NextNumber(int& value);

    // Why the last Next call that returned false failed.
    LineProblem Problem() const { return problem_; }

    // Lines taken so far: the number of the line last read.
    int LinesRead() const { return linesRead_; }
    // Whether the file is in UTF-8 (it began with the byte-order mark).
    bool IsUtf8() const { return utf8_; }

private:
    std::optional<std::string_view> NextLine();

    std::string_view bytes_;
    std::size_t pos_ = 0;
    int linesRead_ = 0;
    bool utf8_ = false;
    LineProblem problem_ = LineProblem::Missing;
};

// The UTF-8 byte-order mark that begins the file's UTF-8 form.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace tolvaner::settings
