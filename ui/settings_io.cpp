#include "ui/settings_io.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <string>

#include "batch/batch_job.h"
#include "settings/settings_reader.h"
#include "settings/settings_record.h"
#include "settings/settings_texts.h"
#include "settings/settings_writer.h"
#include "ui/frmdxf.h"
#include "ui/run_batch.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

using settings::SettingsReader;
using toolkit::ToQString;
using toolkit::ToUtf8;

// The layer list restores at most this many names: the file keeps no more.
constexpr int kMaxStoredLayers = settings::kIniLayerSlots - 1;
static_assert(batch::MaxLayers == settings::kIniLayerSlots);

std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

// Whether a path or a drive list's text ("C:\work", "c:") lies on the drive
// that the drive text `drive` names.
bool OnDrive(const QString& pathOrDrive, const QString& drive) {
    return !pathOrDrive.isEmpty() && !drive.isEmpty() &&
           pathOrDrive.front().toUpper() == drive.front().toUpper();
}

// Each step reads its item, puts it into its control and returns false when
// the item cannot be read or the control refuses it; the loading then stops.

bool RestoreChecks(frmdxf& window, SettingsReader& reader) {
    settings::SettingsRecord& record = window.settingsRecord;
    for (int i = 0; i < settings::kIniCheckCount; ++i) {
        if (!reader.NextNumber(record.IniCheck[Slot(i)])) return false;
        // The entity boxes have no handler: nothing else runs.
        if (!window.elementLayerPage.Check1(i).SetValue(record.IniCheck[Slot(i)])) return false;
    }
    return true;
}

bool RestoreLayers(frmdxf& window, SettingsReader& reader) {
    settings::SettingsRecord& record = window.settingsRecord;
    batch::TextTable<batch::MaxLayers>& delLayer = window.job.DelLayer;
    for (int s = 0; s < settings::kIniLayerSlots; ++s) {
        if (!reader.NextText(record.IniLayer[Slot(s)])) return false;
        delLayer[s] = record.IniLayer[Slot(s)];
    }
    // The stored names go in as they are, in their order, without the page's
    // test for repeats; the slots after the count are left in DelLayer only.
    const int count = std::min(delLayer.Count(), kMaxStoredLayers);
    for (int k = 1; k <= count; ++k) {
        window.elementLayerPage.cmbDelRayer.AddItem(ToQString(delLayer[k]));
    }
    return true;
}

bool RestoreSourceFiles(frmdxf& window, SettingsReader& reader) {
    settings::SettingsRecord& record = window.settingsRecord;
    SourceFilesPage& page = window.sourceFilesPage;
    // The drive's Change opens its current folder, whose own Change moves the
    // file list there. The page puts the drive list back when that folder
    // cannot be opened, so a drive list or folder off the saved drive means
    // the drive could not be opened.
    if (!reader.NextText(record.IniSosDrive)) return false;
    const QString drive = ToQString(record.IniSosDrive);
    if (!page.lstSosDrv.SetDrive(drive)) return false;
    if (!OnDrive(page.lstSosDrv.Drive(), drive) || !OnDrive(page.lstSosDir.Path(), drive)) {
        return false;
    }

    if (!reader.NextText(record.IniSosPath)) return false;
    if (!page.lstSosDir.SetPath(ToQString(record.IniSosPath))) return false;

    if (!reader.NextText(record.IniPattern)) return false;
    const std::optional<int> pattern = settings::ParseWholeNumber(record.IniPattern);
    // -1, no entry highlighted, is taken; the page then keeps "*.dxf".
    return pattern && page.lstSosFilePatern.SetListIndex(*pattern);
}

bool RestoreDestination(frmdxf& window, SettingsReader& reader) {
    settings::SettingsRecord& record = window.settingsRecord;
    DestinationPage& page = window.destinationPage;
    // The drive's Change opens its current folder in lstDstDir, whose Change
    // sets DstPath and txtDstDir. It ends silently when that folder cannot be
    // opened, leaving the folder list on another drive.
    if (!reader.NextText(record.IniDstDrive)) return false;
    const QString drive = ToQString(record.IniDstDrive);
    if (!page.lstDstDrv.SetDrive(drive)) return false;
    if (!OnDrive(page.lstDstDir.Path(), drive)) return false;

    if (!reader.NextText(record.IniDstPath)) return false;
    // The empty line is what the exit writes while no destination was ever
    // chosen: the folder list stays on its folder, and the loading goes on.
    if (!record.IniDstPath.empty() && !page.lstDstDir.SetPath(ToQString(record.IniDstPath))) {
        return false;
    }
    // The open folder: ListIndex is -1 right after Path is set.
    page.txtDstDir.SetText(page.lstDstDir.List(page.lstDstDir.ListIndex()));
    return true;
}

