#include "settings/settings_parse.h"

#include <type_traits>

#include "settings/settings_reader.h"

namespace tolvaner::settings {

namespace {

template <class Field, class Value>
void Assign(Field& field, Value&& value) {
    if constexpr (std::is_same_v<Field, std::remove_cvref_t<Value>>) field = std::move(value);
}

// Reads the next line as slot `slot` of the row's item into `record`; why
// not, with the field unchanged, when the line cannot be read as the item.
std::optional<LineProblem> ReadSlot(SettingsReader& reader, SettingsRecord& record,
                                    const SettingsItemRow& row, int slot) {
    if (row.kind == ItemKind::Text) {
        std::string text;
        if (!reader.NextText(text)) return reader.Problem();
        // Slot 0 is the count; every other slot a name, wherever it stands.
        if (row.item == SettingsItem::Layer && slot > 0 && text.size() > kMaxLayerNameBytes) {
            return LineProblem::TooLong;
        }
        WithSlot(record, row, slot, [&text](auto& field) { Assign(field, std::move(text)); });
        return std::nullopt;
    }
    int value = 0;
    if (!reader.NextNumber(value)) return reader.Problem();
    WithSlot(record, row, slot, [value](auto& field) { Assign(field, value); });
    return std::nullopt;
}

}  // namespace

int SettingsParse::SlotsRead(SettingsItem item) const {
    if (!failure || item < failure->item) return RowOf(item).slotCount;
    return item == failure->item ? failure->index : 0;
}

SettingsParse ParseSettings(std::string_view bytes) {
    SettingsParse parse;
    SettingsReader reader(bytes);
    parse.utf8 = reader.IsUtf8();
    for (const SettingsItemRow& row : kSettingsItems) {
        for (int slot = 0; slot < row.slotCount; ++slot) {
            // Every slot is one line, so its line is the one after those read.
            const int line = reader.LinesRead() + 1;
            if (const auto problem = ReadSlot(reader, parse.record, row, slot)) {
                parse.failure = SettingsFailure{row.item, slot, line, *problem};
                return parse;
            }
        }
    }
    return parse;
}

}  // namespace tolvaner::settings
