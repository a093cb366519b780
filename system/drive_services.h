// The drive, directory and file services the command processor uses, in DOS
// terms and on the drives: the current drive, each drive's current
// directory, the directory search that yields directory records, free space,
// and the files of report output. Everything here rests on the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dir_search.h"
#include "platform/drives.h"
#include "platform/location.h"
#include "system/selection.h"

namespace tuvo {

// The letters of the drives that exist, in order.
std::string existing_drives(platform::Drives& drives);

// The current drive.
char current_drive(const platform::Drives& drives);
// Makes a drive current; false when it does not exist.
bool select_drive(platform::Drives& drives, char drive);

// The current directory of a drive, with its leading "\" ("\" for the root).
std::string current_directory(const platform::Drives& drives, char drive);
// Makes a directory (relative to the drive's current directory, or absolute) current on its drive.
bool change_directory(platform::Drives& drives, char drive, std::string_view path);
// Makes one directory; false when it exists or cannot be made.
bool make_directory(platform::Drives& drives, char drive, std::string_view path);

// One entry found by the directory search.
struct DirectoryHit {
    std::string name;  // 11 characters: name (8) and extension (3), blank-padded
    DirectoryRecord record;
    platform::ListedName listed;  // where the entry lies on the host
};

// The directory search over the current directory of a drive: every entry
// (files of every attribute, directories with "." and "..", the volume label)
// whose 11-character name matches the pattern, "?" matching any character.
class DirectorySearch {
  public:
    DirectorySearch(platform::Drives& drives, char drive, std::string_view pattern11,
                    platform::EntryDetail detail = platform::EntryDetail::full);
    ~DirectorySearch();
    DirectorySearch(const DirectorySearch&) = delete;
    DirectorySearch& operator=(const DirectorySearch&) = delete;

    // The next matching entry, or nothing at the end of the directory.
    std::optional<DirectoryHit> next();
    // The 11-character name of the next matching entry that is neither a directory nor
    // the volume label, found without reading the entry's record.
    std::optional<std::string> next_file_name();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The space of a drive's file system.
struct DiskSpace {
    bool known = false;
    std::uint64_t free_bytes = 0;
    std::uint64_t total_bytes = 0;
    std::uint64_t free_clusters = 0;
    std::uint64_t total_clusters = 0;
    std::uint64_t bytes_per_sector = 0;
    std::uint64_t sectors_per_cluster = 1;
    std::string file_system;  // the file system's type name ("ext4", "tmpfs")
};

// The free and total space of a drive.
DiskSpace disk_space(platform::Drives& drives, char drive);

// A text file written at its end: opened (or created) in the current directory
// of a drive, with trailing end-of-file marks (Ctrl-Z, NUL) of an existing file
// dropped so that new text follows the old text directly.
class AppendFile {
  public:
    AppendFile();
    ~AppendFile();
    AppendFile(AppendFile&&) noexcept;
    AppendFile& operator=(AppendFile&&) noexcept;

    // Opens or creates the file by its 11-character DOS name; false when it cannot.
    bool open(platform::Drives& drives, char drive, std::string_view name11);
    bool is_open() const;
    // Writes bytes at the end; false on a write error.
    bool write(std::string_view bytes);
    void close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tuvo
