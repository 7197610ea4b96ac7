/*
 * Plays the user in front of the real window and reads back what shows. The fixture owns the
 * temporary drives, the scripted dialogs and the recording viewer that it hands to the window.
 * Most gestures become Qt mouse and key events sent to the widgets; a menu entry and closing from
 * the frame call Qt directly. Larger gestures are built from small ones: opening a folder picks
 * the drive by arrow keys, then double-clicks rows found by their text.
 */
#include "tests/ui/window_fixture.h"
#include "tests/ui/frmdxf_test_peer.h"

#include <QApplication>
#include <QComboBox>
#include <QPoint>
#include <QTabBar>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "settings/settings_texts.h"
#include "tests/ui/element_layer_page_test_peer.h"

namespace tolvaner::ui::testing {

void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // No key of the keyboard types it: a key event carrying the text, a
        // character beyond U+FFFF (😀) as both halves of its surrogate pair.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        // For "a😀" the pass at i = 1 sends both halves and moves i to 2, so the low half is not
        // sent again alone.
        i += length - 1;
    }
}

WindowFixture::WindowFixture() : fs(drives.table()) {}

// The window was given fs, dialogs, viewer and a callback that counts in endProgramCalls, so it
// goes while these still exist.
WindowFixture::~WindowFixture() { window.reset(); }

frmdxf& WindowFixture::OpenWindow() {
    // Asked before the loading, so that it tells what the window found, not what it left behind.
    const bool firstStart = !SettingsFileExists();
    StartWindow();
    if (firstStart) {
        using Record = support::ScriptedDialogs::Record;
        const Record notice{support::ScriptedDialogs::Kind::Message,
                            std::string(settings::kFirstUseMessage),
                            {},
                            {}};
        // The notice must be the only dialog. With a settings file this branch is skipped, and any
        // dialogs of the loading stay recorded.
        EXPECT_EQ(dialogs.Records(), std::vector<Record>{notice});
        dialogs.Clear();
    }
    return *window;
}

frmdxf& WindowFixture::StartWindow() {
    window = std::make_unique<frmdxf>(
        fs, dialogs, settingsFilePath, [this] { ++endProgramCalls; }, &viewer);
    window->Show();
    QWidget* top = window->Widget();
    top->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
    return *window;
}

std::filesystem::path WindowFixture::Native(std::string_view programPath) const {
    // Without a native path the test fails but runs on, with an empty path.
    auto native = fs.NativePath(programPath);
    EXPECT_TRUE(native.has_value()) << programPath;
    return native.value_or(std::filesystem::path());
}

void WindowFixture::MakeFolder(std::string_view programPath) const {
    std::error_code error;
    std::filesystem::create_directories(Native(programPath), error);
    ASSERT_FALSE(error) << programPath << ": " << error.message();
}

void WindowFixture::MakeFile(std::string_view programPath, std::string_view bytes) const {
    support::TempDrives::WriteBytes(Native(programPath), bytes);
}

void WindowFixture::MakeFolders() {
    MakeFolder("C:\\work\\src");
    MakeFolder("D:\\out");
    ASSERT_TRUE(fs.SetCurrentDirectory("C:\\work\\src"));
    ASSERT_TRUE(fs.SetCurrentDirectory("D:\\out"));
    ASSERT_EQ(fs.CurrentDrive(), 'C');
}

bool WindowFixture::SettingsFileExists() const {
    return std::filesystem::exists(Native(settingsFilePath));
}

void WindowFixture::Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void WindowFixture::Tick(int box) {
    ClickTab(1);
    Click(Controls(Controls(*window).elementLayerPage).Check1(box).Widget());
}

void WindowFixture::TypeLayer(const QString& name) {
    ClickTab(1);
    QWidget* field = Controls(Controls(*window).elementLayerPage).cmbDelRayer.EditField();
    Type(field, name);
    PressKey(field, Qt::Key_Return);
}

void WindowFixture::ClickTab(int index) {
    QTabBar* bar = Controls(*window).tabDxf.Widget()->tabBar();
    // Tabs count from 1 here, from 0 in the bar: index 3 clicks tabRect(2).
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index - 1).center());
}

void WindowFixture::ClickItem(QListWidget* list, int row, Qt::KeyboardModifiers modifiers) {
    // A row scrolled out of sight has its centre outside the viewport, where a click would miss
    // it.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

void WindowFixture::DoubleClickItem(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void WindowFixture::Type(QWidget* widget, const QString& text) {
    // A QLineEdit selects its whole text when focus comes by Tab; with the mouse reason it does
    // not, so typing adds to the text.
    widget->setFocus(Qt::MouseFocusReason);
    TypeText(widget, text);
}

void WindowFixture::PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, key, modifiers);
}

void WindowFixture::Choose(toolkit::MenuEntry& entry) { entry.Action()->trigger(); }

void WindowFixture::CloseFromFrame() { window->Widget()->close(); }

void WindowFixture::ChooseDrive(toolkit::DriveList& list, char letter) {
    QComboBox* combo = list.Widget();
    const int target = combo->findText(QString(QLatin1Char(letter)).toLower() + u':');
    ASSERT_GE(target, 0) << letter;
    // Each key press moves one entry, so drives in between are chosen on the way. The step limit
    // turns a list that does not move into a failed assertion instead of an endless loop.
    for (int step = 0; step < combo->count() && combo->currentIndex() != target; ++step) {
        PressKey(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_EQ(combo->currentIndex(), target) << letter;
}

void WindowFixture::OpenFolder(toolkit::DriveList& drive, toolkit::DirList& dir,
                               const QString& path) {
    // An ASSERT in ChooseDrive returns from that function only; the wrapper stops this one too.
    ASSERT_NO_FATAL_FAILURE(ChooseDrive(drive, path.front().toLatin1()));
    DoubleClickItem(dir.Widget(), 0);
    // mid(3) drops "D:\", leaving the folder names; for a bare root no name is left. The row is
    // looked up anew each time, since every opening changes the list.
    for (const QString& name : path.mid(3).split(u'\\', Qt::SkipEmptyParts)) {
        const int row = RowOf(dir.Widget(), name);
        ASSERT_GE(row, 0) << name.toStdString();
        DoubleClickItem(dir.Widget(), row);
    }
    ASSERT_EQ(dir.Path(), path);
}

int WindowFixture::RowOf(const QListWidget* list, const QString& text) {
    for (int row = list->count() - 1; row >= 0; --row) {
        if (list->item(row)->text() == text) return row;
    }
    return -1;
}

int WindowFixture::FrontPage() const {
    QWidget* client = Controls(*window).form.Client();
    const QPoint middle = Controls(*window).fraTab(0).Widget()->geometry().center();
    // childAt finds the topmost widget at that point, which may be a control inside a page, hence
    // the ancestor check below.
    QWidget* shown = client->childAt(middle);
    for (int i = 0; i < Controls(*window).fraTab.Count(); ++i) {
        QWidget* frame = Controls(*window).fraTab(i).Widget();
        if (shown == frame || frame->isAncestorOf(shown)) return i;
    }
    return -1;
}

}  // namespace tolvaner::ui::testing
