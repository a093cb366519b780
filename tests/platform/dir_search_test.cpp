// The directory search: patterns on 8.3 names, ".", ".." and the label, every kind of
// entry, directory order, sizes beyond 4 GiB and times to the nanosecond.
#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/attributes.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

namespace fs = std::filesystem;

// Each search is started on a directory with an 8.3 pattern, drained through next() until it
// yields nothing, and compared with what the host reports. This helper does the draining; a failed
// start is recorded and gives an empty list, and the pattern must be valid because its parse
// result is used unchecked. The fixture fills one directory with ordinary, hidden, long and
// temporary names, and each test chooses the volume label.
std::vector<DirEntry> search_all(const Drives& drives, std::string_view directory,
                                 std::string_view pattern) {
    auto search = DirectorySearch::start(drives, 'C', directory, *DosPattern::parse(pattern));
    EXPECT_TRUE(search.ok()) << directory;
    std::vector<DirEntry> entries;
    if (!search.ok()) return entries;
    while (auto entry = search->next())
        entries.push_back(*entry);
    return entries;
}

// The normalized form is padded with blanks to eight and three characters, and the order of the
// search is kept, so a test can compare both at once.
std::vector<std::string> names_of(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name.normalized());
    return names;
}

class DirSearchTest : public ::testing::Test {
  protected:
    // These make six entries in the root, since inner.txt lies below sub. The counts 7 and 2 in
    // the next test depend on this list.
    DirSearchTest() {
        tmp.write("readme.txt", "12345");
        tmp.write("Long file name.txt", "");
        tmp.write("notes.doc", "");
        tmp.write(".hidden", "");
        tmp.write("sub/inner.txt", "");
        tmp.write(".tuvo-tmp-Ab12Cd", "");
    }
    Drives drives_with_label(const std::string& label) {
        return Drives({{'C', tmp.path().string(), label}}, tmp.path().string());
    }
    test::TempDir tmp;
};

TEST_F(DirSearchTest, RootHasTheLabelFirstAndNoDotEntries) {
    Drives drives = drives_with_label("DATA");
    auto entries = search_all(drives, "", "????????.???");
    ASSERT_EQ(entries.size(), 7u);  // label + 6 entries, a leftover temporary file among them
    EXPECT_EQ(entries[0].name.normalized(), "DATA    .   ");
    EXPECT_EQ(entries[0].attributes, attribute::kVolume);
    EXPECT_EQ(entries[0].host_name, "");
    // Beyond the label the order is that of the host directory and cannot be predicted, so entries
    // are looked up by host name. The label sits under the empty key.
    std::map<std::string, DirEntry> by_host;
    for (const auto& entry : entries)
        by_host[entry.host_name] = entry;
    EXPECT_EQ(by_host["readme.txt"].name.normalized(), "README  .TXT");
    EXPECT_EQ(by_host["readme.txt"].size, 5u);
    EXPECT_EQ(by_host["sub"].attributes & attribute::kDirectory, attribute::kDirectory);
    EXPECT_EQ(by_host["sub"].size, 0u);
    EXPECT_EQ(by_host[".hidden"].attributes & attribute::kHidden, attribute::kHidden);
    EXPECT_EQ(by_host[".tuvo-tmp-Ab12Cd"].attributes & attribute::kHidden, attribute::kHidden);
    EXPECT_EQ(by_host.count("."), 0u);
    // A pattern the label does not match leaves it out.
    auto texts = search_all(drives, "\\", "????????.TXT");
    // README.TXT and the alias of "Long file name.txt". The path "\\" names the same root as the
    // empty path above.
    ASSERT_EQ(texts.size(), 2u);
    for (const auto& entry : texts)
        EXPECT_EQ(entry.name.extension(), "TXT");
}

TEST_F(DirSearchTest, SubdirectoriesStartWithDotAndDotDot) {
    Drives drives = drives_with_label("");
    auto entries = search_all(drives, "\\SUB", "????????.???");
    EXPECT_EQ(names_of(entries),
              (std::vector<std::string>{".       .   ", "..      .   ", "INNER   .TXT"}));
    EXPECT_EQ(entries[0].attributes, attribute::kDirectory);
    EXPECT_EQ(entries[1].attributes, attribute::kDirectory);
    // The size and name of ".." say nothing about which directory it describes, so its time is
    // compared with that of the real parent.
    struct stat root {};
    ASSERT_EQ(stat(tmp.path().c_str(), &root), 0);
    EXPECT_EQ(entries[1].modified.seconds, root.st_mtim.tv_sec);  // ".." is the parent
    EXPECT_TRUE(search_all(drives, "\\SUB", "????????.TXT").size() == 1);
    // A missing directory fails at start and does not pass for an empty one.
    EXPECT_FALSE(DirectorySearch::start(drives, 'C', "\\NONE", DosPattern()).ok());
}

TEST_F(DirSearchTest, EntriesComeInDirectoryOrder) {
    // 7919 and 1000 share no factor, so the forty numbers differ, and they come in scattered
    // order: 0, 919, 838. A search that sorted its results would be unlikely to match the host
    // order.
    for (int i = 0; i < 40; ++i)
        tmp.write("f" + std::to_string(i * 7919 % 1000) + ".dat", "");
    std::vector<std::string> host_order;
    // The reference order is read straight from readdir, and nothing is created or deleted before
    // the search reads the same directory.
    DIR* dir = opendir(tmp.path().c_str());
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".dat") host_order.push_back(name);
    }
    closedir(dir);
    std::vector<std::string> found;
    for (const auto& entry : search_all(drives_with_label(""), "", "????????.DAT"))
        found.push_back(entry.host_name);
    EXPECT_EQ(found, host_order);
}

TEST_F(DirSearchTest, SizesBeyondFourGigabytesAndTimesToTheNanosecond) {
    fs::path big = tmp.path() / "big.img";
    int fd = open(big.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // 5 << 30 is 5368709120, above the 32-bit limit of 4294967295. The LL suffix keeps the shift
    // itself from overflowing an int.
    ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);  // sparse: no blocks are written
    // The first element is the access time, left alone by UTIME_OMIT; the second is the
    // modification time.
    timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
    auto entries = search_all(drives_with_label(""), "", "BIG     .IMG");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].size, 5ULL << 30);
    EXPECT_EQ(entries[0].modified, (Timestamp{1700000000, 123456789}));
    EXPECT_EQ(entries[0].local, to_local_time({1700000000, 123456789}));
    // A hundredth is 10000000 ns, so 123456789 ns gives 12 with the rest cut off.
    EXPECT_EQ(entries[0].local.hundredths, 12);
}

TEST_F(DirSearchTest, AliasesAreMatchedAndReturnedByTheirDosName) {
    // The three question marks cover the tilde and the two hash characters of the alias, which the
    // test does not want to spell out.
    auto entries = search_all(drives_with_label(""), "", "LONGF???.TXT");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].host_name, "Long file name.txt");
    EXPECT_EQ(entries[0].name.plain().substr(0, 6), "LONGF~");
    // Holds only if the base fills all eight places and the extension follows at once.
    EXPECT_EQ(entries[0].name.plain(), entries[0].name.plain().substr(0, 8) + ".TXT");
}

}  // namespace
}  // namespace tuvo::platform
