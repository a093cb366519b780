// Free space and size of the file system holding a drive, as statvfs tells
// them, and the name of its type (a host file system has no DOS parameter
// block; the disk information screen shows that plainly with this name).
#pragma once

#include <cstdint>
#include <string>

#include "platform/drives.h"
#include "platform/result.h"

namespace tuvo::platform {

struct DiskSpace {
    std::uint64_t free_bytes = 0;  // available to TUVO's user
    std::uint64_t total_bytes = 0;
    std::uint64_t fragment_size = 0;  // the "bytes per sector" of the host file system
    std::uint64_t total_blocks = 0;   // in fragments
    std::uint64_t free_blocks = 0;    // in fragments, available to TUVO's user
    std::string file_system;          // "ext4", "tmpfs", ... or the magic number "0x1234ABCD"
    std::uint64_t magic = 0;          // statfs f_type
};

// The space of a drive's file system (measured at its current directory).
Result<DiskSpace> disk_space(const Drives& drives, char drive);

// The space of the file system holding a host directory.
Result<DiskSpace> disk_space_of(const std::string& host_directory);

}  // namespace tuvo::platform
