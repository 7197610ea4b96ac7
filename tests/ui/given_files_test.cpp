// Drawings given to the real window from outside: dropped on it (a real
// drag-enter and drop of file URLs, as a file manager sends them), or named
// on the command line, which takes the same way (OpenGivenPaths, as
// app/main.cpp calls it).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/given_files.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

using toolkit::ToQString;

constexpr int kAllFiles = 0;  // "*.*"
constexpr int kDxfFiles = 1;  // "*.dxf"

// C:\work\src a.dxf b.dxf C.DXF d.dxf notes.txt sub\; D:\other x.dxf;
// the window opens on C:\ with page 1 in front.
class GivenFilesTest : public WindowFixture {
protected:
    void SetUp() override {
        for (const char* file : {"C:\\work\\src\\a.dxf", "C:\\work\\src\\b.dxf",
                                 "C:\\work\\src\\C.DXF", "C:\\work\\src\\d.dxf",
                                 "C:\\work\\src\\notes.txt", "D:\\other\\x.dxf", "C:\\top.dxf"}) {
            MakeFile(file, "0\r\nEOF\r\n");
        }
        MakeFolder("C:\\work\\src\\sub");
        ASSERT_TRUE(fs.SetCurrentDirectory("C:\\"));
        OpenWindow();
        ASSERT_EQ(FrontPage(), 0);
    }

    QString Url(std::string_view programPath) const {
        return QString::fromStdString(Native(programPath).string());
    }
    // Drags the paths over the window and drops them; false when the window
    // refused them as they came in.
    bool Drop(const std::vector<QString>& localPaths, const std::vector<QUrl>& others = {},
              QWidget* onto = nullptr) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : localPaths) urls.append(QUrl::fromLocalFile(path));
        for (const QUrl& url : others) urls.append(url);
        data.setUrls(urls);
        // File managers on Linux offer the paths as plain text too.
        data.setText(QStringList(localPaths.begin(), localPaths.end()).join(QLatin1Char('\n')));
        QWidget* target = onto != nullptr ? onto : window->Widget();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    // The chosen files of page 2, in list order.
    std::vector<std::string> Chosen() const {
        return Controls(*window).sourceFilesPage.ChosenFiles();
    }
    QString SourceFolder() const {
        return Controls(Controls(*window).sourceFilesPage).lstSosDir.Path();
    }
};

struct DropCase {
    const char* name;
    std::vector<std::string> dropped;  // program paths
    const char* folder;                // page 2's folder afterwards
    std::vector<std::string> chosen;
    int pattern;
    std::vector<std::string> notTaken;  // in the message; none: no message
};
void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class DropTest : public GivenFilesTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, OpensTheFolderOfTheFirstOnPageTwoAndChoosesExactlyTheGivenFiles) {
    const DropCase& c = GetParam();
    ClickTab(2);
    ClickItem(Controls(Controls(*window).sourceFilesPage).lstSosFilePatern.Widget(), kDxfFiles);
    ClickTab(1);
    std::vector<QString> paths;
    for (const std::string& path : c.dropped) paths.push_back(Url(path));

    ASSERT_TRUE(Drop(paths));
    EXPECT_EQ(FrontPage(), 1);
    EXPECT_EQ(Controls(*window).tabDxf.SelectedItem().Index, 2);
    EXPECT_EQ(SourceFolder(), QString::fromUtf8(c.folder));
    EXPECT_TRUE(Controls(*window).sourceFilesPage.Drive().compare(
                    QString::fromUtf8(c.folder).left(2), Qt::CaseInsensitive) == 0);
    EXPECT_EQ(Chosen(), c.chosen);
    EXPECT_EQ(Controls(*window).sourceFilesPage.PatternIndex(), c.pattern);
    if (c.notTaken.empty()) {
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    } else {
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{toolkit::ToUtf8(NotTakenText(c.notTaken))});
    }
}

