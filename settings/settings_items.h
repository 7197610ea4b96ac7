#pragma once
// The settings file's items in the order of its lines, written once: each
// item's kind (a text or a whole number), how many lines (slots) it takes,
// and the field of SettingsRecord that holds it. The writer, the parser and
// the window's restoring all walk this table, so that which line holds which
// item is said here alone.

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

#include "settings/settings_record.h"

namespace tolvaner::settings {

enum class SettingsItem {
    Header,
    Check,  // slot: the box, 0 to 8
    Layer,  // slot: 0 to 255; slot 0 is the count
    SosDrive,
    SosPath,
    Pattern,
    DstDrive,
    DstPath,
    SaveMode,
    ColourOption,
};

enum class ItemKind {
    Text,    // a line of text, kept unchanged (nothing quoted or trimmed)
    Number,  // a whole number in decimal (ParseWholeNumber)
};

// Where an item lives in the record: nowhere (the header, read and ignored,
// written as kSettingsHeader), one field, or an array with one element per
// slot.
using ItemField =
    std::variant<std::monostate, std::string SettingsRecord::*, int SettingsRecord::*,
                 decltype(&SettingsRecord::IniCheck), decltype(&SettingsRecord::IniLayer)>;

struct SettingsItemRow {
    SettingsItem item;
    ItemKind kind;
    int slotCount;  // lines of the file
    ItemField field;
    const char* name;  // a short English name, for the command line's messages
};

inline constexpr std::array<SettingsItemRow, 10> kSettingsItems = {{
    {SettingsItem::Header, ItemKind::Text, 1, std::monostate{}, "header"},
    {SettingsItem::Check, ItemKind::Number, kIniCheckCount, &SettingsRecord::IniCheck,
     "entity check state"},
    {SettingsItem::Layer, ItemKind::Text, kIniLayerSlots, &SettingsRecord::IniLayer, "layer slot"},
    {SettingsItem::SosDrive, ItemKind::Text, 1, &SettingsRecord::IniSosDrive, "source drive"},
    {SettingsItem::SosPath, ItemKind::Text, 1, &SettingsRecord::IniSosPath, "source folder"},
    {SettingsItem::Pattern, ItemKind::Text, 1, &SettingsRecord::IniPattern, "pattern index"},
    {SettingsItem::DstDrive, ItemKind::Text, 1, &SettingsRecord::IniDstDrive, "destination drive"},
    {SettingsItem::DstPath, ItemKind::Text, 1, &SettingsRecord::IniDstPath, "destination folder"},
    {SettingsItem::SaveMode, ItemKind::Number, 1, &SettingsRecord::IniSaveMode, "save mode"},
    {SettingsItem::ColourOption, ItemKind::Number, 1, &SettingsRecord::IniBlackMode,
     "colour option"},
}};

// The type of the field a member pointer names.
template <class Member>
struct FieldOf;
template <class Field>
struct FieldOf<Field SettingsRecord::*> {
    using type = Field;
};

template <class T>
inline constexpr bool kIsArray = false;
template <class T, std::size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;

// Whether a row's kind and slot count fit its field (a member pointer, or none).
template <class Member>
constexpr bool FieldFits(const SettingsItemRow& row) {
    if constexpr (std::is_same_v<Member, std::monostate>) {
        return row.slotCount == 1;
    } else {
        using Field = typename FieldOf<Member>::type;
        if constexpr (kIsArray<Field>) {
            using Element = typename Field::value_type;
            const ItemKind kind =
                std::is_same_v<Element, std::string> ? ItemKind::Text : ItemKind::Number;
            return row.kind == kind && static_cast<int>(std::tuple_size_v<Field>) == row.slotCount;
        } else {
            const ItemKind kind =
                std::is_same_v<Field, std::string> ? ItemKind::Text : ItemKind::Number;
            return row.kind == kind && row.slotCount == 1;
        }
    }
}

// The rows are in the items' order, fill the file's lines exactly, each field
// is of its item's kind, and an array has one element per slot.
consteval bool TableFitsTheRecord() {
    int lines = 0;
    int index = 0;
    for (const SettingsItemRow& row : kSettingsItems) {
        if (row.item != static_cast<SettingsItem>(index++)) return false;
        lines += row.slotCount;
        const bool fits =
            std::visit([&row](auto member) { return FieldFits<decltype(member)>(row); }, row.field);
        if (!fits) return false;
    }
    return lines == kSettingsLineCount;
}
static_assert(TableFitsTheRecord());

// The row of an item.
constexpr const SettingsItemRow& RowOf(SettingsItem item) {
    return kSettingsItems[static_cast<std::size_t>(item)];
}

// The item's short English name.
constexpr const char* Describe(SettingsItem item) { return RowOf(item).name; }

// Calls `use` with slot `slot` of the row's field in `record` (a std::string
// or an int, const when the record is); the header has no field and calls
// nothing.
template <class Record, class Use>
void WithSlot(Record& record, const SettingsItemRow& row, int slot, Use&& use) {
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                auto& field = record.*member;
                if constexpr (kIsArray<typename FieldOf<decltype(member)>::type>) {
                    use(field[static_cast<std::size_t>(slot)]);
                } else {
                    use(field);
                }
            }
        },
        row.field);
}

}  // namespace tolvaner::settings
