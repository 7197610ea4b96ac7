// Where an installed program keeps a user's settings: the marker the
// packages put beside the program, the user's folder from the environment,
// and the folder made for the user alone.

#include "platform/user_settings_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_drives.h"

namespace tolvaner::platform {
namespace {

namespace fs = std::filesystem;

// The program's file in an install tree, as the Debian package or the
// Windows installer lays it out, with or without the marker.
fs::path InstallTree(const fs::path& prefix, bool marked) {
#ifdef _WIN32
    const fs::path program = prefix / "tolvaner.exe";
    const fs::path marker = prefix / kInstalledMarker;
#else
    // Here the marker is not in the program's own folder: from prefix/bin the way leads up to the
    // prefix and down into share/tolvaner.
    const fs::path program = prefix / "bin/tolvaner";
    const fs::path marker = prefix / "share/tolvaner" / kInstalledMarker;
#endif
    fs::create_directories(program.parent_path());
    // The program is never run, so one byte is enough to make the file exist.
    std::ofstream(program).put('x');
    if (marked) {
        fs::create_directories(marker.parent_path());
        std::ofstream(marker) << "installed\n";
    }
    return program;
}

TEST(UserSettingsFolder, OnlyAProgramWithItsMarkerIsInstalled) {
    support::TempDrives temp;
    EXPECT_TRUE(IsInstalledProgram(InstallTree(temp.base() / "installed", true)));
    EXPECT_FALSE(IsInstalledProgram(InstallTree(temp.base() / "build", false)));
    // A folder of the marker's name is no marker.
    const fs::path program = InstallTree(temp.base() / "odd", false);
    // Together with the folder made next, this covers both layouts: share/tolvaner under the
    // prefix, and beside the program as on Windows.
    fs::create_directories(program.parent_path().parent_path() / "share/tolvaner" /
                           kInstalledMarker);
    fs::create_directories(program.parent_path() / kInstalledMarker);
    EXPECT_FALSE(IsInstalledProgram(program));
}

TEST(UserSettingsFolder, TheRunningProgramIsThisTest) {
    const std::optional<fs::path> program = RunningProgramFile();
    ASSERT_TRUE(program.has_value());
    // Looks for the name within the file name, which leaves room for a suffix such as .exe.
    EXPECT_NE(program->filename().string().find("tolvaner_platform_tests"), std::string::npos)
        << *program;
    EXPECT_FALSE(IsInstalledProgram(*program)) << "a build folder is no installation";
}

#ifndef _WIN32
// Sets or clears an environment variable for one case.
class ScopedVariable {
public:
    // A null value clears the variable, while an empty string sets it to empty; the cases below
    // need both. The old value is copied because the text getenv points to may not survive setenv.
    // The name is kept as a pointer only, so it must outlive the object, as a literal does.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // An empty optional means the variable was not set before, so it is removed again instead
        // of being left as an empty string.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the old value a second time, possibly over a later setting.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserSettingsFolder, FollowsTheXdgBaseDirectories) {
    struct Case {
        const char* name;
        const char* configHome;
        const char* home;
        const char* expected;
    };
    // XDG_CONFIG_HOME counts only when it is an absolute path; unset, empty or relative, it gives
    // way to .config under HOME. So "config" with /home/sato gives /home/sato/.config/tolvaner.
    const Case cases[] = {
        {"ConfigHome", "/srv/config", "/home/sato", "/srv/config/tolvaner"},
        {"NoConfigHome", nullptr, "/home/sato", "/home/sato/.config/tolvaner"},
        {"EmptyConfigHome", "", "/home/sato", "/home/sato/.config/tolvaner"},
        {"RelativeConfigHomeIsIgnored", "config", "/home/sato", "/home/sato/.config/tolvaner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set anew in each round and put back at its end, so no case sees the
        // values of the one before.
        ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(UserSettingsFolder(), std::optional<fs::path>(c.expected));
    }
    // Without HOME, the account's home.
    ScopedVariable configHome("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    // The account's home differs between machines, so only the shape of the path is checked:
    // absolute and ending in .config/tolvaner.
    const std::optional<fs::path> folder = UserSettingsFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->is_absolute()) << *folder;
    EXPECT_EQ(folder->filename(), "tolvaner");
    EXPECT_EQ(folder->parent_path().filename(), ".config");
}

TEST(UserSettingsFolder, IsMadeWithItsParentsForTheUserAlone) {
    support::TempDrives temp;
    // Gives the existing folder a mode that differs from the 0700 expected of new ones, so that a
    // change to it would show below.
    fs::permissions(temp.base(), fs::perms::all);
    const fs::path folder = temp.base() / "home/.config/tolvaner";

    ASSERT_TRUE(MakeUserFolder(folder));
    // Each of the three levels that were missing must be 0700, not just the last. Folders made in
    // the ordinary way under umask 022 would be 0755.
    for (const fs::path& made :
         {folder, folder.parent_path(), folder.parent_path().parent_path()}) {
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_EQ(fs::status(temp.base()).permissions(), fs::perms::all) << "an existing folder stays";
    EXPECT_TRUE(MakeUserFolder(folder)) << "a second start finds it";

    std::ofstream(temp.base() / "a-file").put('x');
    // A regular file stands where a parent folder is needed, so nothing can be made below it, and
    // the call reports this by returning false.
    EXPECT_FALSE(MakeUserFolder(temp.base() / "a-file/tolvaner"));
}
#endif

}  // namespace
}  // namespace tolvaner::platform
