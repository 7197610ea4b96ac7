#include "ui/settings_io.h"

#include <QString>
#include <optional>
#include <string>

#include "batch/batch_job.h"
#include "batch/entity_table.h"
#include "platform/user_settings_folder.h"
#include "settings/settings_items.h"
#include "settings/settings_parse.h"
#include "settings/settings_reader.h"
#include "settings/settings_record.h"
#include "settings/settings_texts.h"
#include "settings/settings_writer.h"
#include "ui/frmdxf.h"
#include "ui/run_batch.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

// settings/ cannot see batch/'s table, so the settings file's check lines
// are held to the entity boxes here, one for one: this file and
// cli/run_plan.cpp index each by the other.
static_assert(settings::kIniCheckCount == batch::kEntityBoxCount);

using settings::SettingsItem;
using settings::SettingsRecord;
using toolkit::ToQString;
using toolkit::ToUtf8;

static_assert(batch::MaxLayers == settings::kIniLayerSlots);

std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

// What the loading puts the settings into: the window's pages and its job.
struct SettingsTargets {
    ElementLayerPage& elements;
    SourceFilesPage& source;
    DestinationPage& destination;
    batch::BatchJob& job;
};

// Puts the first `slotsRead` of the entity boxes' states into the boxes;
// false at the first the box refuses. The boxes have no handler.
bool RestoreChecks(ElementLayerPage& page, const SettingsRecord& record, int slotsRead) {
    for (int i = 0; i < slotsRead; ++i) {
        if (!page.SetBoxValue(i, record.IniCheck[Slot(i)])) return false;
    }
    return true;
}

// The job's layer table takes the slots read; the stored names go into the
// list as they are, in their order, without the page's test for repeats, and
// only once every slot was read. The slots after the count are left in
// DelLayer only, which the exit writes back as they are.
void RestoreLayers(const SettingsTargets& to, const SettingsRecord& record, int slotsRead) {
    batch::TextTable<batch::MaxLayers>& delLayer = to.job.DelLayer;
    for (int s = 0; s < slotsRead; ++s) delLayer[s] = record.IniLayer[Slot(s)];
    if (slotsRead < settings::kIniLayerSlots) return;
    const int count = settings::StoredLayerCount(delLayer.Count());
    for (int k = 1; k <= count; ++k) to.elements.AddStoredLayer(delLayer[k]);
}

// Puts an item read whole into its control, whose handlers bring the rest of
// the window along; false when the control refuses it.
bool RestoreItem(const SettingsTargets& to, const SettingsRecord& record, SettingsItem item) {
    SourceFilesPage& source = to.source;
    DestinationPage& destination = to.destination;
    switch (item) {
        case SettingsItem::Header:  // read and ignored
        case SettingsItem::Check:
        case SettingsItem::Layer:
            return true;  // put in slot by slot
        case SettingsItem::SosDrive:
            return source.OpenDrive(ToQString(record.IniSosDrive));
        case SettingsItem::SosPath:
            return source.OpenFolder(ToQString(record.IniSosPath));
        case SettingsItem::Pattern: {
            const std::optional<int> pattern = settings::ParseWholeNumber(record.IniPattern);
            // -1, no entry highlighted, is taken; the page then keeps "*.dxf".
            return pattern && source.ChoosePattern(*pattern);
        }
        case SettingsItem::DstDrive:
            return destination.OpenDrive(ToQString(record.IniDstDrive));
        case SettingsItem::DstPath:
            // The empty line is what the exit writes while no destination was
            // ever chosen: the folder list stays on its folder.
            return destination.OpenFolder(ToQString(record.IniDstPath));
        case SettingsItem::SaveMode:
            destination.ChooseSaveMode(record.IniSaveMode);
            return true;
        case SettingsItem::ColourOption:
            // A value the box refuses leaves the option in its start state.
            return to.elements.SetColourOption(record.IniBlackMode);
    }
    return false;
}

// The items in the file's order, each put into its control, until the first
// item that was not read whole or that its control refuses: the items before
// it stay restored. The boxes and the layer table take the slots read of a
// cut-short item too, as they did when each line was put in as it was read.
bool RestoreItems(const SettingsTargets& to, const settings::SettingsParse& parse) {
    for (const settings::SettingsItemRow& row : settings::kSettingsItems) {
        const int slotsRead = parse.SlotsRead(row.item);
        if (row.item == SettingsItem::Check &&
            !RestoreChecks(to.elements, parse.record, slotsRead)) {
            return false;
        }
        if (row.item == SettingsItem::Layer) RestoreLayers(to, parse.record, slotsRead);
        if (slotsRead < row.slotCount || !RestoreItem(to, parse.record, row.item)) return false;
    }
    return true;
}

