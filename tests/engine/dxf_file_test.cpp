/*
 * Checks reading a DXF file into a line buffer and writing it out again, against real files in
 * temporary drives. Each test puts bytes on drive C, calls ReadDxfFile or WriteDxfFile with the
 * fixture's shared buffer, and then looks at three things: the result, what the scripted dialogs
 * recorded, and the bytes on disk. Answers to the overwrite question have to be queued before the
 * write that asks it. A refused read must leave the buffer, and a declined or failed write the
 * destination, as it was.
 */
#include "engine/dxf_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "engine/dxf_syntax.h"
#include "engine/line_ends.h"
#include "tests/engine/dxf_lines.h"
#include "tests/support/line_walk.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::engine {
namespace {

using support::CountLines;

using testing::FixtureLines;
using testing::LineList;
using testing::LoadBytes;
using testing::SameLines;
using testing::WithCrLf;

// n lines "L1" ... "Ln", each followed by CR LF.
std::string NumberedLines(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "L" + std::to_string(i) + "\r\n";
    return bytes;
}

// One buffer serves all reads of a test, so a later read can be checked for what it leaves of an
// earlier one.
class DxfFileTest : public ::testing::Test {
protected:
    std::filesystem::path Native(const std::string& name) { return drives.root('C') / name; }
    void Write(const std::string& name, const std::string& bytes) {
        drives.WriteBytes(Native(name), bytes);
    }

