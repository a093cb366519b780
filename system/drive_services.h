// The drive, directory and file services the command processor uses beyond the
// drive table's own (platform::Drives: the current drive and each drive's
// current directory), in DOS terms: the making of a directory, the directory
// search that yields directory records, and the files of spool output.
// Everything here rests on the platform layer.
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

// Makes one directory; false when it exists or cannot be made.
bool make_directory(platform::Drives& drives, char drive, std::string_view path);

// One entry found by the directory search.
struct DirectoryHit {
    std::string name;  // 11 characters: name (8) and extension (3), blank-padded
    DirectoryRecord record;
    platform::ListedName listed;  // where the entry lies on the host
};

// The platform's directory search over the current directory of a drive, each
// entry as its directory record: every entry (files of every attribute,
// directories with "." and "..", the volume label) whose 11-character name
// matches the pattern, "?" matching any character.
class RecordSearch {
  public:
    RecordSearch(platform::Drives& drives, char drive, std::string_view pattern11,
                 platform::EntryDetail detail = platform::EntryDetail::full);
    ~RecordSearch();
    RecordSearch(const RecordSearch&) = delete;
    RecordSearch& operator=(const RecordSearch&) = delete;

    // The next matching entry, or nothing at the end of the directory.
    std::optional<DirectoryHit> next();
    // The 11-character name of the next matching entry that is neither a directory nor
    // the volume label, found without reading the entry's record.
    std::optional<std::string> next_file_name();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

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
