// statvfs for the figures; the type from /proc/self/mountinfo (by device
// number), or from the statfs magic number where that fails.
#include "platform/disk_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tuvo::platform {
namespace {

// Reports the size, free space and type of the file system that holds a host directory; a drive is
// first turned into its host current directory. Only a failing statvfs makes the query fail. The
// later statfs and stat calls are best effort: if the mount table yields no type, the magic number
// is looked up by name, and an unlisted number is shown in hex.
struct MagicName {
    std::uint64_t magic;
    const char* name;
};

constexpr MagicName kFileSystemMagics[] = {
    {0xEF53, "ext4"},         {0x01021994, "tmpfs"},    {0x9123683E, "btrfs"},
    {0x58465342, "xfs"},      {0x794C7630, "overlay"},  {0x6969, "nfs"},
    {0x4D44, "vfat"},         {0x2011BAB0, "exfat"},    {0x5346544E, "ntfs"},
    {0xFF534D42, "cifs"},     {0xFE534D42, "smb2"},     {0x65735546, "fuse"},
    {0x2FC12FC1, "zfs"},      {0x73717368, "squashfs"}, {0x858458F6, "ramfs"},
    {0x01021997, "9p"},       {0x9660, "iso9660"},      {0x15013346, "udf"},
    {0xF2F52010, "f2fs"},     {0x3153464A, "jfs"},      {0x52654973, "reiserfs"},
    {0xCA451A4E, "bcachefs"}, {0x9FA0, "proc"},         {0x62656572, "sysfs"},
};

std::string name_of_magic(std::uint64_t magic) {
    for (const auto& entry : kFileSystemMagics) {
        if (entry.magic == magic) return entry.name;
    }
    char text[24];
    // The longest result, "0x" with 16 digits and the terminator, takes 19 of the 24 bytes.
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(magic));
    return text;
}

// The type mountinfo gives for the file system of a device ("" when none is found).
std::string mounted_type(dev_t device) {
    std::ifstream mountinfo("/proc/self/mountinfo");
    std::string line;
    std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers;
        fields >> id >> parent >> numbers;
        if (numbers != wanted) continue;
        // A varying number of optional fields precedes " - ", so the type can't be found by
        // counting fields from the start.
        std::size_t separator = line.find(" - ");
        if (separator == std::string::npos) continue;
        std::istringstream tail(line.substr(separator + 3));
        std::string type;
        tail >> type;
        return type;
    }
    return {};
}

}  // namespace

Result<DiskSpace> disk_space(const Drives& drives, char drive) {
    if (!drives.exists(drive)) return DosStatus::path_not_found;
    return disk_space_of(drives.host_current_directory(drive));
}

Result<DiskSpace> disk_space_of(const std::string& host_directory) {
    struct statvfs vfs {};
    if (statvfs(host_directory.c_str(), &vfs) != 0) return status_from_last_error();
    DiskSpace space;
    space.fragment_size = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    space.total_blocks = vfs.f_blocks;
    // f_bavail leaves out blocks reserved for privileged users, so total minus free can exceed
    // what files occupy.
    space.free_blocks = vfs.f_bavail;
    space.total_bytes = space.total_blocks * space.fragment_size;
    space.free_bytes = space.free_blocks * space.fragment_size;
    struct statfs fs {};
    if (statfs(host_directory.c_str(), &fs) == 0) {
        // f_type may be a signed 32-bit value: 0x9123683E would widen to 0xFFFFFFFF9123683E and
        // match no table row without the mask.
        space.magic = static_cast<std::uint64_t>(fs.f_type) & 0xFFFFFFFFULL;
    }
    struct stat st {};
    // Some file systems, such as btrfs with subvolumes, report an st_dev that mountinfo doesn't
    // list; the type then stays empty and the magic number decides.
    if (stat(host_directory.c_str(), &st) == 0) space.file_system = mounted_type(st.st_dev);
    if (space.file_system.empty()) space.file_system = name_of_magic(space.magic);
    return space;
}

}  // namespace tuvo::platform
