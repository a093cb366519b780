// The tree scan over directory censuses, one per directory, level by level
// from the start: the table takes directories in that order until it is full,
// each remembering its subdirectories, and the directories beyond are only
// counted. The kept ones are then set out in pre-order.
#include "files/tree/directory_tree.h"

#include <algorithm>
#include <tuple>

#include "platform/directory_census.h"

namespace tuvo {
namespace {

struct ScanEntry {
    TreeDirectory directory;
    std::string host_path;
    std::vector<std::size_t> children;  // indexes of the kept subdirectories, in census order
};

// The root already ends in a backslash, so "\" and "DOS" give "\DOS", while "\DOS" and "BIN" give
// "\DOS\BIN".
std::string child_path(const std::string& parent, const std::string& name) {
    return parent == "\\" ? "\\" + name : parent + "\\" + name;
}

// A directory the table had no room for.
struct LeftOut {
    std::string dos_path;
    std::string host_path;
};

// The directories the table had no room for, with every directory below them.
std::size_t count_left_out(const std::vector<LeftOut>& directories, std::size_t reached,
                           const ScanProgress& progress) {
    std::size_t count = directories.size();
    for (const LeftOut& directory : directories) {
        if (progress) progress(reached + count, directory.dos_path);
        count += platform::count_directories_below(directory.host_path);
    }
    return count;
}

void append_in_pre_order(std::vector<ScanEntry>& scan, std::size_t index, TreeTable& table) {
    table.total_files += scan[index].directory.files;
    table.total_bytes += scan[index].directory.bytes;
    table.directories.push_back(std::move(scan[index].directory));
    for (const std::size_t child : scan[index].children)
        append_in_pre_order(scan, child, table);
}

}  // namespace

void scan_tree(const platform::Drives& drives, const platform::DosDirectory& start,
               TreeTable& table, const ScanProgress& progress) {
    std::vector<ScanEntry> scan;
    scan.reserve(TreeTable::kCapacity);
    scan.push_back({TreeDirectory{start.dos_path}, start.host_path, {}});
    std::vector<LeftOut> left_out;
    // The table grows at its end while it is read from the front: level after level.
    for (std::size_t index = 0; index < scan.size(); ++index) {
        platform::DosDirectory directory{start.drive, scan[index].directory.path,
                                         scan[index].host_path};
        if (progress) progress(index + 1, directory.dos_path);
        const auto census = platform::take_census(
            drives, directory,
            index == 0 ? platform::CensusStart::any : platform::CensusStart::never_a_link);
        if (!census) continue;
        scan[index].directory.files = census->entries;
        scan[index].directory.bytes = census->bytes;
        for (const platform::CensusSubdirectory& sub : census->subdirectories) {
            if (scan.size() < TreeTable::kCapacity) {
                scan[index].children.push_back(scan.size());
                scan.push_back({TreeDirectory{child_path(directory.dos_path, sub.name.plain())},
                                sub.host_path,
                                {}});
            } else {
                left_out.push_back(
                    {child_path(directory.dos_path, sub.name.plain()), sub.host_path});
            }
        }
    }
    table.drive = start.drive;
    table.root = start.dos_path;
    table.directories.clear();
    table.total_files = 0;
    table.total_bytes = 0;
    table.left_out = count_left_out(left_out, scan.size(), progress);
    append_in_pre_order(scan, 0, table);
}

std::string left_out_line(const TreeTable& table) {
    if (table.left_out == 0) return {};
    return std::to_string(table.left_out) + " director" + (table.left_out == 1 ? "y" : "ies") +
           " left out: the tree holds " + std::to_string(TreeTable::kCapacity);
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
