// Failures under a run of the window, offscreen on temporary drives: bad
// files among good ones, sources that become unreadable after they were
// chosen, a destination folder removed while the run is under way, full and
// read-only devices, a read-only destination. Each time the user is told, no
// drawing is lost or left half-written, no temporary file stays behind, the
// run goes on with the next file and the buttons come back.

#include <gtest/gtest.h>
#ifdef __linux__
#include <sys/mount.h>
#endif
#ifdef _WIN32
#include "platform/win32_api_win.h"
// The file system's method of that name, not the Win32 macro.
#undef SetCurrentDirectory
#endif

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dxf_file.h"
#include "engine/entity_filter.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"

namespace tolvaner::ui::testing {
namespace {

namespace fs = std::filesystem;
using Kind = support::ScriptedDialogs::Kind;
using Record = support::ScriptedDialogs::Record;

const std::string kReadError(engine::kReadErrorMessage);
const std::string kWriteError(engine::kWriteErrorMessage);
const std::string kNotDxf(engine::kNotDxfMessage);
const std::string kOverwrite(engine::kOverwriteQuestion);
// What a destination file held before the run, to be kept by a failed write.
const std::string kLastWeek = "the drawing of last week\r\n";

Record Message(const std::string& text) { return {Kind::Message, text, {}, {}}; }
Record Question() { return {Kind::YesNo, kOverwrite, {}, {}}; }

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    return text;
}

// A LINE on 1-0, which LINE and 1-0 drop, then a CIRCLE on 1-0 that stays;
// `padding` comment lines in front make it as long as a test needs.
std::string Drawing(int padding = 0) {
    std::string text;
    for (int i = 0; i < padding; ++i) text += i % 2 == 0 ? "999\r\n" : "padding\r\n";
    return text + Lines({"  0", "SECTION", "  2",    "ENTITIES", "  0",    "LINE", "  8",
                         "1-0", " 62",     "     1", "  0",      "CIRCLE", "  8",  "1-0",
                         " 62", "     3",  "  0",    "ENDSEC",   "  0",    "EOF"});
}
std::string Filtered(int padding = 0) {
    std::string text;
    for (int i = 0; i < padding; ++i) text += i % 2 == 0 ? "999\r\n" : "padding\r\n";
    return text + Lines({"  0", "SECTION", "  2", "ENTITIES", "  0", "CIRCLE", "  8", "1-0", " 62",
                         "     3", "  0", "ENDSEC", "  0", "EOF"});
}

// About 40 KB: fits on kSmallDevice once, not twice.
constexpr int kLargePadding = 5400;
// About 140 KB: more than kSmallDevice holds.
constexpr int kHugePadding = 20000;
constexpr const char* kSmallDevice = "size=64k,mode=0755";

// Every file and folder under a folder, by relative path, with its bytes;
// hidden names (a temporary file) included.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> snapshot;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = fs::relative(it->path(), folder).generic_string();
        if (it->is_symlink() || it->is_directory()) {
            snapshot[relative] = "<not a file>";
            continue;
        }
        // One read for the whole file: a source here is 50 MB.
        std::ifstream in(it->path(), std::ios::binary | std::ios::ate);
        std::string& bytes = snapshot[relative];
        bytes.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return snapshot;
}

// A tmpfs over a drive's folder for the length of a test: a device that
// fills up, or one remounted read-only (root writes whatever the permission
// bits say). Error() says why mounting was refused.
class SmallDevice {
public:
    explicit SmallDevice(fs::path folder) : folder_(std::move(folder)) {
#ifdef __linux__
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kSmallDevice) != 0) {
            error_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        }
#else
        error_ = "a small device is a tmpfs mount, which is Linux's";
