// tolvaner-render-pages OUTDIR: pictures of the window's three pages,
// page1.png to page3.png, made offscreen on a small sample drive with
// Japanese folder and file names. The same fonts give the same pictures, so
// they can be made again identically.

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "ui/frmdxf.h"
#include "ui/japanese_font.h"
#include "ui/toolkit/text.h"

namespace {

namespace fsys = std::filesystem;

// Nothing is asked while the pictures are made; a notice is only printed.
class SilentDialogs : public tolvaner::platform::Dialogs {
public:
    void ShowMessage(std::string_view text) override {
        // A string_view need not end in a zero byte, so the precision bounds what is printed;
        // printf takes that precision as an int, hence the cast.
        std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
    }
    // Every question gets No and every text prompt an empty string, so no call waits for a user
    // who is not there.
    int AskYesNo(std::string_view) override { return tolvaner::platform::kAnswerNo; }
    std::string AskText(std::string_view, std::string_view, std::string_view) override {
        return {};
    }
};

// The char8_t string makes the path read the bytes as UTF-8; from plain char it would take them in
// the platform's narrow encoding, which on Windows need not be UTF-8.
fsys::path Native(const fsys::path& base, std::string_view utf8) {
    return base / fsys::path(std::u8string(utf8.begin(), utf8.end()));
}

// Folders come before files because ofstream creates no missing folder. The first failure ends the
// work with false and leaves what was already made.
bool MakeSampleTree(const fsys::path& c, const fsys::path& d) {
    // Only the deepest folders are listed: create_directories makes the parents too, so 図面/平面図/旧版
    // also yields 図面 and 図面/平面図.
    const char* folders[] = {"図面/平面図/旧版", "図面/平面図/提出用", "図面/立面図", "図面/設備",
                             "作業"};
    const char* files[] = {"図面/平面図/1階平面図.dxf", "図面/平面図/2階平面図.dxf",
                           "図面/平面図/屋根伏図.dxf", "図面/平面図/配置図.DXF",
                           "図面/平面図/打合せメモ.txt"};
    std::error_code error;
    for (const char* folder : folders) {
        fsys::create_directories(Native(c, folder), error);
        if (error) return false;
    }
    fsys::create_directories(Native(d, "納品/2024年"), error);
    if (error) return false;
    for (const char* file : files) {
        // Binary mode keeps the written \r\n as it is; text mode on Windows would turn it into
        // \r\r\n.
        std::ofstream out(Native(c, file), std::ios::binary);
        out << "  0\r\nEOF\r\n";
        if (!out) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tolvaner-render-pages OUTDIR\n");
        return 2;
    }
    // Offscreen at 1:1, whatever the session has, so that every machine with
    // the same fonts draws the same pixels.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads these variables while QApplication is constructed, so they must be cleared before
    // it.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_FONT_DPI");
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    bool japanese = false;
    // One installed family of the list is enough. The font database needs the application object,
    // so this cannot move above it.
    for (const QString& family : tolvaner::ui::PGothicFamilies()) {
        japanese = japanese || QFontDatabase::hasFamily(family);
    }
    if (!japanese) {
        std::fprintf(stderr, "No Japanese gothic font is installed (fonts-ipafont-gothic)\n");
        return 1;
    }

    const QString outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // Deletes the sample tree on every return from main. Declared before the window and the file
    // system, it is destroyed after them.
    QTemporaryDir temp;
    const fsys::path base = fsys::path(temp.path().toStdString());
    const fsys::path c = base / "c";
    const fsys::path d = base / "d";
    // isValid is tested first: without a temporary folder its path is empty, and the tree would
    // land in the current directory.
    if (!temp.isValid() || !MakeSampleTree(c, d)) {
        std::fprintf(stderr, "cannot make the sample drive\n");
        return 1;
    }

    tolvaner::platform::DriveTable drives;
    drives.Add('C', c).Add('D', d);
    tolvaner::platform::FileSystem fs(drives);
    if (!fs.SetCurrentDrive('C') || !fs.SetCurrentDirectory("C:\\図面\\平面図")) {
        std::fprintf(stderr, "cannot open the sample folder\n");
        return 1;
    }
    SilentDialogs dialogs;
    tolvaner::ui::frmdxf window(fs, dialogs, "C:\\tolvaner.ini", [] {});
    window.Show();

    for (int page = 1; page <= 3; ++page) {
        window.tabDxf.SelectItem(page);
        // A focused control could put a caret or a focus frame into the picture.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        // Delivers the events that the page change left pending, so that the grab shows their
        // effect.
        QApplication::processEvents();
        const QString file = outDir + QStringLiteral("/page%1.png").arg(page);
        if (!window.form.Widget()->grab().save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
        std::printf("%s\n", file.toLocal8Bit().constData());
    }
    return 0;
}
