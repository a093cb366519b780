// The size, free space and file system type of a drive's file system.
#include <gtest/gtest.h>

#include "platform/disk_space.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

// The temporary directory stands in as drive C:, so the figures come from whatever file system
// holds it. They differ from host to host, which is why relations are checked and not values.
TEST(DiskSpace, FiguresAndTypeOfTheDrivesFileSystem) {
    test::TempDir tmp;
    Drives drives({{'C', tmp.path().string(), ""}}, "/");
    auto space = disk_space(drives, 'C');
    ASSERT_TRUE(space.ok());
    EXPECT_GT(space->total_bytes, 0u);
    EXPECT_LE(space->free_bytes, space->total_bytes);
    // The total is counted in fragments: 1000 blocks of 4096 bytes would be 4096000 bytes.
    EXPECT_EQ(space->total_bytes, space->total_blocks * space->fragment_size);
    EXPECT_FALSE(space->file_system.empty());
    EXPECT_EQ(disk_space(drives, 'Q').status(), DosStatus::path_not_found);
    auto proc = disk_space_of("/proc");
    ASSERT_TRUE(proc.ok());
    EXPECT_EQ(proc->file_system, "proc");
}

}  // namespace
}  // namespace tuvo::platform