INSTANTIATE_TEST_SUITE_P(
    GivenFilesTest, DropTest,
    ::testing::Values(
        DropCase{"ThreeFiles",
                 {"C:\\work\\src\\C.DXF", "C:\\work\\src\\a.dxf", "C:\\work\\src\\d.dxf"},
                 "C:\\work\\src",
                 {"a.dxf", "C.DXF", "d.dxf"},
                 kDxfFiles,
                 {}},
        DropCase{"FilesFromTwoFolders",
                 {"C:\\work\\src\\b.dxf", "D:\\other\\x.dxf", "C:\\work\\src\\a.dxf"},
                 "C:\\work\\src",
                 {"a.dxf", "b.dxf"},
                 kDxfFiles,
                 {"D:\\other\\x.dxf"}},
        DropCase{
            "AFileOnTheOtherDrive", {"D:\\other\\x.dxf"}, "D:\\other", {"x.dxf"}, kDxfFiles, {}},
        DropCase{"AFileThePatternHides",
                 {"C:\\work\\src\\notes.txt", "C:\\work\\src\\b.dxf"},
                 "C:\\work\\src",
                 {"b.dxf", "notes.txt"},
                 kAllFiles,
                 {}},
        DropCase{"AFolder", {"C:\\work\\src"}, "C:\\work\\src", {}, kDxfFiles, {}},
        DropCase{"AFolderAndFiles",
                 {"C:\\work\\src\\sub", "C:\\work\\src\\a.dxf"},
                 "C:\\work\\src\\sub",
                 {},
                 kDxfFiles,
                 {"C:\\work\\src\\a.dxf"}},
        DropCase{"AFileAndAFolderBesideIt",
                 {"C:\\work\\src\\a.dxf", "C:\\work\\src\\sub"},
                 "C:\\work\\src",
                 {"a.dxf"},
                 kDxfFiles,
                 {"C:\\work\\src\\sub"}}),
    [](const ::testing::TestParamInfo<DropCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

// The run after a drop of three files takes exactly those three.
TEST_F(GivenFilesTest, ARunAfterADropOfThreeFilesWritesThoseThree) {
    const std::string drawing =
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n1-0\r\n  0\r\nENDSEC\r\n"
        "  0\r\nEOF\r\n";
    for (const char* name : {"a.dxf", "b.dxf", "C.DXF", "d.dxf"}) {
        MakeFile(std::string("C:\\work\\src\\") + name, drawing);
    }
    ClickTab(1);
    Click(Controls(Controls(*window).elementLayerPage).Check1(0).Widget());  // LINE
    QWidget* field = Controls(Controls(*window).elementLayerPage).cmbDelRayer.EditField();
    Type(field, QStringLiteral("1-0"));
    PressKey(field, Qt::Key_Return);
    ClickTab(3);
    Click(Controls(Controls(*window).destinationPage)
              .optDstFileName(1)
              .Widget());  // "$" + name, into the root of C:

    ASSERT_TRUE(Drop(
        {Url("C:\\work\\src\\a.dxf"), Url("C:\\work\\src\\b.dxf"), Url("C:\\work\\src\\d.dxf")}));
    Click(Controls(*window).cmdAct);
    EXPECT_EQ(dialogs.Records(), std::vector<support::ScriptedDialogs::Record>{});
    for (const char* name : {"$a.dxf", "$b.dxf", "$d.dxf"}) {
        EXPECT_TRUE(std::filesystem::exists(Native(std::string("C:\\") + name))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Native("C:\\$C.DXF")));
}

// A drop on a text field is a drop on the window: no path is typed into it.
TEST_F(GivenFilesTest, ADropOnAFieldIsADropOnTheWindow) {
    QWidget* fields[] = {Controls(Controls(*window).elementLayerPage).cmbDelRayer.EditField(),
                         Controls(Controls(*window).destinationPage).txtDstDir.Widget(),
                         Controls(Controls(*window).destinationPage).txtNewDir.Widget()};
    for (QWidget* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_TRUE(Drop({Url("C:\\work\\src\\a.dxf")}, {}, field));
        EXPECT_EQ(Chosen(), std::vector<std::string>{"a.dxf"});
    }
    EXPECT_TRUE(Controls(Controls(*window).elementLayerPage).cmbDelRayer.Text().isEmpty());
    EXPECT_TRUE(Controls(Controls(*window).destinationPage).txtNewDir.Text().isEmpty());
    EXPECT_FALSE(Controls(Controls(*window).destinationPage)
                     .txtDstDir.Text()
                     .contains(QStringLiteral("a.dxf")));
}

// What a file manager may also drag: a web address, or files with one.
TEST_F(GivenFilesTest, ADragOfAnythingButLocalFilesIsRefused) {
    EXPECT_FALSE(Drop({}, {QUrl(QStringLiteral("https://example.org/a.dxf"))}));
    EXPECT_FALSE(
        Drop({Url("C:\\work\\src\\a.dxf")}, {QUrl(QStringLiteral("https://example.org/b.dxf"))}));
    EXPECT_EQ(FrontPage(), 0);
    EXPECT_EQ(SourceFolder(), QStringLiteral("C:\\"));
    EXPECT_TRUE(dialogs.Records().empty());
}

// Started with drawings as arguments: the machine's paths as the command
// line gives them, relative ones from the folder the program starts in.
TEST_F(GivenFilesTest, FilesNamedOnTheCommandLineAreTakenAsADropIs) {
    const std::filesystem::path outside = drives.root('C').parent_path() / "elsewhere.dxf";
    OpenGivenPaths(*window, {Native("C:\\work\\src\\b.dxf"), Native("C:\\work\\src\\a.dxf"),
                             Native("C:\\top.dxf"), outside});
    EXPECT_EQ(FrontPage(), 1);
    EXPECT_EQ(SourceFolder(), QStringLiteral("C:\\work\\src"));
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"a.dxf", "b.dxf"}));
    EXPECT_EQ(
        dialogs.Messages(),
        std::vector<std::string>{toolkit::ToUtf8(NotTakenText({outside.string(), "C:\\top.dxf"}))});
}

// A folder that cannot be read is told, and the page stays as it was.
TEST_F(GivenFilesTest, AFolderThatCannotBeOpenedIsToldAndNothingChanges) {
    OpenGivenPaths(*window, {Native("C:\\gone\\a.dxf")});
    EXPECT_EQ(FrontPage(), 0);
    EXPECT_EQ(SourceFolder(), QStringLiteral("C:\\"));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{toolkit::ToUtf8(FolderNotOpenedText("C:\\gone"))});
}

}  // namespace
}  // namespace tolvaner::ui::testing
