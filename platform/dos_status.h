// The outcome of every platform service, in the DOS error codes TUVO tells
// apart: a service either succeeds or answers one of these statuses (a
// service that yields a value returns it in a platform::Result).
#pragma once

#include <cstdint>

namespace tuvo::platform {

enum class [[nodiscard]] DosStatus : std::uint8_t{
    ok = 0,
    other = 2,               // file not found, in use, or refused for another reason (X38)
    path_not_found = 3,      // a directory of the path does not exist
    access_denied = 5,       // exists already, read-only, not empty, no permission
    current_directory = 16,  // a drive's current directory (or root) cannot be removed
    not_same_device = 17,    // a rename between two drives
    disk_full = 39,          // a write found no room
};

// The DOS status for an errno value left by a failed host call.
DosStatus status_from_errno(int error);

// The status of the host call that just failed (reads errno).
DosStatus status_from_last_error();

}  // namespace tuvo::platform
