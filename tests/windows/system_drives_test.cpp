// The system's drive table on Windows is the machine's drives.

#include <gtest/gtest.h>

#include <string>

#include "platform/drive_table.h"

#ifdef _WIN32

#include "platform/win32_api_win.h"

namespace tolvaner::platform {
namespace {

TEST(SystemDrives, AreTheLogicalDrivesEachOnItsRoot) {
    std::string expected;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((mask & (DWORD{1} << i)) != 0) expected += static_cast<char>('A' + i);
    }

    // The table is kept: a loop over the entries of the returned temporary
    // would read them after it is gone.
    const DriveTable table = DriveTable::System();
    std::string letters;
    for (const DriveEntry& drive : table.Entries()) {
        letters += drive.letter;
        const std::wstring root{static_cast<wchar_t>(drive.letter), L':', L'\\'};
        EXPECT_EQ(drive.root.native(), root) << "drive " << drive.letter;
    }
    EXPECT_EQ(letters, expected);
    EXPECT_NE(letters.find('C'), std::string::npos) << "every Windows has a C: drive";
}

}  // namespace
}  // namespace tolvaner::platform

#else

TEST(SystemDrives, NeedWindows) {
    GTEST_SKIP() << "the real drive letters come from GetLogicalDrives, which only Windows has";
}

#endif
