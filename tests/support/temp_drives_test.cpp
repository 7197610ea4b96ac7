/*
 * Follows the temporary drives through one life: two empty roots under a common base, bytes that
 * come back unchanged, different bases for two live objects, and no folder once the scope has
 * ended.
 */
#include "tests/support/temp_drives.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tolvaner::support {
namespace {

namespace fs = std::filesystem;

TEST(TempDrives, TwoFreshDrivesRemovedAtTheEnd) {
    fs::path base;
    {
        TempDrives drives;
        base = drives.base();
        ASSERT_EQ(drives.table().Entries().size(), 2u);
        EXPECT_EQ(drives.root('C'), base / "c");
        EXPECT_EQ(drives.root('d'), base / "d");
        EXPECT_TRUE(drives.root('E').empty());
        EXPECT_TRUE(fs::is_empty(drives.root('C')));

        // The explicit length keeps the final NUL, which a plain literal would lose.
        TempDrives::WriteBytes(drives.root('D') / "sub/a.dxf", std::string("\x81\x40\0", 3));
        EXPECT_EQ(TempDrives::ReadBytes(drives.root('D') / "sub/a.dxf"),
                  std::string("\x81\x40\0", 3));

        TempDrives other;
        EXPECT_NE(other.base(), base);
    }
    EXPECT_FALSE(fs::exists(base));
}

}  // namespace
}  // namespace tolvaner::support
