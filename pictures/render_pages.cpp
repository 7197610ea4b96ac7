// tolvaner-render-pages OUTDIR: the pictures of the user's guide, made
// offscreen on a small sample drive with Japanese folder and file names:
//
//   page1.png to page3.png    the three pages at the first start
//   dialog-first-start.png    the notice of the first start
//   menu-file.png             the File menu open
//   walk1-layers.png ...      one run, step by step: the layer digits chosen,
//   walk5-running.png         the choices of each page, the run at the
//                             overwrite question
//   dialog-overwrite.png      the overwrite question
//   dialog-file-name.png      the name question of "名前を指定して保存"
//   dialog-drawing-layers.png 図面のレイヤー on the three chosen drawings
//   dialog-preview.png        実行前の確認 of the run, its first row open
//
// The window is driven through its controls as a user drives it, and the
// dialogs are the program's own. The same fonts give the same pictures, so
// they can be made again identically.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "pictures/picture_dialogs.h"
#include "pictures/picture_peer.h"
#include "platform/dialogs.h"
#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "ui/frmdxf.h"
#include "ui/japanese_font.h"
#include "ui/toolkit/application_style.h"

namespace {

namespace fsys = std::filesystem;
using tolvaner::ui::frmdxf;
using tolvaner::ui::PicturePeer;
using tolvaner::ui::tools::DialogKind;
using tolvaner::ui::tools::DialogStep;
using tolvaner::ui::tools::PictureDialogs;

fsys::path Native(const fsys::path& base, std::string_view utf8) {
    return base / fsys::path(std::u8string(utf8.begin(), utf8.end()));
}

// A small drawing as the CAD programs write it: a LINE on 1-0, a TEXT on 0
// and a CIRCLE on 1-2, CP932 and CR LF.
constexpr std::string_view kSampleDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLINE\r\n  8\r\n1-0\r\n 62\r\n     1\r\n"
    "  0\r\nTEXT\r\n  8\r\n0\r\n 62\r\n     2\r\n"
    "  0\r\nCIRCLE\r\n  8\r\n1-2\r\n 62\r\n     3\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

bool MakeSampleTree(const fsys::path& c, const fsys::path& d) {
    const char* folders[] = {"図面/平面図/旧版", "図面/平面図/提出用", "図面/立面図", "図面/設備",
                             "作業"};
    const char* drawings[] = {"図面/平面図/1階平面図.dxf", "図面/平面図/2階平面図.dxf",
                              "図面/平面図/屋根伏図.dxf", "図面/平面図/配置図.DXF"};
    std::error_code error;
    for (const char* folder : folders) {
        fsys::create_directories(Native(c, folder), error);
        if (error) return false;
    }
    fsys::create_directories(Native(d, "納品/2024年"), error);
    if (error) return false;
    const auto write = [](const fsys::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        return static_cast<bool>(out);
    };
    for (const char* drawing : drawings) {
        if (!write(Native(c, drawing), kSampleDrawing)) return false;
    }
    // Not a drawing: "*.*" lists it, "*.dxf" does not.
    if (!write(Native(c, "図面/平面図/打合せメモ.txt"), "2F\r\n")) return false;
    // A result of an earlier run, so that the run asks before replacing it.
    return write(Native(d, "納品/2024年/2階平面図.dxf"), kSampleDrawing);
}

void Press(tolvaner::ui::toolkit::CommandButton& button) { button.Widget()->click(); }

// The first start: the notice, then each page as the window opens.
bool PictureFirstStart(frmdxf& window, PictureDialogs& dialogs) {
    window.Show();
    for (int page = 1; page <= 3; ++page) {
        PicturePeer::tabDxf(window).SelectItem(page);
        if (!dialogs.PictureWindow(QStringLiteral("page%1.png").arg(page))) return false;
    }
    return true;
}

// The File menu open: its separator, then "終了(&X)".
bool PictureFileMenu(frmdxf& window, PictureDialogs& dialogs) {
    QMenu* menu = PicturePeer::mnuFile(window, 0).Widget();
    QMenuBar* bar = window.Widget()->menuBar();
    menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
    QApplication::processEvents();
    const bool written = dialogs.PictureOf(menu, QStringLiteral("menu-file.png"));
    menu->close();
    return written;
}

// A dialog of the File menu once it is up, then closed with 閉じる.
bool PictureDialog(QDialog* dialog, QPushButton* close, PictureDialogs& dialogs,
                   const QString& name) {
    if (dialog == nullptr) {
        std::fprintf(stderr, "%s: the dialog did not open\n", name.toLocal8Bit().constData());
        return false;
    }
    QApplication::processEvents();
    const bool written = dialogs.PictureOf(dialog, name);
    close->click();
    return written;
}

// 図面のレイヤー on the chosen drawings, the layer 1-2 checked.
bool PictureDrawingLayers(frmdxf& window, PictureDialogs& dialogs) {
    PicturePeer::mnuDrawingLayers(window).Action()->trigger();
    tolvaner::ui::DrawingLayersDialog* layers = window.OpenDrawingLayers();
    if (layers != nullptr && layers->lstLayers->topLevelItemCount() > 2) {
        layers->lstLayers->topLevelItem(2)->setCheckState(0, Qt::Checked);
    }
    return PictureDialog(layers, layers != nullptr ? layers->cmdClose : nullptr, dialogs,
                         QStringLiteral("dialog-drawing-layers.png"));
}

// 実行前の確認 of the run about to start, the first drawing's layers open.
bool PicturePreview(frmdxf& window, PictureDialogs& dialogs) {
    PicturePeer::mnuPreview(window).Action()->trigger();
    tolvaner::ui::PreviewDialog* preview = window.OpenPreview();
    if (preview != nullptr && preview->lstPreview->topLevelItemCount() > 0) {
        preview->lstPreview->expandItem(preview->lstPreview->topLevelItem(0));
    }
    return PictureDialog(preview, preview != nullptr ? preview->cmdClose : nullptr, dialogs,
                         QStringLiteral("dialog-preview.png"));
}

// One run of "同名で別ﾌｫﾙﾀﾞｰに保存": LINE and TEXT on the layers 0, 1-0, 1-1
// and 1-2 removed from three drawings, the results into D:\納品\2024年.
bool PictureRun(frmdxf& window, PictureDialogs& dialogs) {
    auto& page1 = PicturePeer::elementLayerPage(window);
    PicturePeer::tabDxf(window).SelectItem(1);
    page1.SetBoxValue(0, 1);  // LINE
    page1.SetBoxValue(5, 1);  // TEXT
    PicturePeer::cmbDelRayer(page1).SetText(QStringLiteral("0"));
    Press(PicturePeer::cmdAdd(page1));
    PicturePeer::lstDxfRayer2(page1).SetListIndex(1);  // group 1
    for (int layer = 0; layer <= 2; ++layer) {
        PicturePeer::lstDxfRayer1(page1).SetSelected(layer, true);
    }
    if (!dialogs.PictureWindow(QStringLiteral("walk1-layers.png"))) return false;
    Press(PicturePeer::cmdAdd(page1));
    if (!dialogs.PictureWindow(QStringLiteral("walk2-elements.png"))) return false;

    auto& page2 = PicturePeer::sourceFilesPage(window);
    PicturePeer::tabDxf(window).SelectItem(2);
    page2.ChoosePattern(1);  // "*.dxf"
    for (int file = 0; file <= 2; ++file) PicturePeer::lstSosFile(page2).SetSelected(file, true);
    if (!dialogs.PictureWindow(QStringLiteral("walk3-files.png"))) return false;
    if (!PictureDrawingLayers(window, dialogs)) return false;

    auto& page3 = PicturePeer::destinationPage(window);
    PicturePeer::tabDxf(window).SelectItem(3);
    PicturePeer::optDstFileName(page3, 2).SetValue(-1);  // 同名で別ﾌｫﾙﾀﾞｰに保存
    if (!PicturePeer::lstDstDrv(page3).SetDrive(QStringLiteral("d:")) ||
        !PicturePeer::lstDstDir(page3).SetPath(QStringLiteral("D:\\納品\\2024年"))) {
        std::fprintf(stderr, "cannot open the sample destination\n");
        return false;
    }
    if (!dialogs.PictureWindow(QStringLiteral("walk4-destination.png"))) return false;
    if (!PicturePreview(window, dialogs)) return false;

    // The second file's result is there already.
    DialogStep overwrite;
    overwrite.kind = DialogKind::YesNo;
    overwrite.windowPicture = QStringLiteral("walk5-running.png");
    overwrite.dialogPicture = QStringLiteral("dialog-overwrite.png");
    overwrite.yesNo = tolvaner::platform::kAnswerYes;
    dialogs.Expect(overwrite);
    Press(PicturePeer::cmdAct(window));
    return true;
}

// "名前を指定して保存" asks for each file's path; the question is cancelled,
// which skips the file.
bool PictureNameQuestion(frmdxf& window, PictureDialogs& dialogs) {
    PicturePeer::optDstFileName(PicturePeer::destinationPage(window), 3).SetValue(-1);
    auto& page2 = PicturePeer::sourceFilesPage(window);
    PicturePeer::tabDxf(window).SelectItem(2);  // a covered page's buttons take no press
    Press(PicturePeer::cmdNofile(page2));
    PicturePeer::lstSosFile(page2).SetSelected(0, true);
    DialogStep name;
    name.kind = DialogKind::Text;
    name.dialogPicture = QStringLiteral("dialog-file-name.png");
    name.accept = false;
    dialogs.Expect(name);
    Press(PicturePeer::cmdAct(window));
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
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_FONT_DPI");
    QApplication application(argc, argv);
    tolvaner::ui::toolkit::SetApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    bool japanese = false;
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
    QTemporaryDir temp;
    const fsys::path base = fsys::path(temp.path().toStdString());
    const fsys::path c = base / "c";
    const fsys::path d = base / "d";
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

    PictureDialogs dialogs(outDir);
    DialogStep firstStart;
    firstStart.kind = DialogKind::Message;
    firstStart.dialogPicture = QStringLiteral("dialog-first-start.png");
    dialogs.Expect(firstStart);
    // There is no settings file on the sample drive, and nothing is saved.
    frmdxf window(fs, dialogs, "C:\\tolvaner.ini", [] {});
    dialogs.SetWindow(window.Widget());

    const bool done = PictureFirstStart(window, dialogs) && PictureFileMenu(window, dialogs) &&
                      PictureRun(window, dialogs) && PictureNameQuestion(window, dialogs);
    for (const QString& file : dialogs.Written()) {
        std::printf("%s\n", file.toLocal8Bit().constData());
    }
    return done && !dialogs.Failed() ? 0 : 1;
}
