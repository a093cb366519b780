// Many DOS names looked up in one directory from a single reading of it: the
// answers locate_in gives, without reading the directory again for every name
// that is not there (a copy of many files into a directory would otherwise
// cost time that grows with the square of their number). Entries that TUVO
// itself adds while the lookup is in use are told to it and found from then on.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/directory_names.h"
#include "platform/dos_names.h"
#include "platform/drives.h"
#include "platform/location.h"
#include "platform/result.h"

namespace tuvo::platform {

class DirectoryLookup {
  public:
    // Reads the 8.3 view of a directory.
    static Result<DirectoryLookup> read(const Drives& drives, const DosDirectory& directory);

    // The directory looked in.
    const DosDirectory& directory() const { return directory_; }
    // Locates a DOS name in the directory, as locate_in does.
    Result<Location> locate(const DosName& name) const;
    // Records an entry TUVO has just made in the directory (created, renamed or moved there).
    void added(const Location& entry);

  private:
    DosDirectory directory_;
    const Drives* drives_ = nullptr;
    std::unordered_map<std::string, std::string> host_names_;  // 11 DOS characters → host name
    std::unordered_set<std::string> clashing_;  // names that host names of a clash fold to
};

}  // namespace tuvo::platform
