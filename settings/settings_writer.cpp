#include "settings/settings_writer.h"

#include "platform/code_page.h"
#include "settings/settings_texts.h"

namespace tolvaner::settings {

namespace {

void PutText(std::string& out, std::string_view utf8) {
    out += platform::ToCodePage(utf8).text;
    out += "\r\n";
}

void PutNumber(std::string& out, int value) {
    out += std::to_string(value);
    out += "\r\n";
}

}  // namespace

std::string SettingsBytes(const SettingsRecord& record, int blackMode) {
    std::string out;
    out.reserve(2048);
    PutText(out, kSettingsHeader);
    for (int check : record.IniCheck) PutNumber(out, check);
    for (const std::string& slot : record.IniLayer) PutText(out, slot);
    PutText(out, record.IniSosDrive);
    PutText(out, record.IniSosPath);
    PutText(out, record.IniPattern);
    PutText(out, record.IniDstDrive);
    PutText(out, record.IniDstPath);
    PutNumber(out, record.IniSaveMode);
    PutNumber(out, blackMode);
    return out;
}

platform::FsStatus WriteSettingsFile(platform::FileSystem& fs, std::string_view path,
                                     const SettingsRecord& record, int blackMode) {
    return fs.ReplaceFile(path, SettingsBytes(record, blackMode));
}

}  // namespace tolvaner::settings