#endif
    }
    SmallDevice(const SmallDevice&) = delete;
    SmallDevice& operator=(const SmallDevice&) = delete;
    ~SmallDevice() {
#ifdef __linux__
        if (error_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
#endif
    }

    bool Mounted() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    bool RemountReadOnly() {
#ifdef __linux__
        return ::mount("tmpfs", folder_.c_str(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, kSmallDevice) == 0;
#else
        return false;
#endif
    }

private:
    fs::path folder_;
    std::string error_;
};

// Calls `seen` on every event of the widget it watches: inside a run, which
// holds the thread, these are the moments a test can act.
class EventWatcher : public QObject {
public:
    explicit EventWatcher(std::function<void(QEvent::Type)> seen) : seen_(std::move(seen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen_(event->type());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QEvent::Type)> seen_;
};

// Sources in C:\work\src, results in D:\out (MakeFolders), LINE on 1-0
// chosen.
class FaultInjectionTest : public WindowFixture {
protected:
    // Opens the window and chooses LINE on 1-0 and the naming option.
    void OpenAndChoose(int namingButton) {
        OpenWindow();
        ClickTab(1);
        Click(Controls(Controls(*window).elementLayerPage).Check1(0).Widget());
        QWidget* field = Controls(Controls(*window).elementLayerPage).cmbDelRayer.EditField();
        Type(field, QStringLiteral("1-0"));
        PressKey(field, Qt::Key_Return);
        ClickTab(3);
        Click(Controls(Controls(*window).destinationPage).optDstFileName(namingButton).Widget());
        if (namingButton != 0) {
            ASSERT_NO_FATAL_FAILURE(
                ChooseDrive(Controls(Controls(*window).destinationPage).lstDstDrv, 'D'));
        }
    }

    void SelectAllFiles() {
        ClickTab(2);
        PressKey(Controls(Controls(*window).sourceFilesPage).lstSosFile.Widget(), Qt::Key_A,
                 Qt::ControlModifier);
    }

    void Run() { Click(Controls(*window).cmdAct); }

    // A run over every source file that answers yes to the overwrite
    // question `yesAnswers` times.
    void RunAllFiles(int namingButton, int yesAnswers) {
        ASSERT_NO_FATAL_FAILURE(OpenAndChoose(namingButton));
        SelectAllFiles();
        for (int i = 0; i < yesAnswers; ++i) dialogs.QueueYesNo(platform::kAnswerYes);
        Run();
    }

    std::map<std::string, std::string> Folder(std::string_view programPath) const {
        return Snapshot(Native(programPath));
    }
    // The run is over and the window is back as before it.
    void ExpectWindowBack() const {
        EXPECT_TRUE(Controls(*window).cmdAct.Visible());
        EXPECT_TRUE(Controls(*window).cmdEnd.Visible());
        EXPECT_EQ(QApplication::focusWidget(), Controls(*window).cmdEnd.Widget());
        EXPECT_FALSE(Controls(*window).prgRun.Visible());
    }
};

TEST_F(FaultInjectionTest, BadFilesAreToldInTurnAndTheGoodOnesWritten) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    std::string tooLong;
    for (int i = 0; i < 64001 - 20; ++i) tooLong += i % 2 == 0 ? "999\r\n" : "padding\r\n";
    tooLong += Drawing();
    // A binary DXF: the sentinel, then codes and NUL-ended values; no line reads "ENTITIES".
    std::string binary("AutoCAD Binary DXF\r\n\x1a\x00", 22);
    for (const char* value : {"SECTION", "ENTITIES", "LINE", "1-0", "ENDSEC", "EOF"}) {
        binary += '\0';
        binary += value;
        binary += '\0';
    }
    // NUL bytes, bytes that are no Shift-JIS and a lone CR go out as they came.
    const std::string oddBytes =
        Lines({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", "  8", "1-0", "  0", "TEXT",
               "  8", "\x95\xc7\xff", "  1", std::string_view("\x00\x81\xfd lone\rCR", 11), "  0",
               "ENDSEC", "  0", "EOF"});
    const std::string oddBytesFiltered =
        Lines({"  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT", "  8", "\x95\xc7\xff", "  1",
               std::string_view("\x00\x81\xfd lone\rCR", 11), "  0", "ENDSEC", "  0", "EOF"});
    MakeFile("C:\\work\\src\\a_good.dxf", Drawing());
    MakeFile("C:\\work\\src\\b_too_long.dxf", tooLong);
    MakeFile("C:\\work\\src\\c_binary.dxf", binary);
    MakeFile("C:\\work\\src\\d_empty.dxf", "");
    MakeFile("C:\\work\\src\\e_odd_bytes.dxf", oddBytes);
    MakeFile("C:\\work\\src\\f_one_line.dxf", std::string(std::size_t{50} << 20, 'x'));
    MakeFile("C:\\work\\src\\g_good.dxf", Drawing());
    const auto sources = Folder("C:\\work\\src");
    ASSERT_NO_FATAL_FAILURE(OpenAndChoose(2));
    SelectAllFiles();
    ASSERT_EQ(Controls(Controls(*window).sourceFilesPage).lstSosFile.ListCount(), 7);

    Run();
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{Message(kReadError), Message(kNotDxf),
                                                      Message(kNotDxf), Message(kNotDxf)}));
    EXPECT_EQ(Folder("D:\\out"), (std::map<std::string, std::string>{
                                     {"a_good.dxf", Filtered()},
                                     {"e_odd_bytes.dxf", oddBytesFiltered},
                                     {"g_good.dxf", Filtered()},
                                 }));
    EXPECT_TRUE(Folder("C:\\work\\src") == sources) << "a source file changed";
    ExpectWindowBack();
}

