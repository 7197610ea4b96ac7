#pragma once
// Reading the settings file item by item, in the order it was written, so
// that the window can put each item into its control before it reads the
// next and stop at the first that fails, keeping what it restored. Lines end
// at CR LF or at a lone LF; text after the last line end is one more line;
// lines after kSettingsLineCount are not read. Error policy: each Next call
// returns false when its item cannot be read; nothing throws.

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

class SettingsReader {
public:
    // The file's bytes, which must outlive the reader.
    explicit SettingsReader(std::string_view bytes) : bytes_(bytes) {}

    // The next line as UTF-8. False when the file has ended (or the last
    // line of the format was taken); `text` is then unchanged.
    bool NextText(std::string& text);
    // The whole number on the next line. False when the file has ended or
    // the line holds no whole number; the line is taken all the same, and
    // `value` is unchanged.
    bool NextNumber(int& value);

    // Lines taken so far: the number of the line last read.
    int LinesRead() const { return linesRead_; }

private:
    std::optional<std::string_view> NextLine();

    std::string_view bytes_;
    std::size_t pos_ = 0;
    int linesRead_ = 0;
};

}  // namespace tolvaner::settings