// The first two characters of a drive list's text: its letter and colon.
std::string DriveItem(const QString& drive) { return ToUtf8(drive.left(2)); }

QString FolderNotKeptText(const std::string& folder, const std::string& kept) {
    return QStringLiteral("INIﾌｧｲﾙに保存できないﾌｫﾙﾀﾞｰ名です") + QLatin1Char('\n') +
           QStringLiteral("パス名 = ") + ToQString(folder) + QLatin1Char('\n') +
           QStringLiteral("保存するﾌｫﾙﾀﾞｰ = ") + ToQString(kept);
}

// The settings file holds texts: a folder whose name is not UTF-8 has no
// form in it that opens it again. The last folder it can hold is kept
// instead (the root of the folder's drive when the list never had one), and
// the user told, at the exit that saves.
std::string FolderToKeep(platform::Dialogs& dialogs, const std::string& folder,
                         const std::string& lastText) {
    if (toolkit::IsUtf8Text(folder)) return folder;
    const std::string kept = lastText.empty() ? folder.substr(0, 3) : lastText;  // "C:\"
    dialogs.ShowMessage(ToUtf8(FolderNotKeptText(folder, kept)));
    return kept;
}

}  // namespace

std::string SettingsFilePathAtStart(const platform::FileSystem& fs,
                                    const std::optional<std::filesystem::path>& userFolder) {
    const std::string name(settings::kSettingsFileName);
    // A bare name resolves on any current drive the table has.
    const std::string here = fs.FullPath(name).value_or(name);
    if (!userFolder || fs.CanOpenForReading(here)) return here;
    const std::optional<std::string> folder = fs.FromNativePath(*userFolder);
    if (!folder) return here;
    // A folder that cannot be made is told by the save at the exit.
    platform::MakeUserFolder(*userFolder);
    return *folder + "\\" + name;
}

void LoadSettings(frmdxf& window) {
    std::string bytes;
    const bool read = static_cast<bool>(
        window.fs.ReadFile(window.settingsFilePath, bytes, settings::kMaxSettingsFileBytes));
    // The missing file of the first start is told like any other failure.
    if (read) {
        const settings::SettingsParse parse = settings::ParseSettings(bytes);
        window.settingsRecord = parse.record;
        const SettingsTargets targets{window.elementLayerPage, window.sourceFilesPage,
                                      window.destinationPage, window.job};
        if (RestoreItems(targets, parse)) return;
    }
    window.dialogs.ShowMessage(settings::kFirstUseMessage);
}

bool WriteSettings(frmdxf& window) {
    settings::SettingsRecord& record = window.settingsRecord;
    batch::BatchJob& job = window.job;
    for (int i = 0; i < settings::kIniCheckCount; ++i) {
        record.IniCheck[Slot(i)] = window.elementLayerPage.BoxValue(i);
    }
    CollectLayers(window.elementLayerPage, job);
    // A list longer than a job holds cannot be gathered whole; writing part
    // of it would lose the stored settings to a wrong list.
    if (job.DelLayer.Found() > batch::MaxLayers) {
        window.dialogs.ShowMessage(settings::kSettingsWriteErrorMessage);
        return false;
    }
    // Slots 0 to 255: a list of 256 names keeps its count and 255 names.
    for (int s = 0; s < settings::kIniLayerSlots; ++s) record.IniLayer[Slot(s)] = job.DelLayer[s];
    const SourceFilesPage& source = window.sourceFilesPage;
    record.IniSosDrive = DriveItem(source.Drive());
    record.IniSosPath = FolderToKeep(window.dialogs, source.FolderPath(), source.LastTextFolder());
    // A folder kept in place of the open one brings its own drive.
    if (record.IniSosPath != source.FolderPath() && !record.IniSosPath.empty()) {
        record.IniSosDrive = DriveItem(ToQString(record.IniSosPath).toLower());
    }
    record.IniPattern = std::to_string(source.PatternIndex());
    record.IniDstDrive = DriveItem(window.destinationPage.Drive());
    record.IniDstPath =
        FolderToKeep(window.dialogs, job.DstPath, window.destinationPage.LastTextFolder());
    if (record.IniDstPath != job.DstPath && !record.IniDstPath.empty()) {
        record.IniDstDrive = DriveItem(ToQString(record.IniDstPath).toLower());
    }
    record.IniSaveMode = window.destinationPage.SaveMode();
    record.IniBlackMode = job.blackMode;
    if (settings::WriteSettingsFile(window.fs, window.settingsFilePath, record)) {
        return true;
    }
    window.dialogs.ShowMessage(settings::kSettingsWriteErrorMessage);
    return false;
}

}  // namespace tolvaner::ui