// Chosen in the list, then changed on the disk before 実行 is pressed.
TEST_F(FaultInjectionTest, SourcesThatCannotBeReadAnyMoreAreToldAndSkipped) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf", "d.dxf"}) {
        MakeFile(std::string("C:\\work\\src\\") + name, Drawing());
    }
    ASSERT_NO_FATAL_FAILURE(OpenAndChoose(2));
    SelectAllFiles();
    const fs::path b = Native("C:\\work\\src\\b.dxf");
    const fs::path c = Native("C:\\work\\src\\c.dxf");
    fs::remove(b);
    fs::create_directory(b);  // a folder of that name: no file to read
#ifdef _WIN32
    // Links need a right Windows users lack; a file that another program
    // holds open without sharing cannot be read either.
    const HANDLE held = CreateFileW(c.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
    fs::remove(c);
    fs::create_symlink(c.filename(), c);  // a link to itself
#endif

    Run();
#ifdef _WIN32
    CloseHandle(held);
#endif
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{Message(kReadError), Message(kReadError)}));
    EXPECT_EQ(Folder("D:\\out"),
              (std::map<std::string, std::string>{{"a.dxf", Filtered()}, {"d.dxf", Filtered()}}));
    ExpectWindowBack();
}

// The progress bar is painted as each file begins: when it shows the second
// of three files, the destination folder goes.
TEST_F(FaultInjectionTest, DestinationFolderRemovedDuringTheRunFailsEachFileAfter) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"}) {
        MakeFile(std::string("C:\\work\\src\\") + name, Drawing());
    }
    const auto sources = Folder("C:\\work\\src");
    ASSERT_NO_FATAL_FAILURE(OpenAndChoose(2));
    SelectAllFiles();
    bool removed = false;
    bool firstWritten = false;
    EventWatcher watcher([&](QEvent::Type type) {
        if (type != QEvent::Paint || removed) return;
        if (!Controls(*window).prgRun.Text().startsWith(QStringLiteral("2 / 3"))) return;
        firstWritten = fs::exists(Native("D:\\out\\a.dxf"));
        fs::remove_all(Native("D:\\out"));
        removed = true;
    });
    Controls(*window).prgRun.Widget()->installEventFilter(&watcher);

    Run();
    Controls(*window).prgRun.Widget()->removeEventFilter(&watcher);
    ASSERT_TRUE(removed) << "the bar never showed the second file";
    EXPECT_TRUE(firstWritten);
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{Message(kWriteError), Message(kWriteError)}));
    EXPECT_FALSE(fs::exists(Native("D:\\out"))) << "the run made the removed folder again";
    EXPECT_TRUE(Folder("C:\\work\\src") == sources) << "a source file changed";
    ExpectWindowBack();
}

