// The window program as the packages install it (the marker under
// share/tolvaner beside its bin/), started by two real users in "/", a folder
// neither may write, as `cd / && tolvaner` or a menu starts it: each gets a
// settings folder of their own, made at the first start in their home's
// .config (or $XDG_CONFIG_HOME), theirs alone, and nothing is written where
// the program started. Choosing and saving in the window is tested in
// process (tests/ui/settings_test.cpp, InstalledSettingsTest).

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/user_settings_folder.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/child_process.h"

namespace tolvaner::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kSato = 61101;
constexpr uid_t kTanaka = 61102;

// Waits (at most 20 s) for a folder that a started program makes.
bool WaitForFolder(const fs::path& folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        if (fs::is_directory(folder, error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class InstalledWindow : public E2eTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "starting the window as two users needs root";
        if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as a user";
        fs::permissions(base(), fs::perms::all);
        // The install tree: the built program copied to usr/bin, its marker.
        program_ = At("usr/bin/tolvaner");
        fs::create_directories(program_.parent_path());
        fs::copy_file(TOLVANER_WINDOW_PROGRAM, program_);
        fs::permissions(program_, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
        fs::create_directories(At("usr/share/tolvaner"));
        std::ofstream(At("usr/share/tolvaner") / platform::kInstalledMarker) << "installed\n";
    }

    fs::path Home(uid_t user) const {
        const fs::path home = At("home/" + std::to_string(user));
        fs::create_directories(home);
        EXPECT_EQ(::chown(home.c_str(), user, user), 0);
        fs::permissions(home, fs::perms::owner_all);
        return home;
    }

    // Starts the installed window as `user` in "/" with `environment`, waits
    // until `folder` is there, ends it as a session's end would.
    void StartUntilFolder(uid_t user, std::vector<std::string> environment,
                          const fs::path& folder) {
        std::vector<std::string> arguments = {"--reuid=" + std::to_string(user),
                                              "--regid=" + std::to_string(user),
                                              "--clear-groups",
                                              "--",
                                              "/usr/bin/env",
                                              "-u",
                                              "XDG_CONFIG_HOME",
                                              "QT_QPA_PLATFORM=offscreen"};
        arguments.insert(arguments.end(), environment.begin(), environment.end());
        arguments.push_back(program_.string());
        support::ChildProcess window(support::ChildProcess::Input::kNull);
        ASSERT_TRUE(window.ready());
        ASSERT_TRUE(window.Start("/usr/bin/setpriv", arguments, "/"));
        const bool made = WaitForFolder(folder);
        ::kill(window.pid(), SIGTERM);
        std::string out, err;
        window.ReadToEnd(out, err);
        window.Wait();
        ASSERT_TRUE(made) << folder << " was not made\n" << err;
    }

    fs::path program_;
};

void ExpectTheUsersAlone(const fs::path& folder, uid_t user) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_uid, user) << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
}

TEST_F(InstalledWindow, EachUserGetsASettingsFolderOfTheirOwn) {
    const fs::path sato = Home(kSato);
    const fs::path tanaka = Home(kTanaka);
    const fs::path tanakaConfig = tanaka / "config";

    ASSERT_NO_FATAL_FAILURE(
        StartUntilFolder(kSato, {"HOME=" + sato.string()}, sato / ".config/tolvaner"));
    ASSERT_NO_FATAL_FAILURE(StartUntilFolder(
        kTanaka, {"HOME=" + tanaka.string(), "XDG_CONFIG_HOME=" + tanakaConfig.string()},
        tanakaConfig / "tolvaner"));

    ExpectTheUsersAlone(sato / ".config", kSato);
    ExpectTheUsersAlone(sato / ".config/tolvaner", kSato);
    ExpectTheUsersAlone(tanakaConfig / "tolvaner", kTanaka);
    EXPECT_FALSE(fs::exists(tanaka / ".config/tolvaner")) << "XDG_CONFIG_HOME wins over HOME";
    EXPECT_FALSE(fs::exists(sato / "tolvaner.ini"));
    EXPECT_FALSE(fs::exists("/tolvaner.ini"));
}

}  // namespace
}  // namespace tolvaner::e2e
