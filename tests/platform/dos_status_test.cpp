// The DOS statuses the errno values of the host map to, and a failure that never reads as success.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/result.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

TEST(DosStatuses, ErrnoValuesMapToTheStatusesTuvoTellsApart) {
    struct Case {
        int error;
        DosStatus status;
    };
    const Case cases[] = {
        {ENOENT, DosStatus::path_not_found},
        {ENOTDIR, DosStatus::path_not_found},
        {EACCES, DosStatus::access_denied},
        {EPERM, DosStatus::access_denied},
        {EEXIST, DosStatus::access_denied},
        {ENOTEMPTY, DosStatus::access_denied},
        {EBUSY, DosStatus::current_directory},
        {EXDEV, DosStatus::not_same_device},
        {ENOSPC, DosStatus::disk_full},
        {EDQUOT, DosStatus::disk_full},
        {EIO, DosStatus::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(status_from_errno(c.error), c.status) << c.error;
    Result<int> failed = DosStatus::ok;  // a failure can never read as success
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.status(), DosStatus::other);
}

}  // namespace
}  // namespace tuvo::platform
