#include "settings/settings_parse.h"

#include "settings/settings_reader.h"

namespace tolvaner::settings {

const char* Describe(SettingsItem item) {
    switch (item) {
        case SettingsItem::Header:
            return "header";
        case SettingsItem::Check:
            return "entity check state";
        case SettingsItem::Layer:
            return "layer slot";
        case SettingsItem::SosDrive:
            return "source drive";
        case SettingsItem::SosPath:
            return "source folder";
        case SettingsItem::Pattern:
            return "pattern index";
        case SettingsItem::DstDrive:
            return "destination drive";
        case SettingsItem::DstPath:
            return "destination folder";
        case SettingsItem::SaveMode:
            return "save mode";
        case SettingsItem::ColourOption:
            return "colour option";
    }
    return "item";
}

SettingsParse ParseSettings(std::string_view bytes) {
    SettingsParse parse;
    SettingsRecord& record = parse.record;
    SettingsReader reader(bytes);
    // Every item is one line, so an item's line is the one after those read.
    auto text = [&](std::string& out, SettingsItem item, int index = 0) {
        int line = reader.LinesRead() + 1;
        if (reader.NextText(out)) return true;
        parse.failure = SettingsFailure{item, index, line};
        return false;
    };
    auto number = [&](int& out, SettingsItem item, int index = 0) {
        int line = reader.LinesRead() + 1;
        if (reader.NextNumber(out)) return true;
        parse.failure = SettingsFailure{item, index, line};
        return false;
    };

    std::string header;  // read and ignored
    if (!text(header, SettingsItem::Header)) return parse;
    for (int i = 0; i < kIniCheckCount; ++i) {
        if (!number(record.IniCheck[static_cast<std::size_t>(i)], SettingsItem::Check, i)) {
            return parse;
        }
    }
    for (int s = 0; s < kIniLayerSlots; ++s) {
        if (!text(record.IniLayer[static_cast<std::size_t>(s)], SettingsItem::Layer, s)) {
            return parse;
        }
    }
    if (text(record.IniSosDrive, SettingsItem::SosDrive) &&
        text(record.IniSosPath, SettingsItem::SosPath) &&
        text(record.IniPattern, SettingsItem::Pattern) &&
        text(record.IniDstDrive, SettingsItem::DstDrive) &&
        text(record.IniDstPath, SettingsItem::DstPath) &&
        number(record.IniSaveMode, SettingsItem::SaveMode)) {
        number(parse.blackMode, SettingsItem::ColourOption);
    }
    return parse;
}

}  // namespace tolvaner::settings
