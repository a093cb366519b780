// A file or directory entry named in DOS terms, located on the host: the DOS
// directory that holds it, its DOS name, and the host names behind both. Every
// file service (dos_file.h, file_ops.h, attributes.h, safe_output.h) works on a
// Location, so a name is looked up once per operation. A location on a drive
// holds its directory open from the drive's root (drive_directory.h), and the
// services act relative to it: once located, an entry is never reached through
// a path that a link swapped in could send outside the drive.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_names.h"
#include "platform/drive_directory.h"
#include "platform/drives.h"
#include "platform/host_io.h"
#include "platform/result.h"

namespace tuvo::platform {

// Where an action on an entry goes: a directory descriptor (or AT_FDCWD) and a name in it.
struct EntryAt {
    int directory = -1;
    std::string name;
};

struct Location {
    char drive = 0;              // 0: a host directory on no drive
    std::string dos_directory;   // "\" or "\DOS\SUB" ("" off the drives)
    std::string host_directory;  // absolute host path of the directory
    DosName name;                // the DOS name looked up (or to be created)
    std::string host_name;       // the entry's host name; "" when no entry has the name
    bool outside_drive = false;  // a link whose target lies outside the drive: never followed
    // A listing has just seen a regular file there: an open need not look at the entry
    // first to keep clear of devices.
    bool listed_regular = false;
    // The directory, held open from the drive's root by the locator or the pass that located
    // the entry: every action goes through it. None for a directory on no drive (its path is
    // used); an invalid one when the directory could not be reached inside its drive.
    std::shared_ptr<const DriveDirectory> directory_handle;

    // Whether an entry of that name exists.
    bool exists() const { return !host_name.empty(); }
    // The entry's host path ("" when it does not exist).
    std::string host_path() const;
    // The DOS path of the entry: "\DOS\X.TXT".
    std::string dos_path() const;
    // Where an action on the entry goes (on `host_name` in its directory, when given): the
    // held directory and the name, or without one the working directory and the host path.
    // Nothing when the directory could not be reached inside its drive, or the entry does not
    // exist and no other name is given.
    std::optional<EntryAt> at(std::string_view other_host_name = {}) const;
};

// Locates a DOS path ("X.TXT", "SUB\X.TXT", "\DOS\X.TXT", "D:X.TXT") on a drive, relative to
// its current directory. path_not_found when a directory of the path does not exist or the
// last component is no valid name; a missing entry gives a Location that does not exist.
Result<Location> locate(const Drives& drives, char drive, std::string_view dos_path);

// Locates a DOS name in a resolved directory (the location holds the directory open).
Result<Location> locate_in(const Drives& drives, const DosDirectory& directory,
                           const DosName& name);

// Locates a DOS name without "~" in a resolved directory from the entries spelled as it is or
// in lower case, as locate_in would; nothing when neither exists (locate_in would then look
// through the whole directory). The caller gives it the directory it holds.
std::optional<Location> locate_spelled(const Drives& drives, const DosDirectory& directory,
                                       const DosName& name);

// Where a directory listing found an entry, kept so that the entry can be located
// again without another look at the disk.
struct ListedName {
    std::string host_name;       // "" when not known
    bool outside_drive = false;  // a link whose target lies outside the drive
    bool regular = false;        // a regular file when it was listed
};

// The location of an entry that a listing of the directory found under `listed`; `handle`,
// when given, is the directory held open (see hold_directory).
Location listed_location(const DosDirectory& directory, const DosName& name,
                         const ListedName& listed,
                         std::shared_ptr<const DriveDirectory> handle = nullptr);

// The directory held open from its drive's root for the locations of many of its entries; an
// invalid handle when it cannot be reached inside the drive (the locations then reach nothing).
std::shared_ptr<const DriveDirectory> hold_directory(const Drives& drives,
                                                     const DosDirectory& directory);

// Locates a DOS name in a host directory (a PATH directory, the executable's directory), which
// may lie on no drive.
Result<Location> locate_in_host_directory(const Drives& drives, const std::string& host_directory,
                                          const DosName& name);

}  // namespace tuvo::platform