bool RestoreSaveMode(frmdxf& window, SettingsReader& reader) {
    settings::SettingsRecord& record = window.settingsRecord;
    if (!reader.NextNumber(record.IniSaveMode)) return false;
    // The button's Click sets saveMode and shows or hides the destination
    // lists; any other value chooses no button.
    const int mode = record.IniSaveMode;
    if (mode >= batch::kSaveOverSource && mode <= batch::kSaveAskEachName) {
        window.destinationPage.optDstFileName(mode - 1).SetValue(-1);
    }
    window.job.saveMode = mode;
    return true;
}

bool RestoreColourOption(frmdxf& window, SettingsReader& reader) {
    int blackMode = 0;
    if (!reader.NextNumber(blackMode)) return false;
    // A value the box refuses leaves the option in its start state.
    const int before = window.job.blackMode;
    window.job.blackMode = blackMode;
    // Its Click sets blackMode again from the box.
    if (window.elementLayerPage.chcBlack.SetValue(blackMode)) return true;
    window.job.blackMode = before;
    return false;
}

bool RestoreItems(frmdxf& window, SettingsReader& reader) {
    std::string header;  // read and ignored
    return reader.NextText(header) && RestoreChecks(window, reader) &&
           RestoreLayers(window, reader) && RestoreSourceFiles(window, reader) &&
           RestoreDestination(window, reader) && RestoreSaveMode(window, reader) &&
           RestoreColourOption(window, reader);
}

// The first two characters of a drive list's text: its letter and colon.
std::string DriveItem(const toolkit::DriveList& list) { return ToUtf8(list.Drive().left(2)); }

}  // namespace

std::string SettingsFilePathAtStart(const platform::FileSystem& fs) {
    const std::string name(settings::kSettingsFileName);
    // A bare name resolves on any current drive the table has.
    return fs.FullPath(name).value_or(name);
}

void LoadSettings(frmdxf& window) {
    std::string bytes;
    const bool read = static_cast<bool>(
        window.fs.ReadFile(window.settingsFilePath, bytes, settings::kMaxSettingsFileBytes));
    // The missing file of the first start is told like any other failure.
    if (read) {
        SettingsReader reader(bytes);
        if (RestoreItems(window, reader)) return;
    }
    window.dialogs.ShowMessage(settings::kFirstUseMessage);
}

bool WriteSettings(frmdxf& window) {
    settings::SettingsRecord& record = window.settingsRecord;
    batch::BatchJob& job = window.job;
    for (int i = 0; i < settings::kIniCheckCount; ++i) {
        record.IniCheck[Slot(i)] = window.elementLayerPage.Check1(i).Value();
    }
    CollectLayers(window);
    // A list longer than a job holds cannot be gathered whole; writing part
    // of it would lose the stored settings to a wrong list.
    if (job.DelLayer.Found() > batch::MaxLayers) {
        window.dialogs.ShowMessage(settings::kSettingsWriteErrorMessage);
        return false;
    }
    // Slots 0 to 255: a list of 256 names keeps its count and 255 names.
    for (int s = 0; s < settings::kIniLayerSlots; ++s) record.IniLayer[Slot(s)] = job.DelLayer[s];
    const SourceFilesPage& source = window.sourceFilesPage;
    record.IniSosDrive = DriveItem(source.lstSosDrv);
    record.IniSosPath = ToUtf8(source.lstSosDir.Path());
    record.IniPattern = std::to_string(source.lstSosFilePatern.ListIndex());
    record.IniDstDrive = DriveItem(window.destinationPage.lstDstDrv);
    record.IniDstPath = job.DstPath;
    record.IniSaveMode = job.saveMode;
    if (settings::WriteSettingsFile(window.fs, window.settingsFilePath, record, job.blackMode)) {
        return true;
    }
    window.dialogs.ShowMessage(settings::kSettingsWriteErrorMessage);
    return false;
}

}  // namespace tolvaner::ui
