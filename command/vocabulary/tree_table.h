// The tree table: the directories the last /TD found on one drive, in the
// pre-order of its scan (or in the order /TD sorted them into), with their file
// counts and byte totals, the directory the scan started from, the totals and
// how many directories did not fit. /UT walks it and /DD reads it. Empty until
// a tree has been found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tuvo {

struct TreeDirectory {
    std::string path;  // the whole path with its leading "\" (the screen shows 64 characters)
    std::size_t files = 0;
    std::uint64_t bytes = 0;
};

struct TreeTable {
    static constexpr std::size_t kCapacity = 50;
    static constexpr std::size_t kPathWidth = 64;

    char drive = 0;  // the drive the tree was found on; 0 while there is none
    std::vector<TreeDirectory> directories;
    std::string root;  // the path the scan started from ("\" or "\DOS"); empty while none
    std::size_t total_files = 0;
    std::uint64_t total_bytes = 0;
    std::size_t left_out = 0;  // directories of the tree the table had no room for

    // Whether the table holds a tree of the drive.
    bool holds_tree_of(char letter) const { return drive != 0 && drive == letter; }
    // Whether a tree has been found at all.
    bool holds_tree() const { return drive != 0; }
};

}  // namespace tuvo
