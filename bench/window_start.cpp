// The window's start, measured from outside as the run time of this program:
//
//   tolvaner-bench-window-start frmdxf SETTINGS   the program's window, its
//       settings read from SETTINGS, as app/main.cpp makes it
//   tolvaner-bench-window-start bare              an empty QWidget of the same size
//   tolvaner-bench-window-start label             the same with one label in the
//       window's Japanese font, which pays for the font system's first use
//   tolvaner-bench-window-start write-settings SETTINGS SOURCE DEST
//       writes a settings file as the window leaves it after a run of mode 3
//       from the folder SOURCE into DEST (native paths)
//
// All are started the same way and the program ends when the window's first
// paint event has been handled, so the time covers loading the libraries,
// making the window, reading the settings and drawing it once. Each prints
// where its time in main went, as one JSON line, with the moment its first
// paint was handled on the steady clock (CLOCK_MONOTONIC, "painted_at_ns"),
// so that the caller can take start to first paint without the exit that
// follows. Dialogs do not block here: any dialog is counted and makes the
// exit status 3.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/counting_dialogs.h"
#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "settings/settings_writer.h"
#include "ui/frmdxf.h"
#include "ui/japanese_font.h"
#include "ui/toolkit/application_style.h"
#include "ui/toolkit/twips.h"

namespace {

constexpr int kExitDialogShown = 3;

using tolvaner::bench::CountingDialogs;

// Quits the event loop once the watched widget has been painted.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QCoreApplication::quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// The steady clock's reading (CLOCK_MONOTONIC on Linux), in nanoseconds.
long long SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int WriteSettings(const char* settingsPath, const char* source, const char* destination) {
    namespace fsys = std::filesystem;
    tolvaner::platform::FileSystem fs(tolvaner::platform::DriveTable::System());
    const auto settings = fs.FromNativePath(fsys::absolute(settingsPath));
    const auto sourceFolder = fs.FromNativePath(fsys::absolute(source));
    const auto destinationFolder = fs.FromNativePath(fsys::absolute(destination));
    if (!settings || !sourceFolder || !destinationFolder) {
        std::fprintf(stderr, "write-settings: a path lies on no drive\n");
        return 1;
    }
    tolvaner::settings::SettingsRecord record;
    // LINE, CIRCLE, ARC, TEXT and POLYLINE on the layers of group 1.
    for (int box : {0, 2, 3, 5, 6}) record.IniCheck[static_cast<std::size_t>(box)] = 1;
    const char* layers[] = {"1-0", "1-1", "1-2", "1-3", "1-4", "1-5", "1-A", "1-F"};
    record.IniLayer[0] = "8";
    for (std::size_t i = 0; i < 8; ++i) record.IniLayer[i + 1] = layers[i];
    record.IniSosDrive = sourceFolder->substr(0, 2);
    record.IniSosPath = *sourceFolder;
    record.IniPattern = "1";  // *.dxf
    record.IniDstDrive = destinationFolder->substr(0, 2);
    record.IniDstPath = *destinationFolder;
    record.IniSaveMode = 3;
    if (!tolvaner::settings::WriteSettingsFile(fs, *settings, record).ok()) {
        std::fprintf(stderr, "write-settings: cannot write %s\n", settingsPath);
        return 1;
    }
    return 0;
}

// Milliseconds since the last call (the first: since the clock was made).
class Lap {
public:
    double Next() {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

int ShowProgramWindow(int argc, char* argv[], const char* settingsPath) {
    Lap lap;
    QApplication application(argc, argv);
    const double applicationMs = lap.Next();
    tolvaner::ui::toolkit::SetApplicationStyle(QApplication::style());  // as app/main.cpp
    tolvaner::platform::FileSystem fs(tolvaner::platform::DriveTable::System());
    CountingDialogs dialogs;
    const std::string settingsFile =
        fs.FromNativePath(std::filesystem::absolute(settingsPath)).value_or(settingsPath);
    tolvaner::ui::frmdxf window(fs, dialogs, settingsFile, [] { QCoreApplication::exit(0); });
    const double constructMs = lap.Next();
    FirstPaint firstPaint;
    window.Widget()->installEventFilter(&firstPaint);
    window.Load();  // what Show would run first, timed on its own
    const double loadMs = lap.Next();
    window.Show();
    const double showMs = lap.Next();
    const int status = QApplication::exec();
    const long long paintedAt = SteadyNowNs();  // the event loop returns once it was painted
    const double paintMs = lap.Next();
    std::printf(
        "{\"qapplication_ms\": %.2f, \"construct_ms\": %.2f, \"load_settings_ms\": %.2f, "
        "\"show_ms\": %.2f, \"first_paint_ms\": %.2f, \"painted_at_ns\": %lld}\n",
        applicationMs, constructMs, loadMs, showMs, paintMs, paintedAt);
    return dialogs.Shown() > 0 ? kExitDialogShown : status;
}

int ShowBareWindow(int argc, char* argv[], bool withLabel) {
    Lap lap;
    QApplication application(argc, argv);
    const double applicationMs = lap.Next();
    QWidget window;
    // The client area of frmdxf (5580 x 6180 twips).
    window.resize(tolvaner::ui::toolkit::TwipsToPixels(5580),
                  tolvaner::ui::toolkit::TwipsToPixels(6180));
    if (withLabel) {
        window.setFont(tolvaner::ui::JapaneseFont(9));
        auto* label = new QLabel(QStringLiteral("削除要素とレイヤー"), &window);
        label->move(14, 14);
    }
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    const double showMs = lap.Next();
    const int status = QApplication::exec();
    const long long paintedAt = SteadyNowNs();  // the event loop returns once it was painted
    const double paintMs = lap.Next();
    std::printf(
        "{\"qapplication_ms\": %.2f, \"show_ms\": %.2f, \"first_paint_ms\": %.2f, "
        "\"painted_at_ns\": %lld}\n",
        applicationMs, showMs, paintMs, paintedAt);
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "frmdxf" && argc == 3) return ShowProgramWindow(argc, argv, argv[2]);
    if (mode == "bare" && argc == 2) return ShowBareWindow(argc, argv, false);
    if (mode == "label" && argc == 2) return ShowBareWindow(argc, argv, true);
    if (mode == "write-settings" && argc == 5) return WriteSettings(argv[2], argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: tolvaner-bench-window-start frmdxf SETTINGS | bare | label |\n"
                 "       write-settings SETTINGS SOURCE DEST\n");
    return 2;
}
