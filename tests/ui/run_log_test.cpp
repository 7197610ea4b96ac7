// The window's run log: each run appends its block to tolvaner.log beside
// the settings file, with every file's result, counts and messages; the File
// menu's 実行の記録 opens it in the system's viewer (a recording one here).

#include <gtest/gtest.h>

#include <QString>
#include <regex>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"
#include "tests/ui/destination_page_test_peer.h"
#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/source_files_page_test_peer.h"
#include "tests/ui/window_fixture.h"

namespace tolvaner::ui::testing {
namespace {

using Kind = support::ScriptedDialogs::Kind;
using Record = support::ScriptedDialogs::Record;

// Expected twice in the first run: as a message box and, word for word, in the log under the
// refused file.
const std::string kBroken = "ファイルが壊れているか、ＤＸＦファイルではありません。";
const std::string kOverwrite = "同名ﾌｧｲﾙがあります。上書きして良いですか";
// The log begins with it once. A later block is appended without a second one.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// One LINE on 1-0, which the run removes, and a CIRCLE on 2-0.
const std::string kDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n1-0\r\n  0\r\nCIRCLE\r\n"
    "  8\r\n2-0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
const std::string kNoEntities = "  0\r\nSECTION\r\n  0\r\nEOF\r\n";

// Each test calls MakeDrawings before it opens the window and ChooseRun after, since ChooseRun
// works on the window's controls.
class RunLogTest : public WindowFixture {
protected:
    // a.dxf is no drawing, b.dxf and c.dxf are; D:\out holds a c.dxf.
    void MakeDrawings() {
        // A fatal failure inside a helper returns from that helper alone. This macro passes it on,
        // and the tests wrap MakeDrawings in the same way.
        ASSERT_NO_FATAL_FAILURE(MakeFolders());
        MakeFile("C:\\work\\src\\a.dxf", kNoEntities);
        MakeFile("C:\\work\\src\\b.dxf", kDrawing);
        MakeFile("C:\\work\\src\\c.dxf", kDrawing);
        // The only name already taken in the destination, so c.dxf raises the overwrite question
        // and b.dxf does not.
        MakeFile("D:\\out\\c.dxf", "kept");
    }
    // LINE on 1-0, the same names in D:\out, the files chosen by row.
    void ChooseRun(const std::vector<int>& rows) {
        ClickTab(1);
        Click(Controls(Controls(*window).elementLayerPage).Check1(0).Widget());
        TypeText(Controls(Controls(*window).elementLayerPage).cmbDelRayer.EditField(),
                 QStringLiteral("1-0"));
        PressKey(Controls(Controls(*window).elementLayerPage).cmbDelRayer.EditField(),
                 Qt::Key_Return);
        ClickTab(3);
        // Button indexes start at 0 and the logged naming number at 1, so button 2 appears as
        // "naming: 3".
        Click(Controls(Controls(*window).destinationPage).optDstFileName(2).Widget());
        ChooseDrive(Controls(Controls(*window).destinationPage).lstDstDrv, 'D');
        ChooseFiles(rows);
    }
    // Separate from ChooseRun so that a second run can change the files and keep the type, layer,
    // naming and destination. The plain first click drops the earlier selection: {2} after {0, 1,
    // 2} leaves one file.
    void ChooseFiles(const std::vector<int>& rows) {
        ClickTab(2);
        QListWidget* list = Controls(Controls(*window).sourceFilesPage).lstSosFile.Widget();
        // A click on the first, Ctrl and a click on each further one.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ClickItem(list, rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
    }
    std::string Log() const { return support::TempDrives::ReadBytes(Native("C:\\tolvaner.log")); }
};

// The block's first line with its date and time as "DATE".
std::string WithoutTimes(const std::string& log) {
    // Covers date, time and UTC offset. A header in another form is left as it is and fails the
    // comparison.
    static const std::regex time("==== \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}, ");
    return std::regex_replace(log, time, "==== DATE, ");
}

TEST_F(RunLogTest, EachRunAppendsItsBlockWithEveryFilesResult) {
    ASSERT_NO_FATAL_FAILURE(MakeDrawings());
    OpenWindow();
    ChooseRun({0, 1, 2});
    // Queued before the click because the question comes up during the run. One answer is enough,
    // as only c.dxf asks.
    dialogs.QueueYesNo(platform::kAnswerNo);
    Click(Controls(*window).cmdAct);
    EXPECT_EQ(dialogs.Records(), (std::vector<Record>{{Kind::Message, kBroken, {}, {}},
                                                      {Kind::YesNo, kOverwrite, {}, {}}}));
    // The three files end in three ways: a.dxf failed, b.dxf written, c.dxf skipped on the answer
    // no. The one entity removed is b.dxf's LINE; its CIRCLE is on another layer and of another
    // type.
    const std::string first =
        "==== DATE, tolvaner\n"
        "types: LINE\n"
        "layers: \"1-0\" (with wildcards and the Jw_cad form)\n"
        "colour 7: no\n"
        "source folder: C:\\work\\src\n"
        "naming: 3, the same name in D:\\out\n"
        "files: 3\n"
        "  refused: C:\\work\\src\\a.dxf\n"
        "      " +
        kBroken +
        ": reading stopped at line 4, the end of the file: it has no ENTITIES section\n"
        "  written: C:\\work\\src\\b.dxf -> D:\\out\\b.dxf (1 entity removed, 0 recoloured)\n"
        "  not replaced: C:\\work\\src\\c.dxf -> D:\\out\\c.dxf\n"
        "      " +
        kOverwrite +
        ": no\n"
        "totals: 1 written, 1 skipped, 1 failed; 1 entity removed, 0 recoloured\n"
        "\n";
    EXPECT_EQ(WithoutTimes(Log()), kByteOrderMark + first);
    // Looks at the raw log, since the comparison above would also pass if the log held the literal
    // word DATE.
    EXPECT_TRUE(std::regex_search(
        Log(), std::regex("^" + kByteOrderMark + "==== \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d")));

    // The second run goes after the first.
    dialogs.Clear();
    ChooseFiles({2});
    dialogs.QueueYesNo(platform::kAnswerYes);
    Click(Controls(*window).cmdAct);
    // The first run left D:\out\c.dxf in place, so the question comes again. This time the yes is
    // logged under a written file.
    const std::string second =
        "==== DATE, tolvaner\n"
        "types: LINE\n"
        "layers: \"1-0\" (with wildcards and the Jw_cad form)\n"
        "colour 7: no\n"
        "source folder: C:\\work\\src\n"
        "naming: 3, the same name in D:\\out\n"
        "files: 1\n"
        "  written: C:\\work\\src\\c.dxf -> D:\\out\\c.dxf (1 entity removed, 0 recoloured)\n"
        "      " +
        kOverwrite +
        ": yes\n"
        "totals: 1 written, 0 skipped, 0 failed; 1 entity removed, 0 recoloured\n"
        "\n";
    // Compares the whole file, so a rewritten first block would fail too.
    EXPECT_EQ(WithoutTimes(Log()), kByteOrderMark + first + second);
}

TEST_F(RunLogTest, ALogThatCannotBeWrittenIsToldAfterTheRun) {
    ASSERT_NO_FATAL_FAILURE(MakeDrawings());
    // A folder of that name cannot be opened as a file for writing, so the append fails.
    MakeFolder("C:\\tolvaner.log");  // a folder where the log should be
    OpenWindow();
    ChooseRun({1});
    Click(Controls(*window).cmdAct);
    // The only message: b.dxf has no namesake in D:\out, so the run itself asks nothing.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"ﾛｸﾞ書込 ｴﾗｰです"});
    EXPECT_TRUE(std::filesystem::exists(Native("D:\\out\\b.dxf")));  // the run stands
    EXPECT_TRUE(Controls(*window).cmdAct.Visible());
}

TEST_F(RunLogTest, TheMenuEntryOpensTheLogInTheViewer) {
    ASSERT_NO_FATAL_FAILURE(MakeDrawings());
    OpenWindow();
    Choose(Controls(*window).mnuRunLog);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"実行の記録はまだありません。\nC:\\tolvaner.log"});
    // With no log yet, the viewer is not called at all.
    EXPECT_TRUE(viewer.opened.empty());

    ChooseRun({1});
    Click(Controls(*window).cmdAct);
    // Drops the message about the missing log, so the next check speaks for the second choice
    // alone.
    dialogs.Clear();
    Choose(Controls(*window).mnuRunLog);
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(viewer.opened, std::vector<std::filesystem::path>{Native("C:\\tolvaner.log")});

    // From here the recording viewer reports that it could not open the file, though the log
    // exists.
    viewer.opens = false;
    Choose(Controls(*window).mnuRunLog);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"実行の記録を開けません。\nC:\\tolvaner.log"});
}

}  // namespace
}  // namespace tolvaner::ui::testing
