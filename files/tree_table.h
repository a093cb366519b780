// The tree table: the directories the last /TD found on one drive, in the
// pre-order of its scan (or in the order /TD sorted them into), with their file
// counts and byte totals, the directory the scan started from and the totals.
// /UT walks it and /DD reads it. Empty until a tree has been found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tuvo {

struct TreeDirectory {
    std::string path;  // up to 64 characters, with its leading "\"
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

    // Whether the table holds a tree of the drive.
    bool holds_tree_of(char letter) const { return drive != 0 && drive == letter; }
    // Whether a tree has been found at all.
    bool holds_tree() const { return drive != 0; }
};

}  // namespace tuvo
