// errno values of the host calls, mapped to the DOS statuses TUVO tells apart.
#include "platform/dos_status.h"

#include <cerrno>

namespace tuvo::platform {
namespace {

struct ErrnoStatus {
    int error;
    DosStatus status;
};

// ENOENT counts as a missing path here; DosFile::open_existing turns it into other itself before
// it would ask this table.
constexpr ErrnoStatus kErrnoStatuses[] = {
    {ENOENT, DosStatus::path_not_found},
    {ENOTDIR, DosStatus::path_not_found},
    {ENAMETOOLONG, DosStatus::path_not_found},
    {ELOOP, DosStatus::path_not_found},
    {EACCES, DosStatus::access_denied},
    {EPERM, DosStatus::access_denied},
    {EEXIST, DosStatus::access_denied},
    {ENOTEMPTY, DosStatus::access_denied},
    {EROFS, DosStatus::access_denied},
    {EISDIR, DosStatus::access_denied},
    {EBUSY, DosStatus::current_directory},
    {EXDEV, DosStatus::not_same_device},
    {ENOSPC, DosStatus::disk_full},
    {EDQUOT, DosStatus::disk_full},
    {EFBIG, DosStatus::disk_full},
};

}  // namespace

DosStatus status_from_errno(int error) {
    // An errno outside the table, 0 included, gives other, so a failed call is never reported as
    // ok.
    for (const auto& entry : kErrnoStatuses) {
        if (entry.error == error) return entry.status;
    }
    return DosStatus::other;
}

DosStatus status_from_last_error() {
    // To be called straight after the failed call, before another call can change errno.
    return status_from_errno(errno);
}

}  // namespace tuvo::platform
