// tolvaner-batch at the file system's edges: links to folders and files with
// ".." in them, a run whose destinations are its own sources or results,
// files of other users with access control lists and extended attributes, a
// terabyte sparse file and devices as sources, a file-size limit, signals in
// the middle of a write, names that a Windows path cannot hold, and a report
// that cannot be written. Each time the file replaced is the file read, no
// drawing is lost, no temporary file stays behind, and the user is told why.

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/dxf_file.h"
#include "platform/fs_status.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/loop_mount.h"
#include "tests/support/child_process.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

std::string WriteErrorOf(std::string_view file) {
    return std::string(file) + ": " + std::string(engine::kWriteErrorMessage) + ": ";
}

std::string ReadError(std::string_view file, platform::FsStatus why) {
    return std::string(file) + ": " + std::string(engine::kReadErrorMessage) + ": " +
           platform::ExplainRead(why) + "\n";
}

// The names of the temporary files a replace may leave under a folder.
std::vector<std::string> TemporaryFilesUnder(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".tolvaner-", 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

class FileSystemEdges : public E2eTest {
protected:
    const std::string drawing = Dxf(kDrawingLines);
    const std::string filtered = WithCrLf(kDrawingFilteredLines);
    const std::string other = "another drawing\r\n";

    // Runs `wrapper` (a program and its arguments) with tolvaner-batch and
    // `arguments` after it, in the test's folder.
    ProgramResult RunThrough(std::vector<std::string> wrapper,
                             const std::vector<std::string>& arguments) const {
        const std::string program = wrapper.front();
        wrapper.erase(wrapper.begin());
        wrapper.push_back(TOLVANER_BATCH_PROGRAM);
        wrapper.insert(wrapper.end(), arguments.begin(), arguments.end());
        return support::RunProgram(program, wrapper, support::RunSetup{base(), std::nullopt});
    }

    // Runs tolvaner-batch as Run does and adds the bytes it read to
    // `bytesRead`: the shell around it reports its own "rchar" from /proc
    // after the program ends, since a reaped child's reads are added to its
    // parent's. Fails the test where the system does not count them.
    ProgramResult RunCountingReads(const std::vector<std::string>& arguments,
                                   std::uint64_t& bytesRead) const {
        const ProgramResult result = RunThrough(
            {"/bin/sh", "-c",
             "\"$0\" \"$@\"; status=$?; sed -n 's/^rchar: //p' /proc/$$/io >.bytes-read; "
             "exit $status"},
            arguments);
        const std::string count = Read(".bytes-read");
        fs::remove(At(".bytes-read"));
        EXPECT_FALSE(count.empty()) << "no rchar in /proc/PID/io: the reads cannot be counted";
        if (!count.empty()) bytesRead += std::stoull(count);
        return result;
    }
};

// What a run reads besides its drawings (the program's own libraries, the
// small drawings of a test) stays far below this; a device or a sparse file
// that was read, even only up to a limit, goes beyond it.
constexpr std::uint64_t kReadsOfNoLargeFile = 1 << 20;

// --- links ---

TEST_F(FileSystemEdges, LinksAndDotDotAreFollowedAsTheSystemFollowsThem) {
    // L is a link to the folder real/deep; real/deep/link.dxf a link to
    // ../target.dxf, which the system opens as real/target.dxf. The drawings
    // at ./target.dxf and ./x.dxf are unrelated ones that a resolution by the
    // text ("L/.." is ".") would take instead.
    Write("real/target.dxf", drawing);
    Write("real/x.dxf", drawing);
    Write("real/deep/keep", "");
    Write("target.dxf", other);
    Write("x.dxf", other);
    fs::create_directory_symlink("real/deep", At("L"));
    fs::create_symlink("../target.dxf", At("real/deep/link.dxf"));
    fs::create_directories(At("real/out"));

    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* result;  // where the filtered drawing must be
    };
    const Case cases[] = {
        {"LinkToAFileInALinkedFolder", {"-m", "1", "-y", "L/link.dxf"}, "real/target.dxf"},
        {"DotDotAfterALinkedFolder", {"-m", "1", "-y", "L/../x.dxf"}, "real/x.dxf"},
        {"DestinationThroughALinkedFolder",
         {"-m", "3", "-d", "L/../out", "L/../x.dxf"},
         "real/out/x.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("real/target.dxf", drawing);
        Write("real/x.dxf", drawing);

        const ProgramResult result = Run(Arguments(c.options));

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(Read(c.result), filtered);
        EXPECT_EQ(Read("target.dxf"), other);
        EXPECT_EQ(Read("x.dxf"), other);
        EXPECT_TRUE(fs::is_symlink(At("L")));
        EXPECT_TRUE(fs::is_symlink(At("real/deep/link.dxf")));
        EXPECT_FALSE(fs::exists(At("out")));
    }
}

// A loop of links and a file mounted over another are not the device's
// fault: the reasons say what they are.
TEST_F(FileSystemEdges, ALoopOfLinksAndAMountPointAreToldForWhatTheyAre) {
    Write("src/a.dxf", drawing);
    fs::create_symlink("loop2.dxf", At("loop1.dxf"));
    fs::create_symlink("loop1.dxf", At("loop2.dxf"));

    const ProgramResult looped = Run(Arguments({"-o", "loop1.dxf", "src/a.dxf"}));

    EXPECT_EQ(looped.status, 1);
    EXPECT_TRUE(Contains(looped.err, WriteErrorOf("src/a.dxf") + std::strerror(ELOOP) +
                                         " (the symbolic links on the way lead round in a loop"))
        << looped.err;
    EXPECT_FALSE(Contains(looped.err, "device")) << looped.err;
    EXPECT_TRUE(fs::is_symlink(At("loop1.dxf")));

    // A drawing bound over another one's name, as a container's bind mount
    // puts a host's file in place.
    Write("host.dxf", other);
    Write("out/a.dxf", other);
    if (::mount(At("host.dxf").c_str(), At("out/a.dxf").c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "no bind mount: " << std::strerror(errno);
    }
    const ProgramResult bound = Run(Arguments({"-m", "3", "-y", "-d", "out", "src/a.dxf"}));
    ::umount2(At("out/a.dxf").c_str(), MNT_DETACH);

    EXPECT_EQ(bound.status, 1);
    EXPECT_TRUE(Contains(
        bound.err, WriteErrorOf("src/a.dxf") + std::strerror(EBUSY) + " (it is a mount point"))
        << bound.err;
    EXPECT_FALSE(Contains(bound.err, "close the program")) << bound.err;
    EXPECT_EQ(Read("host.dxf"), other);
    EXPECT_EQ(Read("out/a.dxf"), other);
    EXPECT_TRUE(TemporaryFilesUnder(At("out")).empty());
}

// --- a run's own inputs and outputs ---

TEST_F(FileSystemEdges, ARunNeverReplacesItsOwnSourcesOrResults) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::pair<const char*, std::string>> files;  // made first
        std::vector<const char*> links;                          // pairs: link, target
        std::string failed;                                      // the file whose result is refused
        const char* reasonPart;                                  // in its reason
        std::vector<std::pair<const char*, std::string>> after;  // what the files hold then
    };
    const std::string d = Dxf(kDrawingLines);
    const std::string f = WithCrLf(kDrawingFilteredLines);
    const Case cases[] = {
        {"DollarNameOfASourceStillToCome",
         {"-m", "2", "-d", "src", "src/x.dxf", "src/$x.dxf"},
         {{"src/x.dxf", d}, {"src/$x.dxf", d}},
         {},
         "src/x.dxf",
         "a source file this run has still to read",
         {{"src/x.dxf", d}, {"src/$x.dxf", d}, {"src/$$x.dxf", f}}},
        {"TwoSourcesOfTheSameName",
         {"-m", "3", "-d", "out", "a/plan.dxf", "b/plan.dxf"},
         {{"a/plan.dxf", d}, {"b/plan.dxf", d + "999\r\nb\r\n"}},
         {},
         "b/plan.dxf",
         "this run has already written the result of",
         {{"out/plan.dxf", f}}},
        {"ASourceThroughALinkedDestination",
         {"-m", "2", "-d", "out", "src/x.dxf", "other/$x.dxf"},
         {{"src/x.dxf", d}, {"other/$x.dxf", d}},
         {"out", "other"},
         "src/x.dxf",
         "a source file this run has still to read",
         {{"other/$x.dxf", d}, {"other/$$x.dxf", f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(At("src"));
        fs::remove_all(At("a"));
        fs::remove_all(At("b"));
        fs::remove_all(At("other"));
        fs::remove_all(At("out"));  // a link itself, or the folder
        for (const auto& [file, bytes] : c.files) Write(file, bytes);
        for (std::size_t i = 0; i + 1 < c.links.size(); i += 2) {
            fs::create_directory_symlink(c.links[i + 1], At(c.links[i]));
        }
        if (c.links.empty()) fs::create_directories(At("out"));

        const ProgramResult result = Run(Arguments(c.options));

        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(Contains(result.err, WriteErrorOf(c.failed))) << result.err;
        EXPECT_TRUE(Contains(result.err, c.reasonPart)) << result.err;
        EXPECT_TRUE(Contains(result.out, "1 written, 0 skipped, 1 failed")) << result.out;
        for (const auto& [file, bytes] : c.after) EXPECT_EQ(Read(file), bytes) << file;
    }
}

TEST_F(FileSystemEdges, OnAFileSystemThatFoldsCaseTwoNamesOfOneFileAreOneDestination) {
    LoopMount device(At("mnt"), At("disk.img"), std::uintmax_t{32} << 20, {"-O", "casefold"});
    if (!device.Mounted()) {
        GTEST_SKIP() << device.Error()
                     << "; no file system that folds case can be mounted here (the kernel needs "
                        "its Unicode tables)";
    }
    fs::create_directories(At("mnt/out"));
    const int folder = ::open(At("mnt/out").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    int flags = 0;
    const bool folds = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 &&
                       (flags |= FS_CASEFOLD_FL, ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0);
    ::close(folder);
    if (!folds) GTEST_SKIP() << "the folder cannot be made to fold case: " << std::strerror(errno);
    Write("a/PLAN.dxf", drawing);
    Write("b/plan.dxf", drawing + "999\r\nb\r\n");

    const ProgramResult result =
        Run(Arguments({"-m", "3", "-d", "mnt/out", "a/PLAN.dxf", "b/plan.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err,
                         WriteErrorOf("b/plan.dxf") + "this run has already written the result of"))
        << result.err;
    EXPECT_TRUE(SameSnapshot({{"PLAN.dxf", filtered}}, SnapshotOf(At("mnt/out"))));
}

// --- what a replaced file keeps, for its owner and for other users ---

constexpr uid_t kOwner = 4101;
constexpr uid_t kColleague = 4102;
constexpr uid_t kGranted = 4103;  // named in the file's access control list
constexpr gid_t kTeam = 4100;

// An access control list as the system stores it in "system.posix_acl_access":
// owner rw, the user kGranted rw, group r, mask rw, others r.
std::string AccessList() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {
        {0x01, 6, ~0u}, {0x02, 6, kGranted}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    std::string bytes(4, '\0');
    bytes[0] = 2;  // version
    for (const Entry& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    return bytes;
}

std::string Attribute(const fs::path& file, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("<none: ") + std::strerror(errno) + ">"
                    : std::string(value, static_cast<std::size_t>(size));
}

class OtherUsers : public FileSystemEdges {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "making files of two users needs root";
        if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as a user";
        fs::permissions(base(), fs::perms::all);  // the users reach their folder
    }

    // A shared drawing folder of the team, writable by the group, with the
    // owner's drawing in it: its group may write, kGranted too through the
    // access control list, and it carries an attribute of its own.
    void MakeSharedDrawing(const char* folder, mode_t folderMode) {
        Write(std::string(folder) + "/plan.dxf", drawing);
        ASSERT_EQ(::chown(At(folder).c_str(), 0, kTeam), 0);
        ASSERT_EQ(::chmod(At(folder).c_str(), folderMode), 0);
        const fs::path plan = At(std::string(folder) + "/plan.dxf");
        ASSERT_EQ(::chown(plan.c_str(), kOwner, kTeam), 0);
        ASSERT_EQ(::chmod(plan.c_str(), 0664), 0);
        const std::string acl = AccessList();
        if (::setxattr(plan.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
            ::setxattr(plan.c_str(), "user.project", "A-12", 4, 0) != 0) {
            GTEST_SKIP() << "this file system keeps no access control lists or attributes: "
                         << std::strerror(errno);
        }
    }

    ProgramResult RunAs(uid_t user, const std::vector<std::string>& arguments) const {
        return RunThrough(
            {"/usr/bin/setpriv", "--reuid=" + std::to_string(user),
             "--regid=" + std::to_string(kTeam), "--groups=" + std::to_string(kTeam), "--"},
            arguments);
    }
};

TEST_F(OtherUsers, AReplacedFileKeepsOwnerGroupModeAccessListAndAttributes) {
    MakeSharedDrawing("shared", 02775);
    const fs::path plan = At("shared/plan.dxf");
    const std::string acl = Attribute(plan, "system.posix_acl_access");

    // The owner, and root for them: both may give the file back to its owner.
    for (const uid_t runner : {kOwner, uid_t{0}}) {
        SCOPED_TRACE("run by uid " + std::to_string(runner));
        Write("shared/plan.dxf", drawing);
        ASSERT_EQ(::chown(plan.c_str(), kOwner, kTeam), 0);
        ASSERT_EQ(::chmod(plan.c_str(), 0664), 0);
        ASSERT_EQ(::setxattr(plan.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0),
                  0);

        const ProgramResult result =
            runner == 0 ? Run(Arguments({"-m", "1", "-y", "shared/plan.dxf"}))
                        : RunAs(runner, Arguments({"-m", "1", "-y", "shared/plan.dxf"}));

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(Read("shared/plan.dxf"), filtered);
        struct stat info {};
        ASSERT_EQ(::stat(plan.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, kOwner);
        EXPECT_EQ(info.st_gid, kTeam);
        EXPECT_EQ(info.st_mode & 07777, 0664u);
        EXPECT_EQ(Attribute(plan, "system.posix_acl_access"), acl);
        EXPECT_EQ(Attribute(plan, "user.project"), "A-12");
        EXPECT_TRUE(TemporaryFilesUnder(At("shared")).empty());
    }
}

TEST_F(OtherUsers, AFileThatCannotBeGivenBackToItsOwnerIsNotReplaced) {
    MakeSharedDrawing("shared", 02775);
    const Snapshot before = SnapshotOf(At("shared"));

    const ProgramResult result = RunAs(kColleague, Arguments({"-m", "1", "-y", "shared/plan.dxf"}));

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, WriteErrorOf("shared/plan.dxf") + "Operation not permitted"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "belongs to another user")) << result.err;
    EXPECT_TRUE(SameSnapshot(before, SnapshotOf(At("shared"))));
    struct stat info {};
    ASSERT_EQ(::stat(At("shared/plan.dxf").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOwner);
}

// In a folder that everyone may write and only owners delete from (/tmp), a
// link is followed only by its owner or the folder's (the kernel's
// fs.protected_symlinks): one that another user left there could lead root's
// run to any file. The run keeps the rule itself, reading and writing, and
// whatever the machine's setting, since it reads the links itself.
TEST_F(OtherUsers, ALinkInASharedStickyFolderIsFollowedOnlyAsTheKernelWouldFollowIt) {
    Write("src/a.dxf", drawing);
    Write("victim.dxf", other);     // root's own file
    Write("victims/x.dxf", other);  // in root's own folder
    Write("granted.dxf", other);    // kGranted's file
    ASSERT_EQ(::chown(At("granted.dxf").c_str(), kGranted, kTeam), 0);
    Write("tmp/keep", "");
    ASSERT_EQ(::chown(At("tmp").c_str(), kOwner, kTeam), 0);
    ASSERT_EQ(::chmod(At("tmp").c_str(), 01777), 0);
    fs::create_directories(At("out"));
    const auto link = [this](const char* target, const char* name, uid_t owner) {
        fs::create_symlink(At(target), At(name));
        ASSERT_EQ(::lchown(At(name).c_str(), owner, kTeam), 0);
    };
    link("victim.dxf", "tmp/colleague.dxf", kColleague);
    link("victims", "tmp/colleague-folder", kColleague);
    link("victim.dxf", "tmp/owner.dxf", kOwner);  // the folder's owner's
    link("victim.dxf", "tmp/root.dxf", 0);        // the running user's
    link("granted.dxf", "tmp/for-granted.dxf", kColleague);
    link("granted.dxf", "tmp/granted.dxf", kGranted);
    const std::string untrusted = platform::Explain({platform::FsError::UntrustedLink});
    ASSERT_TRUE(Contains(untrusted, "another user")) << untrusted;

    struct Case {
        const char* name;
        uid_t user;
        std::vector<std::string> options;  // before src/a.dxf, or naming the source
        std::string err;                   // "" when the run writes
        const char* target;                // the file the link leads to
    };
    const Case cases[] = {
        {"AnotherUsersLinkAsTheOutput",
         0,
         {"-o", "tmp/colleague.dxf", "-y", "src/a.dxf"},
         WriteErrorOf("src/a.dxf") + untrusted + "\n",
         "victim.dxf"},
        {"AnotherUsersLinkToAFolderOnTheWay",
         0,
         {"-o", "tmp/colleague-folder/x.dxf", "-y", "src/a.dxf"},
         "tolvaner-batch: the output 'tmp/colleague-folder/x.dxf' is not a path on a drive: " +
             untrusted + "\nTry 'tolvaner-batch --help' for more.\n",
         "victims/x.dxf"},
        {"AnotherUsersLinkToTheSourcesFolder",
         0,
         {"-m", "1", "-y", "tmp/colleague-folder/x.dxf"},
         "tmp/colleague-folder/x.dxf: cannot be read: " + untrusted + "\n",
         "victims/x.dxf"},
        {"AnotherUsersLinkAsTheSourceOfModeOne",
         0,
         {"-m", "1", "-y", "tmp/colleague.dxf"},
         "tmp/colleague.dxf: " + std::string(engine::kReadErrorMessage) + ": " + untrusted + "\n",
         "victim.dxf"},
        {"AnotherUsersLinkForAUser",
         kGranted,
         {"-o", "tmp/for-granted.dxf", "-y", "src/a.dxf"},
         WriteErrorOf("src/a.dxf") + untrusted + "\n",
         "granted.dxf"},
        {"TheFolderOwnersLink", 0, {"-o", "tmp/owner.dxf", "-y", "src/a.dxf"}, "", "victim.dxf"},
        {"TheRunningUsersLink", 0, {"-o", "tmp/root.dxf", "-y", "src/a.dxf"}, "", "victim.dxf"},
        {"AUsersOwnLink",
         kGranted,
         {"-o", "tmp/granted.dxf", "-y", "src/a.dxf"},
         "",
         "granted.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("victim.dxf", other);
        Write("victims/x.dxf", other);
        Write("granted.dxf", other);

        const ProgramResult result =
            c.user == 0 ? Run(Arguments(c.options)) : RunAs(c.user, Arguments(c.options));

        const bool usage = c.err.starts_with("tolvaner-batch: ");
        EXPECT_EQ(result.status, c.err.empty() ? 0 : usage ? 2 : 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(Read(c.target), c.err.empty() ? filtered : other);
        EXPECT_EQ(Read("src/a.dxf"), drawing);
        EXPECT_TRUE(fs::is_symlink(At("tmp/colleague.dxf")));
        EXPECT_TRUE(TemporaryFilesUnder(base()).empty());
    }
}

TEST_F(OtherUsers, EveryWriteFailureSaysWhy) {
    Write("src/a.dxf", drawing);
    Write("locked/a.dxf", other);  // the user's own file, in a folder only root may write
    ASSERT_EQ(::chown(At("locked/a.dxf").c_str(), kColleague, kTeam), 0);
    ASSERT_EQ(::chmod(At("locked").c_str(), 0755), 0);
    Write("sticky/a.dxf", other);  // another user's writable file in a sticky folder
    ASSERT_EQ(::chown(At("sticky/a.dxf").c_str(), kOwner, kTeam), 0);
    ASSERT_EQ(::chmod(At("sticky/a.dxf").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(At("sticky").c_str(), 01777), 0);
    Write("a-file", "");
    ASSERT_EQ(::chmod(At("src").c_str(), 0777), 0);
    const std::string longName(300, 'n');

    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string reason;  // what follows the message
    };
    const Case cases[] = {
        {"FolderTheUserCannotWrite",
         {"-m", "3", "-y", "-d", "locked"},
         platform::Explain({platform::FsError::AccessDenied, EACCES})},
        {"StickyFolder",
         {"-m", "3", "-y", "-d", "sticky"},
         platform::Explain({platform::FsError::CannotKeep, EPERM})},
        {"NameTooLong",
         {"-o", "src/" + longName + ".dxf"},
         platform::Explain({platform::FsError::InvalidPath, ENAMETOOLONG})},
        {"DestinationIsAFile",
         {"-m", "3", "-d", "a-file"},
         platform::Explain({platform::FsError::NotAFolder, ENOTDIR})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = c.options;
        options.push_back("src/a.dxf");

        const ProgramResult result = RunAs(kColleague, Arguments(options));

        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, WriteErrorOf("src/a.dxf") + c.reason + "\n");
    }
    EXPECT_EQ(Read("locked/a.dxf"), other);
    EXPECT_EQ(Read("sticky/a.dxf"), other);
}

// --- sources that are no drawing files ---

TEST_F(FileSystemEdges, DevicesAndFilesTooLargeToHoldAreReadErrorsAndTheRunGoesOn) {
    Write("src/huge.dxf", "");
    fs::resize_file(At("src/huge.dxf"), std::uintmax_t{1} << 40);  // sparse: a terabyte
    Write("src/good.dxf", drawing);
    // A socket: opening it fails, as it does for every program.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Bound under a short name (a socket's path is short), then moved in.
    const std::string shortPath = "/tmp/tolvaner-socket-" + std::to_string(::getpid());
    std::strcpy(address.sun_path, shortPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::rename(shortPath, At("src/socket.dxf"));
    fs::create_directories(At("out"));

    std::uint64_t bytesRead = 0;
    const ProgramResult run =
        RunCountingReads(Arguments({"-m", "3", "-d", "out", "src/huge.dxf", "/dev/zero",
                                    "src/socket.dxf", "src/good.dxf"}),
                         bytesRead);
    const ProgramResult listing =
        RunCountingReads({"--list-layers", "/dev/full", "/dev/zero", "src/huge.dxf"}, bytesRead);
    ::close(sock);

    EXPECT_EQ(run.status, 1);
    const platform::FsStatus tooLarge{platform::FsError::TooLarge};
    const platform::FsStatus device{platform::FsError::NotAFile};
    EXPECT_EQ(run.err, ReadError("src/huge.dxf", tooLarge) + ReadError("/dev/zero", device) +
                           ReadError("src/socket.dxf", {platform::FsError::NotAFile, ENXIO}));
    EXPECT_EQ(run.out, "1 written, 0 skipped, 3 failed; 2 entities removed, 0 recoloured\n");
    EXPECT_EQ(Read("out/good.dxf"), filtered);
    EXPECT_EQ(listing.status, 1);
    EXPECT_EQ(listing.err, ReadError("/dev/full", device) + ReadError("/dev/zero", device) +
                               ReadError("src/huge.dxf", tooLarge));
    EXPECT_LT(bytesRead, kReadsOfNoLargeFile) << "a device or a sparse file was read";
}

TEST_F(FileSystemEdges, ASettingsFileLargerThanTheFormatHoldsIsNotRead) {
    Write("tolvaner.ini", "");
    fs::resize_file(At("tolvaner.ini"), std::uintmax_t{2} << 30);  // sparse: 2 GB
    Write("a.dxf", drawing);

    std::uint64_t bytesRead = 0;
    const ProgramResult result = RunCountingReads({"-s", "tolvaner.ini", "a.dxf"}, bytesRead);

    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(Contains(result.err, "'tolvaner.ini' is larger than a settings file can be"))
        << result.err;
    // Refused by its size, before a read: not even the format's limit is read.
    EXPECT_LT(bytesRead, kReadsOfNoLargeFile);
}

// --- limits and signals ---

TEST_F(FileSystemEdges, AFileSizeLimitIsAWriteFailureOfThatFile) {
    const std::string big = Dxf(PaddedDrawing(20000, kDrawingLines));  // about 140 KB
    ASSERT_GT(big.size(), 64u * 1024);
    Write("src/big.dxf", big);
    Write("src/small.dxf", drawing);
    fs::create_directories(At("out"));

    // 128 blocks of 512 bytes: 64 KB.
    const ProgramResult result =
        RunThrough({"/bin/sh", "-c", "ulimit -f 128 && exec \"$0\" \"$@\""},
                   Arguments({"-m", "3", "-d", "out", "src/big.dxf", "src/small.dxf"}));

    EXPECT_EQ(result.status, 1) << "killed by SIGXFSZ?";
    EXPECT_EQ(result.err, WriteErrorOf("src/big.dxf") +
                              platform::Explain({platform::FsError::TooLarge, EFBIG}) + "\n");
    EXPECT_EQ(Read("out/small.dxf"), filtered);
    EXPECT_FALSE(fs::exists(At("out/big.dxf")));
    EXPECT_TRUE(TemporaryFilesUnder(At("out")).empty());
}

// The address sanitizer's shadow memory does not fit under an address limit.
#if !defined(__SANITIZE_ADDRESS__)
// A drawing of at least `bytes` bytes: LINE records on 1-0, which
// -t LINE,TEXT -l 1-0,壁 removes, and on 2-0, which stay. Unused where the
// sanitizer skips the one test that makes it.
[[maybe_unused]] std::string LargeDrawing(std::size_t bytes) {
    std::string text = Dxf({"  0", "SECTION", "  2", "ENTITIES"});
    const std::string removed = Dxf({"  0", "LINE", "  8", "1-0"});
    const std::string kept = Dxf({"  0", "LINE", "  8", "2-0"});
    text.reserve(bytes + 64);
    while (text.size() < bytes) text += text.size() % 2 == 0 ? removed : kept;
    return text + Dxf({"  0", "ENDSEC", "  0", "EOF"});
}
#endif

// Memory that cannot be had for one drawing, under a limit on the process's
// address space (ulimit -v): for its bytes, or for its result once its bytes
// are in. That drawing is a read failure with the reason; the drawings
// before and after it are written, the run ends with its summary.
TEST_F(FileSystemEdges, MemoryThatCannotBeHadIsAReadFailureOfThatFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address limit";
#else
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    constexpr std::size_t kLarge = 64 * kMiB;
    Write("src/s1.dxf", drawing);
    Write("src/g1.dxf", LargeDrawing(kLarge));
    Write("src/s2.dxf", drawing);
    const auto runUnder = [&](std::size_t addressSpace, const char* folder) {
        fs::remove_all(At(folder));
        fs::create_directories(At(folder));
        const std::string limit = std::to_string(addressSpace / 1024);
        return RunThrough({"/bin/sh", "-c", "ulimit -v " + limit + " && exec \"$0\" \"$@\""},
                          Arguments({"--max-lines", "0", "-m", "3", "-d", folder, "src/s1.dxf",
                                     "src/g1.dxf", "src/s2.dxf"}));
    };
    // The address space: about 8 MiB is the program itself.
    const ProgramResult result = runUnder(40 * kMiB, "out");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err,
              "src/g1.dxf: 読み込みｴﾗｰ: not enough memory (the program could not get the "
              "memory to hold the file: close other programs or raise the memory limit, then "
              "run it again)\n");
    EXPECT_EQ(result.out, "2 written, 0 skipped, 1 failed; 4 entities removed, 0 recoloured\n");
    EXPECT_TRUE(SameSnapshot({{"s1.dxf", filtered}, {"s2.dxf", filtered}}, SnapshotOf(At("out"))));

    // The result is written from the source's bytes: memory for the file
    // once, and not for a second copy, is enough; the bytes are those of a
    // run without a limit.
    const ProgramResult oneCopy = runUnder(kLarge + 48 * kMiB, "out");
    EXPECT_EQ(oneCopy.status, 0) << oneCopy.err;
    const ProgramResult unlimited = runUnder(std::size_t{16} << 30, "free");
    ASSERT_EQ(unlimited.status, 0) << unlimited.err;
    EXPECT_TRUE(SameSnapshot(SnapshotOf(At("free")), SnapshotOf(At("out"))));
#endif
}

class Signals : public FileSystemEdges {
protected:
    // Runs mode 3 over 40 large drawings (so that most signals come while a
    // result is being written) through `wrapper` (a program and its
    // arguments before tolvaner-batch's; none: the program itself), sends
    // SIGTERM, SIGINT, SIGHUP and SIGQUIT at several points, and checks each time the status,
    // that no temporary file stayed behind, and that every result is whole.
    void InterruptRuns(const std::vector<std::string>& wrapper) {
        const std::string big = Dxf(PaddedDrawing(64000, kDrawingLines));
        std::vector<std::string> command = wrapper;
        command.push_back(TOLVANER_BATCH_PROGRAM);
        for (const std::string& option : Arguments({"-m", "3", "-y", "-d", "out"})) {
            command.push_back(option);
        }
        for (int i = 0; i < 40; ++i) {
            const std::string name = "src/" + std::to_string(i) + ".dxf";
            Write(name, big);
            command.push_back(name);
        }
        fs::create_directories(At("whole"));
        ASSERT_EQ(Run(Arguments({"-m", "3", "-d", "whole", "src/0.dxf"})).status, 0);
        const std::string whole = Read("whole/0.dxf");
        const fs::path program = fs::canonical(TOLVANER_BATCH_PROGRAM);

        const auto results = [&] {
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(At("out"))) {
                found.push_back(entry.path());
            }
            return found;
        };
        // The signal comes when this many entries are in the folder; the
        // signals that end a session or quit a terminal at fewer points.
        const std::vector<std::size_t> everyPoint = {0, 1, 2, 3, 4, 5, 7, 10, 14, 20};
        const std::vector<std::size_t> somePoints = {0, 3, 10};
        const std::vector<std::pair<int, const std::vector<std::size_t>*>> signals = {
            {SIGTERM, &everyPoint},
            {SIGINT, &everyPoint},
            {SIGHUP, &somePoints},
            {SIGQUIT, &somePoints},
        };
        for (const auto& [signal, points] : signals) {
            for (const std::size_t written : *points) {
                SCOPED_TRACE("signal " + std::to_string(signal) + " after " +
                             std::to_string(written) + " entries");
                // A run that ends before its signal (this thread scheduled
                // late) is made again; a few times are plenty.
                bool signalled = false;
                for (int attempt = 0; attempt < 5 && !signalled; ++attempt) {
                    fs::remove_all(At("out"));
                    fs::create_directories(At("out"));
                    support::ChildProcess child(support::ChildProcess::Input::kNull);
                    ASSERT_TRUE(child.ready());
                    ASSERT_TRUE(child.Start(
                        command.front(),
                        std::vector<std::string>(command.begin() + 1, command.end()), base()));
                    // Not before the wrapper has become the program and the program
                    // catches the signals (its start may take a while, under a
                    // sanitizer above all): all four, since the shell of a wrapper
                    // catches SIGINT itself (CatchesEndingSignals).
                    const fs::path exe = "/proc/" + std::to_string(child.pid()) + "/exe";
                    std::error_code error;
                    while (fs::read_symlink(exe, error) != program && !error) {
                        std::this_thread::yield();
                    }
                    ASSERT_TRUE(WaitUntilCaught(child.pid()));
                    while (results().size() < written) std::this_thread::yield();
                    signalled = SignalWhenReached(child.pid(), signal,
                                                  [&] { return results().size() >= written; });
                    std::string out, err;
                    child.ReadToEnd(out, err);
                    const int status = child.Wait();
                    if (!signalled) {
                        ASSERT_EQ(status, 0)
                            << "the run ended before its signal, but not well: " << err;
                        continue;
                    }

                    EXPECT_EQ(status, 128 + signal) << err;
                    EXPECT_TRUE(TemporaryFilesUnder(base()).empty());
                    for (const fs::path& result : results()) {
                        EXPECT_TRUE(support::TempDrives::ReadBytes(result) == whole) << result;
                    }
                }
                EXPECT_TRUE(signalled) << "every run ended before its signal";
            }
        }
    }
};

TEST_F(Signals, LeaveNoTemporaryFileAndEndWithTheConventionalStatus) { InterruptRuns({}); }

TEST_F(Signals, RemoveANamedTemporaryFileWhereThereIsNoUnnamedOne) {
    // Without /proc an unnamed file cannot be given its name, so the program
    // writes named temporary files, as on a file system without O_TMPFILE:
    // a mount namespace of its own with an empty /proc.
    const std::vector<std::string> withoutProc = {
        "/usr/bin/unshare", "--mount", "/bin/sh", "-c",
        "mount -t tmpfs none /proc && exec \"$0\" \"$@\""};
    const ProgramResult trial = support::RunProgram(
        withoutProc.front(), {"--mount", "/bin/sh", "-c", "mount -t tmpfs none /proc"},
        support::RunSetup{base(), std::nullopt});
    if (trial.status != 0) {
        GTEST_SKIP() << "no mount namespace to hide /proc in: " << trial.err;
    }
    InterruptRuns(withoutProc);
}

// The fault as found: the run without /proc ended once, under load, by
// SIGINT itself (no status 130): the shell around it catches SIGINT while
// it waits for a command, and the test took that for the program's handler
// in the moment between the shell's exec and the program's start.
TEST_F(FileSystemEdges, AShellThatCatchesSigintIsNotTakenForTheProgram) {
    ASSERT_EQ(::mkfifo(At("go").c_str(), 0600), 0);
    support::ChildProcess shell(support::ChildProcess::Input::kNull);
    ASSERT_TRUE(shell.ready());
    ASSERT_TRUE(shell.Start(
        "/bin/sh", {"-c", "cat go >/dev/null; exec \"$0\" --version", TOLVANER_BATCH_PROGRAM},
        base()));
    // The shell waits for cat, which waits for a writer of the pipe.
    while ((CaughtSignals(shell.pid()) >> (SIGINT - 1) & 1) == 0) std::this_thread::yield();

    EXPECT_FALSE(CatchesEndingSignals(shell.pid()));

    ::close(::open(At("go").c_str(), O_WRONLY));
    std::string out, err;
    shell.ReadToEnd(out, err);
    EXPECT_EQ(shell.Wait(), 0) << err;
}

// --- names and reports ---

TEST_F(FileSystemEdges, NamesAWindowsPathCannotHoldFailAloneAndTheRunGoesOn) {
    const std::vector<std::pair<std::string, std::string>> odd = {
        {"src/a:b.dxf", "holds ':'"},
        {"src/why?.dxf", "holds '?'"},
        {"src/back\\slash.dxf", "holds '\\'"},
        {"src/dot.dxf.", "ends in a dot or a blank"},
        {"src/blank.dxf ", "ends in a dot or a blank"},
        {"src/bell\x07.dxf", "holds a control character"},
    };
    std::vector<std::string> options = {"-m", "3", "-d", "out", "src/good1.dxf"};
    Write("src/good1.dxf", drawing);
    for (const auto& [name, why] : odd) {
        Write(name, drawing);
        options.push_back(name);
    }
    Write("src/good2.dxf", drawing);
    options.push_back("src/good2.dxf");
    fs::create_directories(At("out"));

    const ProgramResult result = Run(Arguments(options));

    EXPECT_EQ(result.status, 1);
    for (const auto& [name, why] : odd) {
        EXPECT_TRUE(Contains(result.err, name + ": cannot be read: the name")) << result.err;
        EXPECT_TRUE(Contains(result.err, why)) << result.err;
    }
    EXPECT_TRUE(Contains(result.out, "2 written, 0 skipped, 6 failed")) << result.out;
    EXPECT_EQ(Read("out/good1.dxf"), filtered);
    EXPECT_EQ(Read("out/good2.dxf"), filtered);
}

// A pipe whose reader has gone, as `| head -1` leaves it once head has its
// line: made before the program starts (a FIFO opened for both, then for
// writing, then the first closed), so that every write meets it.
std::vector<std::string> WithClosedPipeOn(std::string_view stream) {
    return {"/bin/sh", "-c",
            "mkfifo pipe && exec 5<>pipe 6>pipe 5<&- && rm pipe && exec \"$0\" \"$@\" " +
                std::string(stream) + ">&6 6>&-"};
}

TEST_F(FileSystemEdges, AReaderThatWentAwayIsALostReport) {
    Write("a.dxf", drawing);
    Write("b.dxf", drawing);
    for (const auto& arguments :
         {Arguments({"--dry-run", "a.dxf", "b.dxf"}), std::vector<std::string>{"--help"}}) {
        SCOPED_TRACE(arguments.back());
        const ProgramResult result = RunThrough(WithClosedPipeOn("1"), arguments);

        EXPECT_EQ(result.status, 3) << "ended by SIGPIPE?";
        EXPECT_TRUE(
            Contains(result.err, "tolvaner-batch: cannot write the report to standard output: " +
                                     std::string(std::strerror(EPIPE)) + "\n"))
            << result.err;
    }

    // Without its error output the run still tries every file.
    fs::create_directories(At("out"));
    const ProgramResult result = RunThrough(
        WithClosedPipeOn("2"),
        Arguments({"-m", "3", "-d", "out", "missing.dxf", "a.dxf", "missing2.dxf", "b.dxf"}));
    EXPECT_EQ(result.status, 1) << "ended by SIGPIPE?";
    EXPECT_EQ(result.out, "2 written, 0 skipped, 2 failed; 4 entities removed, 0 recoloured\n");
    EXPECT_EQ(Read("out/a.dxf"), filtered);
    EXPECT_EQ(Read("out/b.dxf"), filtered);
}

TEST_F(FileSystemEdges, AReportThatCannotBeWrittenEndsWithAFailure) {
    Write("a.dxf", drawing);
    const std::vector<std::vector<std::string>> runs = {
        Arguments({"-m", "3", "-d", "out", "a.dxf"}),
        Arguments({"--dry-run", "a.dxf"}),
        {"--list-layers", "a.dxf"},
        {"--help"},
    };
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments.front() + " ... " + arguments.back());
        const ProgramResult result =
            RunThrough({"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"}, arguments);

        EXPECT_EQ(result.status, 3);
        EXPECT_TRUE(Contains(result.err,
                             "tolvaner-batch: cannot write the report to standard output: No space "
                             "left on device\n"))
            << result.err;
    }
}

}  // namespace
}  // namespace tolvaner::e2e