TEST_F(FaultInjectionTest, FullDestinationDeviceKeepsTheOldFileAndFreesItsSpace) {
    SmallDevice device(drives.root('D'));
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; a full device needs a tmpfs";
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a_huge.dxf", Drawing(kHugePadding));
    MakeFile("C:\\work\\src\\b_small.dxf", Drawing());
    MakeFile("D:\\out\\a_huge.dxf", kLastWeek);
    ASSERT_NO_FATAL_FAILURE(RunAllFiles(2, 1));
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{Question(), Message(kWriteError)}));
    // The small file fits only because the huge one's temporary file is gone.
    EXPECT_EQ(Folder("D:\\out"), (std::map<std::string, std::string>{{"a_huge.dxf", kLastWeek},
                                                                     {"b_small.dxf", Filtered()}}));
    ExpectWindowBack();
}

TEST_F(FaultInjectionTest, FullDeviceUnderTheSourcesKeepsThemInModeOne) {
    SmallDevice device(drives.root('C'));
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; a full device needs a tmpfs";
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a_large.dxf", Drawing(kLargePadding));
    MakeFile("C:\\work\\src\\b_small.dxf", Drawing());
    ASSERT_NO_FATAL_FAILURE(RunAllFiles(0, 2));
    EXPECT_EQ(dialogs.Records(),
              (std::vector<Record>{Question(), Message(kWriteError), Question()}));
    EXPECT_EQ(Folder("C:\\work\\src"),
              (std::map<std::string, std::string>{{"a_large.dxf", Drawing(kLargePadding)},
                                                  {"b_small.dxf", Filtered()}}));
    ExpectWindowBack();
}

TEST_F(FaultInjectionTest, ReadOnlyDestinationDeviceFailsEveryFile) {
    SmallDevice device(drives.root('D'));
    if (!device.Mounted()) GTEST_SKIP() << device.Error() << "; a read-only device needs a tmpfs";
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a.dxf", Drawing());
    MakeFile("C:\\work\\src\\b.dxf", Drawing());
    MakeFile("D:\\out\\a.dxf", kLastWeek);
    if (!device.RemountReadOnly())
        GTEST_SKIP() << "read-only remount refused: " << std::strerror(errno);
    ASSERT_NO_FATAL_FAILURE(RunAllFiles(2, 1));
    EXPECT_EQ(dialogs.Records(),
              (std::vector<Record>{Question(), Message(kWriteError), Message(kWriteError)}));
    EXPECT_EQ(Folder("D:\\out"), (std::map<std::string, std::string>{{"a.dxf", kLastWeek}}));
    ExpectWindowBack();
}

// Write bits cleared: the program's own read-only check, which holds for
// root as well.
TEST_F(FaultInjectionTest, ReadOnlyDestinationFileIsKeptAndTheNextWritten) {
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    MakeFile("C:\\work\\src\\a.dxf", Drawing());
    MakeFile("C:\\work\\src\\b.dxf", Drawing());
    MakeFile("D:\\out\\a.dxf", kLastWeek);
    fs::permissions(Native("D:\\out\\a.dxf"), fs::perms::owner_read | fs::perms::group_read);
    ASSERT_NO_FATAL_FAILURE(RunAllFiles(2, 1));
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{Question(), Message(kWriteError)}));
    EXPECT_EQ(Folder("D:\\out"),
              (std::map<std::string, std::string>{{"a.dxf", kLastWeek}, {"b.dxf", Filtered()}}));
    // Still read-only: Windows keeps only that attribute of the bits.
    EXPECT_EQ(fs::status(Native("D:\\out\\a.dxf")).permissions() & fs::perms::owner_write,
              fs::perms::none);
    ExpectWindowBack();
}

}  // namespace
}  // namespace tolvaner::ui::testing
