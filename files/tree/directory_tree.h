// The directory tree of a drive: the scan that fills the tree table in the
// pre-order of a depth-first walk (each directory followed by its
// subdirectories before its next sibling), and the orderings the table is
// stored in (by path, by size, or as scanned). A tree of more than 50
// directories keeps the levels nearest the start: no directory is left out
// while a deeper one stays, and the ones left out are counted. Directories
// behind symbolic links are counted as entries, never entered; a directory that
// cannot be read stays in the table with nothing counted.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "command/vocabulary/tree_table.h"
#include "platform/drives.h"

namespace tuvo {

// Told before each directory the scan reads: how many it has reached (from 1) and the
// directory's DOS path (the progress of a long scan).
using ScanProgress = std::function<void(std::size_t reached, std::string_view path)>;

// Rebuilds the table from a scan that starts at a directory of a drive.
void scan_tree(const platform::Drives& drives, const platform::DosDirectory& start,
               TreeTable& table, const ScanProgress& progress = {});

// The line that says how many directories the table left out ("12 directories left out:
// the tree holds 50"); empty when it holds the whole tree.
std::string left_out_line(const TreeTable& table);

// The orders the table can be kept in.
enum class TreeOrder {
    by_path,  // ascending byte order of the paths
    by_size,  // ascending byte totals, then file counts, then paths
    as_scanned,
};

// Sorts the table's directories into an order (as scanned leaves them as they stand).
void order_tree(TreeTable& table, TreeOrder order);

}  // namespace tuvo
