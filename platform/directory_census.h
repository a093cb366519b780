// The census of one directory for the directory tree: how many entries a
// search of it returns (files of every attribute, subdirectories, the volume
// label in a drive's root, "." and ".." elsewhere), the bytes of the entries
// that are not directories, and its subdirectories in directory order, with
// the host paths to take their census in turn.
//
// It costs what reading the directory and one stat of each file cost: no
// stored attributes are read. A symbolic link counts as the entry it leads to
// (a directory or a file), but is never offered as a subdirectory, so a walk
// over the census never follows a link and cannot loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/dos_status.h"
#include "platform/drives.h"

namespace tuvo::platform {

struct CensusSubdirectory {
    DosName name;
    std::string host_path;
};

struct DirectoryCensus {
    std::size_t entries = 0;
    std::uint64_t bytes = 0;
    std::vector<CensusSubdirectory> subdirectories;
};

// How the directory itself may be reached.
enum class CensusStart {
    any,           // a directory the user named: its path may hold links the drive follows
    never_a_link,  // a subdirectory found by a census: refused when it has become a link
};

// Takes the census of a directory of a drive. path_not_found when it is no
// directory (or has become a link); access_denied when it cannot be read.
Result<DirectoryCensus> take_census(const Drives& drives, const DosDirectory& directory,
                                    CensusStart start);

// How many directories lie below a host directory (a census of each would offer them all),
// found by reading the directories alone: no file is looked at and no link followed. What
// cannot be read is counted without what is below it.
std::size_t count_directories_below(const std::string& host_directory);

}  // namespace tuvo::platform