    // Declared before fs, because fs is built from this member's table and members are initialized
    // in the order of their declaration.
    tolvaner::support::TempDrives drives;
    platform::FileSystem fs{drives.table()};
    tolvaner::support::ScriptedDialogs dialogs;
    DxfLineBuffer lines;
};

// Bytes of a file and the lines they must be read as, without their line ends.
struct LineEndCase {
    const char* name;
    std::string bytes;
    LineList lines;
};

// A line feed ends a line and takes one CR directly before it along, so "a\r\r\n" reads as "a\r".
// Any other CR is text. Bytes after the last line end form a line of their own, but a final line
// end opens no further one: "\n" is one empty line, and an empty file has none.
TEST_F(DxfFileTest, ReadEndsLinesAtCrLfOrLf) {
    const LineEndCase cases[] = {
        {"CrLf", "a\r\nb\r\n", {"a", "b"}},
        {"LfAlone", "a\nb\n", {"a", "b"}},
        {"Mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"LoneCrStaysInItsLine", "a\rb\r\n", {"a\rb"}},
        {"CrBeforeCrLf", "a\r\r\n", {"a\r"}},
        {"CrAtTheEnd", "a\r\nb\r", {"a", "b\r"}},
        {"NoFinalLineEnd", "a\r\nb", {"a", "b"}},
        {"EmptyLines", "\r\n\n\r\n", {"", "", ""}},
        {"OneLineEnd", "\n", {""}},
        {"EmptyFile", "", {}},
        {"BlanksKept", "  0 \r\n 62\r\n", {"  0 ", " 62"}},
        {"CodePageBytes", "\x95\xC7\r\n\x95\x5C\r\n", {"\x95\xC7", "\x95\x5C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("a.dxf", c.bytes);
        ASSERT_TRUE(ReadDxfFile(fs, "C:\\a.dxf", lines, dialogs));
        EXPECT_TRUE(SameLines(c.lines, lines));
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(DxfFileTest, ReadHoldsAtMostMaxLines) {
    const std::string full = NumberedLines(MaxLines);
    // A binary file's bytes hold line feeds anywhere.
    const std::string binary = std::string(kBinaryDxfSentinel) + std::string(MaxLines + 1, '\n');
    // An unterminated last line counts towards the limit like any other. Cutting the final CR LF
    // from `full` still leaves MaxLines lines, which are read, while adding "x" after it makes one
    // line more, which is refused. The binary case has more line feeds than the limit allows and
    // is read all the same.
    const struct {
        const char* name;
        std::string bytes;
        int maxLines;
        bool read;
    } cases[] = {
        {"MaxLines", full, MaxLines, true},
        {"MaxLinesLastWithoutLineEnd", full.substr(0, full.size() - 2), MaxLines, true},
        {"OneLineMore", NumberedLines(MaxLines + 1), MaxLines, false},
        {"TextAfterTheLastLineEnd", full + "x", MaxLines, false},
        {"NoLimit", NumberedLines(MaxLines * 2), kNoLineLimit, true},
        {"LowerLimit", NumberedLines(11), 10, false},
        {"LowerLimitReached", NumberedLines(10), 10, true},
        {"BinaryFileIsReadForTheFilterToRefuse", binary, MaxLines, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
        // The buffer gets two known lines before every case, so that a refused read has something
        // to keep.
        Write("before.dxf", "x\r\ny\r\n");
        ASSERT_TRUE(ReadDxfFile(fs, "C:\\before.dxf", lines, dialogs));
        Write("a.dxf", c.bytes);

        EXPECT_EQ(ReadDxfFile(fs, "C:\\a.dxf", lines, dialogs, c.maxLines), c.read);

        if (c.read) {
            EXPECT_TRUE(dialogs.Messages().empty());
            EXPECT_EQ(lines.Count(), CountLines(c.bytes));
            // The buffer holds the file's bytes with their line ends unchanged; CR LF is only put
            // in when writing.
            EXPECT_TRUE(lines.Text() == c.bytes);
        } else {
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kReadErrorMessage)});
            EXPECT_TRUE(SameLines({"x", "y"}, lines))
                << "the refused file replaced the earlier one";
        }
    }
}

TEST_F(DxfFileTest, ReadFailureKeepsTheEarlierFile) {
    Write("before.dxf", "x\r\ny\r\n");
    // A folder with a file's name exists but cannot be read as a file, which is a different
    // failure from a missing path.
    ASSERT_TRUE(std::filesystem::create_directory(Native("folder.dxf")));
    for (const char* path :
         {"C:\\missing.dxf", "C:\\no such folder\\a.dxf", "", "C:\\folder.dxf", "Q:\\a.dxf"}) {
        SCOPED_TRACE(path);
        dialogs.Clear();
        // Loaded afresh for each path, so that damage done by one failure cannot hide in the next
        // case.
        ASSERT_TRUE(ReadDxfFile(fs, "C:\\before.dxf", lines, dialogs));

        EXPECT_FALSE(ReadDxfFile(fs, path, lines, dialogs));

        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kReadErrorMessage)});
        EXPECT_TRUE(SameLines({"x", "y"}, lines));
    }
}

TEST_F(DxfFileTest, ShorterFileAfterLongerOneHoldsOnlyItsOwnLines) {
    // 900 lines followed by three in the same buffer: any line left from the first file would show
    // up after "s3".
    Write("long.dxf", NumberedLines(900));
    Write("short.dxf", "s1\r\ns2\r\ns3\r\n");
    ASSERT_TRUE(ReadDxfFile(fs, "C:\\long.dxf", lines, dialogs));
    ASSERT_TRUE(ReadDxfFile(fs, "C:\\short.dxf", lines, dialogs));
    EXPECT_TRUE(SameLines({"s1", "s2", "s3"}, lines));
}

TEST_F(DxfFileTest, WriteToAbsentDestinationAsksNothing) {
    const LineList result = {"  0", "a\rb", "", "\x95\xC7", "EOF"};
    // Only line feeds end these lines and the last has no end at all, while the CR inside "a\rb"
    // is text and must come out unchanged.
    LoadBytes(lines, "  0\na\rb\n\n\x95\xC7\nEOF");

    EXPECT_EQ(WriteDxfFile(fs, lines, "C:\\out.dxf", dialogs), WriteOutcome::Written);

    // Records() holds questions as well as messages, so this rules out both; Messages() alone
    // would not show a question.
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(drives.ReadBytes(Native("out.dxf")), WithCrLf(result));
}

TEST_F(DxfFileTest, ReadThenWriteEndsEveryLineWithCrLf) {
    Write("in.dxf", "  0\nSECTION\r\n  2\nEOF");
    ASSERT_TRUE(ReadDxfFile(fs, "C:\\in.dxf", lines, dialogs));
    ASSERT_EQ(WriteDxfFile(fs, lines, "C:\\out.dxf", dialogs), WriteOutcome::Written);
    EXPECT_EQ(drives.ReadBytes(Native("out.dxf")), "  0\r\nSECTION\r\n  2\r\nEOF\r\n");
}

// Where CR LF ends every line, the bytes go out as one block (with CR LF
// after an unterminated last line); otherwise each line gets its own CR LF.
TEST_F(DxfFileTest, WriteEndsEveryLineWithCrLfWhateverTheSourceHad) {
    // The first text mixes line ends, while the second and third use CR LF throughout, without and
    // with a final one. In "x\r" the CR belongs to the text, so the file written is "x\r\r\n".
    for (const char* bytes : {"a\r\nb\r\nc\nd\re\r\n\r\nf", "a\r\nb\r\n\r\nf", "a\r\nb\r\n", "\n\n",
                              "x\r\r\n", "x\r"}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        LoadBytes(lines, bytes);
        ASSERT_EQ(WriteDxfFile(fs, lines, "C:\\out.dxf", dialogs), WriteOutcome::Written);
        EXPECT_EQ(drives.ReadBytes(Native("out.dxf")), WithCrLf(testing::PlainLines(bytes)));
        dialogs.Clear();
        // With the file gone, the next case meets no existing destination and needs no queued
        // answer.
        std::filesystem::remove(Native("out.dxf"));
    }
}

TEST_F(DxfFileTest, ExistingDestinationIsReplacedOnYes) {
    // Longer than the new content, so that a tail of the old bytes would show if the file were
    // overwritten without being shortened.
    Write("out.dxf", "old content that is longer than the new\r\n");
    LoadBytes(lines, "new\n");
    dialogs.QueueYesNo(platform::kAnswerYes);

    EXPECT_EQ(WriteDxfFile(fs, lines, "C:\\out.dxf", dialogs), WriteOutcome::Written);

    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].text, kOverwriteQuestion);
    EXPECT_EQ(drives.ReadBytes(Native("out.dxf")), "new\r\n");
}

