#pragma once
// The real window on temporary drives C: and D:, with scripted dialogs, and
// the user's gestures on its controls: clicks, typing, keys, choices in
// lists. Tests lay out their folders first, then OpenWindow(), since the
// lists read the folders when the window is made.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"
#include "ui/file_viewer.h"
#include "ui/frmdxf.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/dir_list.h"
#include "ui/toolkit/drive_list.h"
#include "ui/toolkit/menu.h"

namespace tolvaner::ui::testing {

// Takes down the files the window would open in the system's viewer, and
// answers as `opens` says; no viewer starts.
class RecordingViewer : public FileViewer {
public:
    bool Open(const std::filesystem::path& file) override {
        opened.push_back(file);
        return opens;
    }
    std::vector<std::filesystem::path> opened;
    bool opens = true;
};

// Types text into a widget key by key, Japanese characters included.
void TypeText(QWidget* widget, const QString& text);

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture();
    ~WindowFixture() override;

    // Makes the window, runs its Load and shows it; on the current drive
    // and folder of `fs` as they stand. Without a settings file the loading
    // shows the first-use notice, as at every first start: it is checked and
    // forgotten, so that a test sees the dialogs of its own gestures only.
    frmdxf& OpenWindow();
    // The same, with every dialog of the loading left in `dialogs`.
    frmdxf& StartWindow();

    // The machine's path of a program path on the temporary drives.
    std::filesystem::path Native(std::string_view programPath) const;
    // Makes a folder with its parents: MakeFolder("C:\\work\\a").
    void MakeFolder(std::string_view programPath) const;
    void MakeFile(std::string_view programPath, std::string_view bytes = "") const;
    // The folders of a run: C:\work\src the current folder of C:, D:\out
    // that of D:, C: the current drive. The window opens with both folder
    // lists on the source folder; choosing drive D: in the destination list
    // opens D:\out.
    void MakeFolders();
    bool SettingsFileExists() const;

    // --- the user's gestures ---
    void Click(QWidget* widget);
    void Click(toolkit::CommandButton& button) { Click(button.Widget()); }
    // Clicks a tab of tabDxf (from 1).
    void ClickTab(int index);
    void ClickItem(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {});
    void DoubleClickItem(QListWidget* list, int row);
    void Type(QWidget* widget, const QString& text);
    void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // On page 1: ticks entity box `box`; types a layer name and presses Enter.
    void Tick(int box);
    void TypeLayer(const QString& name);
    // Chooses a menu entry as a click on it does.
    void Choose(toolkit::MenuEntry& entry);
    // Closes the window from its frame (title bar, system menu).
    void CloseFromFrame();
    // Picks a drive in a drive list with the arrow keys.
    void ChooseDrive(toolkit::DriveList& list, char letter);
    // Opens a full path ("D:\\図面\\受領") from its drive's root down, by
    // double clicks in the folder list.
    void OpenFolder(toolkit::DriveList& drive, toolkit::DirList& dir, const QString& path);
    // The row of a folder list that shows `text`, from the bottom up
    // (subfolders first, then the open folder and its ancestors); -1 if none.
    static int RowOf(const QListWidget* list, const QString& text);

    // The page frame that shows at the middle of the tab strip's page area:
    // 0 to 2, or -1 when none does.
    int FrontPage() const;

    support::TempDrives drives;
    platform::FileSystem fs;
    support::ScriptedDialogs dialogs;
    // The window's settings file; a test of where it lives sets it before
    // the window opens.
    std::string settingsFilePath = "C:\\tolvaner.ini";
    int endProgramCalls = 0;
    RecordingViewer viewer;
    std::unique_ptr<frmdxf> window;
};

}  // namespace tolvaner::ui::testing
