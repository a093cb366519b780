// The tree scan over real directories: what each directory's file count and
// byte total take in, the pre-order of the table and its three orderings, the
// levels nearest the start kept of a tree bigger than the table, paths longer
// than the screen shows, and symbolic links counted but never entered.
#include "files/tree/directory_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

platform::Drives drives_on(const TempDir& c, const std::string& label = "") {
    return platform::Drives({{'C', c.path().string(), label}}, c.path().string());
}

TreeTable scan(const platform::Drives& drives, const std::string& start = "\\") {
    TreeTable table;
    const auto directory = drives.resolve_directory('C', start);
    EXPECT_TRUE(directory.ok());
    if (directory) scan_tree(drives, *directory, table);
    return table;
}

std::vector<std::string> paths_of(const TreeTable& table) {
    std::vector<std::string> paths;
    for (const TreeDirectory& directory : table.directories)
        paths.push_back(directory.path);
    return paths;
}

const TreeDirectory* find(const TreeTable& table, const std::string& path) {
    for (const TreeDirectory& directory : table.directories)
        if (directory.path == path) return &directory;
    return nullptr;
}

// The pre-order of a host tree as its directories list their entries (names in capitals).
void pre_order(const fs::path& host, const std::string& path, std::vector<std::string>& out) {
    out.push_back(path);
    for (const auto& entry : fs::directory_iterator(host)) {
        if (!entry.is_directory() || entry.is_symlink()) continue;
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        pre_order(entry.path(), (path == "\\" ? "" : path) + "\\" + name, out);
    }
}

TEST(TreeScan, CountsEveryEntryASearchReturnsAndTheBytesOfFiles) {
    TempDir c;
    c.write("one.txt", "1");
    c.write("two.txt", "22");
    c.write("three.txt", "333");
    c.write("sub/a.txt", "aaaa");
    c.write("sub/b.txt", "bbbbb");
    c.write("sub/c.txt", "cccccc");
    fs::create_directory(c.path() / "sub" / "deeper");

    const TreeTable plain = scan(drives_on(c));
    // The root: three files and a subdirectory; below it also "." and "..".
    ASSERT_EQ(paths_of(plain), (std::vector<std::string>{"\\", "\\SUB", "\\SUB\\DEEPER"}));
    EXPECT_EQ(plain.directories[0].files, 4u);
    EXPECT_EQ(plain.directories[0].bytes, 6u);
    EXPECT_EQ(plain.directories[1].files, 6u);
    EXPECT_EQ(plain.directories[1].bytes, 15u);
    EXPECT_EQ(plain.directories[2].files, 2u);
    EXPECT_EQ(plain.total_files, 12u);
    EXPECT_EQ(plain.total_bytes, 21u);
    EXPECT_EQ(plain.drive, 'C');
    EXPECT_EQ(plain.root, "\\");

    // A volume label is one more entry of the root.
    EXPECT_EQ(scan(drives_on(c, "WORK")).directories[0].files, 5u);
}

TEST(TreeScan, KeepsPreOrderAndSortsByPathOrBySize) {
    TempDir c;
    for (const char* directory : {"a/a1", "a0", "b/b1/b2", "b/b3"})
        fs::create_directories(c.path() / directory);
    c.write("a0/big.dat", std::string(500, 'x'));
    c.write("b/b3/mid.dat", std::string(50, 'x'));
    c.write("b/b3/more.dat", "");

    TreeTable table = scan(drives_on(c));
    std::vector<std::string> expected;
    pre_order(c.path(), "\\", expected);
    EXPECT_EQ(paths_of(table), expected);

    order_tree(table, TreeOrder::as_scanned);
    EXPECT_EQ(paths_of(table), expected);
    // Byte order: "0" sorts before "\", so \A0 comes between \A and \A\A1.
    order_tree(table, TreeOrder::by_path);
    EXPECT_EQ(paths_of(table), (std::vector<std::string>{"\\", "\\A", "\\A0", "\\A\\A1", "\\B",
                                                         "\\B\\B1", "\\B\\B1\\B2", "\\B\\B3"}));
    // By size: bytes, then file count, then path.
    order_tree(table, TreeOrder::by_size);
    EXPECT_EQ(paths_of(table), (std::vector<std::string>{"\\A\\A1", "\\B\\B1\\B2", "\\", "\\A",
                                                         "\\B\\B1", "\\B", "\\B\\B3", "\\A0"}));
}

