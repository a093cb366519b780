// The tree scan over directory censuses, one per directory: the table grows by
// inserting each directory's subdirectories right after it, and whatever falls
// beyond the capacity is the end of the pre-order, so the table always holds its
// first 50 directories.
#include "files/tree/directory_tree.h"

#include <algorithm>
#include <tuple>

#include "platform/directory_census.h"

namespace tuvo {
namespace {

// Builds the tree table from a working list that is both the queue of directories to read and the
// result in its final order. Each entry pairs the table's record with a host path, which is needed
// only to read the directory and is dropped when the records move to the table. Sorting is a
// separate step that rearranges the stored records and leaves the drive, root and totals alone.
struct ScanEntry {
    TreeDirectory directory;
    std::string host_path;
};

// The root already ends in a backslash, so "\" and "DOS" give "\DOS", while "\DOS" and "BIN" give
// "\DOS\BIN".
std::string child_path(const std::string& parent, const std::string& name) {
    return parent == "\\" ? "\\" + name : parent + "\\" + name;
}

}  // namespace

void scan_tree(const platform::Drives& drives, const platform::DosDirectory& start,
               TreeTable& table) {
    std::vector<ScanEntry> scan;
    // One place above the capacity, because an insertion into a full list exceeds it briefly
    // before the last entry is dropped.
    scan.reserve(TreeTable::kCapacity + 1);
    scan.push_back(
        {TreeDirectory{start.dos_path.substr(0, TreeTable::kPathWidth)}, start.host_path});
    // The size is read afresh each round, as the list grows ahead of the index.
    for (std::size_t index = 0; index < scan.size(); ++index) {
        platform::DosDirectory directory{start.drive, scan[index].directory.path,
                                         scan[index].host_path};
        // Only the start may be a link; following one further down could lead back up the tree and
        // repeat it.
        const auto census = platform::take_census(
            drives, directory,
            index == 0 ? platform::CensusStart::any : platform::CensusStart::never_a_link);
        if (!census) continue;
        scan[index].directory.files = census->entries;
        scan[index].directory.bytes = census->bytes;
        // Inserting right behind the parent gives the pre-order: "\", "\A", "\B" becomes "\",
        // "\A", "\A\X", "\B" once "\A" is read.
        std::size_t insertion = index + 1;
        for (const platform::CensusSubdirectory& sub : census->subdirectories) {
            if (insertion >= TreeTable::kCapacity) break;
            std::string path = child_path(directory.dos_path, sub.name.plain());
            // No DOS path is longer than the table's path field.
            if (path.size() > TreeTable::kPathWidth) continue;
            scan.insert(scan.begin() + static_cast<std::ptrdiff_t>(insertion),
                        ScanEntry{TreeDirectory{std::move(path)}, sub.host_path});
            ++insertion;
            // The dropped entry lies behind the current index, so it was never read and no counts
            // are lost.
            if (scan.size() > TreeTable::kCapacity) scan.pop_back();
        }
    }
    table.drive = start.drive;
    table.root = start.dos_path;
    table.directories.clear();
    table.total_files = 0;
    table.total_bytes = 0;
    // The totals cover only the directories kept in the table.
    for (ScanEntry& entry : scan) {
        table.total_files += entry.directory.files;
        table.total_bytes += entry.directory.bytes;
        table.directories.push_back(std::move(entry.directory));
    }
}

void order_tree(TreeTable& table, TreeOrder order) {
    auto& directories = table.directories;
    switch (order) {
        case TreeOrder::by_path:
            // Plain byte order is not the tree's order: "\A-B" comes before "\A\C", because "-" is
            // lower than the backslash.
            std::stable_sort(
                directories.begin(), directories.end(),
                [](const TreeDirectory& a, const TreeDirectory& b) { return a.path < b.path; });
            return;
        case TreeOrder::by_size:
            std::stable_sort(directories.begin(), directories.end(),
                             [](const TreeDirectory& a, const TreeDirectory& b) {
                                 // Equal byte totals fall back to the file count, then the path:
                                 // 100 bytes in 2 files come before 100 bytes in 3.
                                 return std::tie(a.bytes, a.files, a.path) <
                                        std::tie(b.bytes, b.files, b.path);
                             });
            return;
        case TreeOrder::as_scanned:
            return;
    }
}

}  // namespace tuvo
