/*
 * Builds the settings file's bytes from a record and hands them to the file system. The lines are
 * first gathered as UTF-8 text in the order of the item table, then converted one by one. All
 * bytes exist before the file is touched, and the file system's status goes back to the caller as
 * it came.
 */
#include "settings/settings_writer.h"

#include <type_traits>
#include <vector>

#include "platform/code_page.h"
#include "settings/settings_items.h"
#include "settings/settings_reader.h"
#include "settings/settings_texts.h"

namespace tolvaner::settings {

namespace {

// The file's lines as UTF-8 text, without their line ends.
std::vector<std::string> FileLines(const SettingsRecord& record) {
    std::vector<std::string> lines;
    lines.reserve(kSettingsLineCount);
    for (const SettingsItemRow& row : kSettingsItems) {
        if (row.item == SettingsItem::Header) {
            lines.emplace_back(kSettingsHeader);
            continue;
        }
        for (int slot = 0; slot < row.slotCount; ++slot) {
            WithSlot(record, row, slot, [&lines](const auto& value) {
                // The lambda is compiled once per value type, so the choice must fall at compile
                // time: std::to_string takes no string, and push_back here takes no int.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, int>) {
                    lines.push_back(std::to_string(value));
                } else {
                    lines.push_back(value);
                }
            });
        }
    }
    return lines;
}

}  // namespace

std::string SettingsBytes(const SettingsRecord& record) {
    const std::vector<std::string> lines = FileLines(record);
    std::string out;
    out.reserve(4096);
    bool exact = true;
    for (const std::string& line : lines) {
        platform::ConvertedText converted = platform::ToCodePage(line);
        // One inexact line settles the encoding of the whole file; later lines cannot set the flag
        // back.
        exact = exact && converted.exact;
        out += converted.text;
        out += "\r\n";
    }
    if (exact) return out;

    // assign drops the CP932 bytes gathered so far, so the two encodings never mix.
    out.assign(kUtf8ByteOrderMark);
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

platform::FsStatus WriteSettingsFile(platform::FileSystem& fs, std::string_view path,
                                     const SettingsRecord& record) {
    return fs.ReplaceFile(path, SettingsBytes(record));
}

}  // namespace tolvaner::settings
