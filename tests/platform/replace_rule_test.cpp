// The replace's rule is checked on what is at the destination's name at the
// moment the new file takes it: a placing hook stands at that moment and
// changes the folder, as another program may. POSIX and Windows alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/file_system.h"
#include "platform/placing_hook.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::platform {
namespace {

namespace fs = std::filesystem;
using support::TempDrives;

// Tests the conditions a ReplaceRule can set: the name must be free, the file must be the one
// read, or the caller must agree to the file found. RunMeanwhile is a plain function without
// captures, so each case puts its change to the folder in this global, and the hook runs it when a
// replace places its file. While it is empty the placing goes undisturbed. SetUp installs the hook
// and TearDown removes it together with the action. The last case leaves replacing aside and
// compares Examine with FileExists and IdentityOf.
std::function<void()> meanwhile;  // what happens at the placing
// The test for an action is needed because calling an empty std::function throws.
void RunMeanwhile(const fs::path&) {
    if (meanwhile) meanwhile();
}

class ReplaceRuleTest : public ::testing::Test {
protected:
    void SetUp() override { SetPlacingHook(RunMeanwhile); }
    void TearDown() override {
        SetPlacingHook(nullptr);
        // The actions capture the fixture or locals of the test body, so none may stay behind
        // after the test.
        meanwhile = nullptr;
    }

    fs::path C(const fs::path& relative) const { return drives.root('C') / relative; }
    // Every name in C:'s root, with its bytes: no temporary file stays.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(drives.root('C'))) {
            found[entry.path().filename().string()] = TempDrives::ReadBytes(entry.path());
        }
        return found;
    }

    TempDrives drives;
    FileSystem files{drives.table()};
};

TEST_F(ReplaceRuleTest, AFreeNameTakenMeanwhileIsNotReplaced) {
    // The name is still free when ReplaceFile starts, so a check made only at the start would
    // pass. The file appears at the placing, and the refusal has to come from that step.
    meanwhile = [this] { TempDrives::WriteBytes(C("a.dxf"), "theirs"); };
    ReplaceRule rule;
    rule.replaceExisting = false;

    EXPECT_EQ(files.ReplaceFile("C:\\a.dxf", "ours", rule).error, FsError::AlreadyExists);

    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"a.dxf", "theirs"}}));
}

TEST_F(ReplaceRuleTest, OnlyTheFileReadIsReplaced) {
    TempDrives::WriteBytes(C("a.dxf"), "read");
    std::string bytes;
    HeldFile read;
    ASSERT_TRUE(files.ReadFile("C:\\a.dxf", bytes, static_cast<std::size_t>(-1), &read));
    ASSERT_TRUE(read.known());
    ReplaceRule rule;
    // The rule holds a pointer, so each later ReadFile into `read` also changes which file this
    // rule accepts, and `read` must outlive the rule's use.
    rule.fileRead = &read;

    // Still there: replaced.
    ASSERT_TRUE(files.ReplaceFile("C:\\a.dxf", "result", rule));
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"a.dxf", "result"}}));

    // Changed after the read, before the replace starts or while it places
    // its file: nothing is replaced.
    using Names = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::function<void(const fs::path& root)> change;
        Names after;
    };
    const Case cases[] = {
        {"MovedAndAnotherFilePutInItsPlace",
         [](const fs::path& root) {
             // The file read lives on under its new name, so the file system cannot give its
             // identity to the new file at a.dxf.
             fs::rename(root / "a.dxf", root / "a.moved");
             TempDrives::WriteBytes(root / "a.dxf", "another");
         },
         {{"a.dxf", "another"}, {"a.moved", "read"}}},
        {"WrittenToInPlace",
         [](const fs::path& root) {
             // Appending keeps the same file at the same name, so identity alone would not show
             // the change; the content grows from 4 bytes to 13.
             std::ofstream(root / "a.dxf", std::ios::binary | std::ios::app) << " and more";
         },
         {{"a.dxf", "read and more"}}},
    };
    for (const Case& c : cases) {
        for (const bool atThePlacing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (atThePlacing ? ", at the placing" : ", before"));
            // A file moved in an earlier round would otherwise appear in the listing of the next
            // case. Removing a name that is not there is no error.
            fs::remove(C("a.moved"));
            TempDrives::WriteBytes(C("a.dxf"), "read");
            ASSERT_TRUE(files.ReadFile("C:\\a.dxf", bytes, static_cast<std::size_t>(-1), &read));
            if (atThePlacing) {
                meanwhile = [&] { c.change(drives.root('C')); };
            } else {
                c.change(drives.root('C'));
            }

            EXPECT_EQ(files.ReplaceFile("C:\\a.dxf", "result", rule).error,
                      FsError::NotTheFileRead);

            EXPECT_EQ(Folder(), c.after);
            // Otherwise the next case's "before" round would also run this case's change at its
            // placing, through a reference to a `c` that is no longer the current one.
            meanwhile = nullptr;
        }
    }
}

TEST_F(ReplaceRuleTest, TheCallerRefusesTheFileFoundAtTheName) {
    TempDrives::WriteBytes(C("a.dxf"), "old");
    // Taken before the replace, to compare with the identity the rule's callback is given.
    const auto old = files.IdentityOf("C:\\a.dxf");
    ASSERT_TRUE(old.has_value());
    FileIdentity asked;
    ReplaceRule rule;
    rule.mayReplace = [&](const FileIdentity& found) {
        asked = found;
        return false;
    };

    EXPECT_EQ(files.ReplaceFile("C:\\a.dxf", "new", rule).error, FsError::Refused);

    // Shows that the callback was really asked, and about the file at the name, not about the new
    // one.
    EXPECT_EQ(asked, *old);
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"a.dxf", "old"}}));
}

// The run asks one look (Examine) what FileExists and IdentityOf would say.
TEST_F(ReplaceRuleTest, AnythingButAFolderExists) {
    TempDrives::WriteBytes(C("a.dxf"), "old");
    TempDrives::WriteBytes(C("write-only.dxf"), "old");
    // Without read permission an ordinary user cannot open this file for reading, so its existence
    // and identity must be found without doing that.
    fs::permissions(C("write-only.dxf"), fs::perms::owner_write);
    fs::create_directories(C("folder.dxf"));
    // The two answers are separate: a folder has an identity but does not count as an existing
    // file, while a missing name or the drive Q: gives neither.
    const struct {
        const char* path;
        bool exists;
        bool hasIdentity;
    } cases[] = {
        {"C:\\a.dxf", true, true},       {"C:\\write-only.dxf", true, true},
        {"C:\\folder.dxf", false, true}, {"C:\\missing.dxf", false, false},
        {"Q:\\a.dxf", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.FileExists(c.path), c.exists);
        const PathEntry entry = files.Examine(c.path);
        EXPECT_EQ(entry.exists, c.exists);
        EXPECT_EQ(entry.identity.has_value(), c.hasIdentity);
        EXPECT_EQ(entry.identity, files.IdentityOf(c.path));
    }
    fs::permissions(C("write-only.dxf"), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace tolvaner::platform