TEST_F(DxfFileTest, ExistingDestinationIsKeptOnNo) {
    Write("out.dxf", "old\r\n");
    LoadBytes(lines, "new\n");
    dialogs.QueueYesNo(platform::kAnswerNo);

    // Declining is an outcome of its own, not a failure, and so no error message may follow.
    EXPECT_EQ(WriteDxfFile(fs, lines, "C:\\out.dxf", dialogs), WriteOutcome::Declined);

    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(drives.ReadBytes(Native("out.dxf")), "old\r\n");
}

TEST_F(DxfFileTest, UnwritablePathFailsWithoutQuestion) {
    LoadBytes(lines, "new\n");
    for (const char* path : {"", "C:\\no such folder\\out.dxf"}) {
        SCOPED_TRACE(path);
        dialogs.Clear();

        EXPECT_EQ(WriteDxfFile(fs, lines, path, dialogs), WriteOutcome::Failed);

        // The single record must be the error message checked below; a question would make it two.
        ASSERT_EQ(dialogs.Records().size(), 1u) << "a question was asked";
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kWriteErrorMessage)});
    }
    // The failed write must not have created the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(Native("no such folder")));
}

// The platform refuses a file without write bits (root would write it
// anyway), so the failure and the intact old content can be seen here.
TEST_F(DxfFileTest, FailedWriteLeavesTheDestinationAsItWas) {
    Write("out.dxf", "old\r\ncontent\r\n");
    std::filesystem::permissions(Native("out.dxf"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    LoadBytes(lines, "new\n");
    // Yes is queued so that the outcome tested is the refusal by the platform and not a declined
    // question.
    dialogs.QueueYesNo(platform::kAnswerYes);

    EXPECT_EQ(WriteDxfFile(fs, lines, "C:\\out.dxf", dialogs), WriteOutcome::Failed);

    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{std::string(kWriteErrorMessage)});
    EXPECT_EQ(drives.ReadBytes(Native("out.dxf")), "old\r\ncontent\r\n");
    // Lists the whole drive root, which held only out.dxf before the write, so a leftover under
    // whatever name is found.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(drives.root('C'))) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"out.dxf"}) << "a temporary file was left";
}

#ifndef _WIN32
// The window's question too: a destination its user may write but not read is
// there, and is not replaced on No. Root reads any file, so the write is made
// by another user, in a child process of this test.
TEST_F(DxfFileTest, ADestinationTheUserMayNotReadIsAskedAbout) {
    constexpr uid_t kUser = 4202;
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
    Write("out.dxf", "old\r\n");
    // The folder changes owner too, so that the other user may create and rename files in it. The
    // old content then survives because of the answer No, not because the folder refused a
    // replacement.
    for (const auto& path : {drives.root('C'), Native("out.dxf")}) {
        ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);
    }
    // Write permission for the owner alone: the user can open the file for writing but not for
    // reading.
    std::filesystem::permissions(Native("out.dxf"), std::filesystem::perms::owner_write);
    LoadBytes(lines, "new\n");

    // The child works on its own copy of the fixture, so its dialog records never reach the
    // parent; the exit status carries the verdict back.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group is changed first, since a process that has given up root may no longer change it.
    // Leaving by _exit skips the destructors and exit handlers inherited from the parent, which
    // still needs the test's files. Status 3 means the switch of user failed.
    if (child == 0) {
        // Exit 0: asked once, declined, nothing else shown.
        if (::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(3);
        dialogs.QueueYesNo(platform::kAnswerNo);
        const bool declined =
            WriteDxfFile(fs, lines, "C:\\out.dxf", dialogs) == WriteOutcome::Declined;
        const bool askedOnce =
            dialogs.Records().size() == 1 && dialogs.Records()[0].text == kOverwriteQuestion;
        ::_exit(declined && askedOnce ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "exit " << WEXITSTATUS(status) << " (1: not asked, or replaced)";
    // The parent is still root, so it can read the file in spite of its write-only mode.
    EXPECT_EQ(drives.ReadBytes(Native("out.dxf")), "old\r\n");
}
#endif

}  // namespace
}  // namespace tolvaner::engine
