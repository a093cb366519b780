// Operations on directory entries named by Location: delete, rename and move
// (never over an existing entry), make and remove directories, set the date and
// time. Failures are the DOS statuses of dos_status.h.
#pragma once

#include "platform/clock.h"
#include "platform/dos_status.h"
#include "platform/drives.h"
#include "platform/location.h"

namespace tuvo::platform {

// Deletes a file, hidden and system ones included (a link is removed, not its target).
// access_denied for a read-only file or a directory; other when it does not exist.
DosStatus delete_file(const Location& file);

// Whether the entry is a symbolic link (false when it cannot be looked at).
bool is_symbolic_link(const Location& entry);

// Renames an entry within its directory or moves it to another directory of the same drive.
// not_same_device across drives; access_denied when `to` exists (nothing is ever replaced);
// other when `from` does not exist. The new host name follows choose_host_name with `from`
// as the source and is stored in `to`. Current directories follow a renamed directory.
DosStatus rename_entry(Drives& drives, const Location& from, Location& to);

// Makes a directory (its host name in capitals, stored in `directory`); access_denied when
// an entry of that name exists.
DosStatus make_directory(Location& directory);

// Removes an empty directory. current_directory when it is a drive's root or current
// directory or the process's working directory; access_denied when it is not empty;
// path_not_found when there is no such directory, or when it or a directory on its way
// from the drive's root is a symbolic link (nothing is removed through a link).
DosStatus remove_directory(const Drives& drives, const Location& directory);

// Sets an entry's modification time, to the nanosecond.
DosStatus set_modification_time(const Location& entry, Timestamp time);

}  // namespace tuvo::platform