// The directories of a host tree level by level, each level in the order its parents list them.
std::vector<std::string> level_order(const fs::path& host) {
    std::vector<std::pair<fs::path, std::string>> queue = {{host, "\\"}};
    for (std::size_t at = 0; at < queue.size(); ++at) {
        const auto [directory, path] = queue[at];
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (!entry.is_directory() || entry.is_symlink()) continue;
            std::string name = entry.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(), ::toupper);
            queue.emplace_back(entry.path(), (path == "\\" ? "" : path) + "\\" + name);
        }
    }
    std::vector<std::string> paths;
    for (const auto& [directory, path] : queue)
        paths.push_back(path);
    return paths;
}

// A full table keeps the first 50 directories level by level from the start, and shows
// them in pre-order: no directory is left out while a deeper one stays.
TEST(TreeScan, AFullTableKeepsTheLevelsNearestTheStartInPreOrder) {
    struct Case {
        std::string name;
        std::vector<std::string> directories;
        std::size_t left_out;
        std::vector<std::string> kept;  // some that must stay
    };
    std::vector<std::string> wide, one_deep_branch;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            wide.push_back("d" + std::to_string(i) + "/s" + std::to_string(j));
    // One branch deeper than the table, its siblings after it.
    std::string branch = "a";
    for (int level = 0; level < 60; ++level)
        branch += "/l" + std::to_string(level);
    one_deep_branch = {branch, "bin", "lib", "sbin/x", "share/y/z"};
    const Case cases[] = {
        {"8 x 8", wide, 23, {"\\D0", "\\D7"}},
        {"one deep branch",
         one_deep_branch,
         19,
         {"\\A", "\\BIN", "\\LIB", "\\SBIN\\X", "\\SHARE\\Y", "\\A\\L0\\L1"}},
    };
    for (const Case& test : cases) {
        TempDir c;
        for (const std::string& directory : test.directories)
            fs::create_directories(c.path() / directory);
        const TreeTable table = scan(drives_on(c));
        std::vector<std::string> levels = level_order(c.path());
        ASSERT_EQ(levels.size(), TreeTable::kCapacity + test.left_out) << test.name;
        levels.resize(TreeTable::kCapacity);
        std::vector<std::string> expected;
        pre_order(c.path(), "\\", expected);
        std::erase_if(expected, [&](const std::string& path) {
            return std::find(levels.begin(), levels.end(), path) == levels.end();
        });
        EXPECT_EQ(paths_of(table), expected) << test.name;
        EXPECT_EQ(table.left_out, test.left_out) << test.name;
        for (const std::string& kept : test.kept)
            EXPECT_NE(find(table, kept), nullptr) << test.name << " " << kept;
        EXPECT_EQ(left_out_line(table),
                  std::to_string(test.left_out) + " directories left out: the tree holds 50");
    }
}

TEST(TreeScan, StartsInASubdirectoryAndKeepsPathsLongerThanTheScreenShows) {
    TempDir c;
    fs::path deep = c.path() / "start";
    for (int level = 0; level < 6; ++level)
        deep /= "abcdefgh";
    fs::create_directories(deep / "toolong");
    const TreeTable table = scan(drives_on(c), "\\START");
    EXPECT_EQ(table.root, "\\START");
    ASSERT_EQ(table.directories.size(), 8u);
    EXPECT_EQ(table.directories.back().path.size(), 68u);
    EXPECT_EQ(table.directories.back().path.substr(60), "\\TOOLONG");
    EXPECT_EQ(table.left_out, 0u);
    EXPECT_EQ(left_out_line(table), "");
}

TEST(TreeScan, CountsLinksButNeverEntersThem) {
    TempDir c;
    c.write("a/file.txt", "12345");
    fs::create_directory(c.path() / "b");
    fs::create_directory_symlink("..", c.path() / "b" / "loop");
    fs::create_directory_symlink(c.path() / "a", c.path() / "b" / "toa");
    fs::create_symlink(c.path() / "a" / "file.txt", c.path() / "b" / "tofile");
    fs::create_symlink("/etc/hostname", c.path() / "b" / "outside");
    fs::create_symlink("nowhere", c.path() / "b" / "dangling");

    const TreeTable table = scan(drives_on(c));
    std::vector<std::string> paths = paths_of(table);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"\\", "\\A", "\\B"}));
    const TreeDirectory* b = find(table, "\\B");
    ASSERT_NE(b, nullptr);
    // Five links, "." and ".."; only the link to a file inside the drive has bytes.
    EXPECT_EQ(b->files, 7u);
    EXPECT_EQ(b->bytes, 5u);
}

}  // namespace
}  // namespace tuvo
