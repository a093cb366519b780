// The directory search (DOS search first / search next): the entries of one DOS
// directory of a drive whose 11-character name matches a pattern, in directory
// order, with their attributes, size and modification time. Every entry is
// searched: files of any attributes, directories, "." and ".." (not in a
// drive's root), and the volume label, which comes first in the root.
//
// Names are mapped for the whole directory without touching any inode; only the
// entries that match are looked at (stat and stored attributes), so a search
// for a few names in a huge directory costs little more than reading it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/directory_names.h"
#include "platform/dos_names.h"
#include "platform/drives.h"
#include "platform/host_io.h"
#include "platform/result.h"

namespace tuvo::platform {

// One entry found by a search.
struct DirEntry {
    DosName name;                 // name.normalized() "NAME    .EXT", name.plain() "NAME.EXT"
    std::string host_name;        // "" for the volume label; "." and ".." for those entries
    bool outside_drive = false;   // a link that leads outside the drive
    bool regular = false;         // a regular file (also through a link inside the drive)
    std::uint8_t attributes = 0;  // the bits of attributes.h (V for the label)
    std::uint64_t size = 0;       // 0 for directories, the label and special files
    Timestamp modified;           // the modification time
    LocalTime local;              // the modification time in local time
};

// How much a search learns of each entry beyond its name and kind. A caller that looks at
// the files' contents alone needs no attributes stored with them (S, A, and H beyond the
// name): its entries are seen as ones without stored attributes. One that also neither sorts
// nor selects by size, date or attribute needs no look at a regular file at all: such a file
// is then seen with size 0, no date, and the attributes of a writable file without stored ones.
enum class EntryDetail { full, no_stored_attributes, kinds_only };

class DirectorySearch {
  public:
    // Starts a search of a directory of a drive ("" or "." for its current directory).
    static Result<DirectorySearch> start(const Drives& drives, char drive,
                                         std::string_view dos_directory, const DosPattern& pattern,
                                         EntryDetail detail = EntryDetail::full);

    // The next matching entry, or nothing when the search is done.
    std::optional<DirEntry> next();
    // The name of the next matching entry that is neither a directory nor the label
    // (nor "." or ".."); only links and entries of a kind the directory does not
    // tell are looked at, so a search for names alone reads the directory and no inode.
    std::optional<DosName> next_file_name();
    // The directory searched.
    const DosDirectory& directory() const { return directory_; }

  private:
    DirectorySearch(DosDirectory directory, DirectoryNames names, DosPattern pattern,
                    host::UniqueFd directory_fd, std::string real_root);
    std::optional<DirEntry> entry_at(std::size_t index) const;

    DosDirectory directory_;
    DirectoryNames names_;
    DosPattern pattern_;
    host::UniqueFd directory_fd_;
    std::string real_root_;  // the drive's root for the check of links ("/": none)
    EntryDetail detail_ = EntryDetail::full;
    std::vector<DirEntry> leading_;  // the label, "." and "..", ahead of the names
    std::size_t leading_index_ = 0;
    std::size_t index_ = 0;
};

}  // namespace tuvo::platform
