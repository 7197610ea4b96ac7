// tolvaner-bench-file-list FOLDER ROUNDS: opening FOLDER (a native path) in
// the window's file list, against listing it with QDir, both with the
// pattern "*.dxf" and sorted by name without regard to case. The two are
// timed in turn, ROUNDS times each, and the medians printed as one JSON line.
//
// The file list is shown, at the size and place of lstSosFile, and its time
// runs until the events it caused (layout, the first paint) have been
// handled; between rounds it is pointed at an empty folder, outside the time,
// so that every round fills it afresh. Start it from an empty folder: the
// list first shows the current one.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_table.h"
#include "platform/file_system.h"
#include "ui/toolkit/file_list.h"
#include "ui/toolkit/text.h"

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    namespace fsys = std::filesystem;
    int rounds = 0;
    if (argc != 3 ||
        std::from_chars(argv[2], argv[2] + std::string_view(argv[2]).size(), rounds).ec !=
            std::errc() ||
        rounds < 1) {
        std::fprintf(stderr, "usage: tolvaner-bench-file-list FOLDER ROUNDS\n");
        return 2;
    }
    QApplication application(argc, argv);
    tolvaner::platform::FileSystem fs(tolvaner::platform::DriveTable::System());
    const fsys::path native = fsys::absolute(argv[1]);
    const auto folder = fs.FromNativePath(native);
    const auto empty = fs.FromNativePath(fsys::current_path());
    if (!folder || !empty) {
        std::fprintf(stderr, "tolvaner-bench-file-list: the folder lies on no drive\n");
        return 1;
    }
    const QString folderPath = tolvaner::ui::toolkit::ToQString(*folder);
    const QString emptyPath = tolvaner::ui::toolkit::ToQString(*empty);
    const QString qdirPath = QString::fromStdU16String(native.u16string());

    QWidget page;
    page.resize(400, 300);
    tolvaner::ui::toolkit::FileList list(&page, QStringLiteral("lstSosFile"),
                                         {2415, 840, 2325, 2970}, fs);
    page.show();
    QCoreApplication::processEvents();

    std::vector<double> listMs;
    std::vector<double> qdirMs;
    int listCount = 0;
    qsizetype qdirCount = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!list.SetPath(emptyPath)) return 1;
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        if (!list.SetPath(folderPath)) {
            std::fprintf(stderr, "tolvaner-bench-file-list: the file list cannot open it\n");
            return 1;
        }
        QCoreApplication::processEvents();
        listMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        listCount = list.ListCount();

        timer.restart();
        const QStringList names = QDir(qdirPath).entryList(
            QStringList{QStringLiteral("*.dxf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        qdirMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        qdirCount = names.size();
    }
    std::printf(
        "{\"file_list_ms\": %.3f, \"qdir_ms\": %.3f, \"file_list_count\": %d, "
        "\"qdir_count\": %lld}\n",
        Median(listMs), Median(qdirMs), listCount, static_cast<long long>(qdirCount));
    return 0;
}
