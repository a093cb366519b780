// /AS, /AC, /RF and /MF through the real program: attributes, renames onto
// taken names, and moves, also across a mount point inside the drive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// The listing written after /AS shows whether the new attributes joined the one the file already
// had: /ASRH names only R and H, yet the listed field must read RHA.
TEST(FileActions, SetAttributesKeepsTheOthersAndReports) {
    TempDir c;
    c.write("X.TXT", "x");
    const RunResult result = run_command(c, "X.TXT/ASRH");
    EXPECT_EQ(shown_lines(result),
              std::vector<std::string>{"C:\\X       .TXT - attributes RH set"});
    run_command(c, "LIST.DAT=X.TXT/LD/NW");
    const std::string report = c.read("LIST.DAT");
    // Only the first CRLF-ended line of the listing matters; the attributes are whatever follows
    // its last space.
    const std::string line = report.substr(0, report.find("\r\n"));
    EXPECT_EQ(line.substr(line.rfind(' ') + 1), "RHA");

    const RunResult cleared = run_command(c, "X.TXT/ACRHA");
    EXPECT_EQ(shown_lines(cleared),
              std::vector<std::string>{"C:\\X       .TXT - attributes RHA cleared"});
    // The mode bits are read instead of trying a write, because root may write to a file even
    // without S_IWUSR.
    EXPECT_NE(stat_of(c.path() / "X.TXT").st_mode & S_IWUSR, 0u);
}

// The output pattern stands left of the equals sign, so X.TXT aims at the taken X.BAK and Y.TXT at
// the free Y.BAK. The refusal must not end the command.
TEST(FileActions, RenameOntoAnExistingNameGivesX11AndGoesOn) {
    TempDir c;
    c.write("X.TXT", "x");
    c.write("X.BAK", "old");
    c.write("Y.TXT", "y");
    const RunResult result = run_command(c, "*.BAK=*.TXT/RF");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{"X11-Output file exists - C:X       .BAK",
                                        "C:\\Y       .TXT renamed to C:Y       .BAK"}));
    // A refused rename leaves both files with their own contents.
    EXPECT_EQ(c.read("X.TXT"), "x");
    EXPECT_EQ(c.read("X.BAK"), "old");
    EXPECT_EQ(c.read("Y.BAK"), "y");
}

// A.TXT is free to move while B.TXT meets a file of its name in SUB; afterwards both copies of
// B.TXT must still hold their own text.
TEST(FileActions, MoveToAnotherDirectoryRefusesAnExistingTarget) {
    TempDir c;
    c.write("A.TXT", "a");
    c.write("B.TXT", "b");
    c.write("SUB/B.TXT", "there");
    const RunResult result = run_command(c, "C:\\SUB\\=*.TXT/MF");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{"C:\\A       .TXT moved to C:\\SUB\\A       .TXT",
                                        "X11-Output file exists - \\SUB\\B.TXT"}));
    EXPECT_EQ(c.read("SUB/A.TXT"), "a");
    EXPECT_EQ(c.read("SUB/B.TXT"), "there");
    EXPECT_EQ(c.read("B.TXT"), "b");
}

TEST(FileActions, MoveAcrossAMountPointInsideTheDriveMovesTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir c;
    // Declared after the TempDir, the disk is destroyed first, so the mount is detached before the
    // directory under it goes.
    SmallDisk disk(c.path() / "MNT");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const fs::path input = c.write("A.TXT", "moved across");
    fs::permissions(input, fs::perms(0640));
    const timespec times[2] = {{1000000000, 5}, {1200000000, 123456789}};
    // Set after the last write to the input, which would otherwise replace the modification time.
    // The second entry is the one checked below, down to the nanosecond.
    ASSERT_EQ(::utimensat(AT_FDCWD, input.c_str(), times, 0), 0);
    const RunResult result = run_command(c, "C:\\MNT\\=A.TXT/MF");
    EXPECT_EQ(shown_lines(result),
              std::vector<std::string>{"C:\\A       .TXT moved to C:\\MNT\\A       .TXT"});
    // rename(2) cannot cross file systems, so the data has to arrive on the mount by copying and
    // the input has to be removed separately.
    EXPECT_FALSE(fs::exists(input));
    const fs::path moved = c.path() / "MNT" / "A.TXT";
    EXPECT_EQ(c.read("MNT/A.TXT"), "moved across");
    const struct stat st = stat_of(moved);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    // A sparse input keeps its holes: only its two written pages take room on the mount.
    constexpr off_t kSparseSize = 600 * 1024;
    const fs::path sparse = c.write("SPARSE.BIN", "head");
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Writing at 614396 in a four-byte file leaves everything between "head" and "tail" a hole
    // that reads as zeros.
    ASSERT_EQ(::pwrite(fd, "tail", 4, kSparseSize - 4), 4);
    ::close(fd);
    // st_blocks counts units of 512 bytes. Without holes in the input, the check on the moved file
    // would prove nothing.
    ASSERT_LT(stat_of(sparse).st_blocks * 512, kSparseSize) << "the input has holes";
    run_command(c, "C:\\MNT\\=SPARSE.BIN/MF");
    const struct stat moved_sparse = stat_of(c.path() / "MNT" / "SPARSE.BIN");
    EXPECT_EQ(moved_sparse.st_size, kSparseSize);
    EXPECT_LE(moved_sparse.st_blocks * 512, 64 * 1024);
    const std::string content = c.read("MNT/SPARSE.BIN");
    // 4 + 614392 + 4 bytes make up the 614400. EXPECT_TRUE keeps a failure from printing both long
    // strings.
    EXPECT_TRUE(content == "head" + std::string(kSparseSize - 8, '\0') + "tail");
    // Across drives the move is still refused.
    TempDir d;
    c.write("B.TXT", "b");
    const RunResult other = run_command(c, "D:\\=B.TXT/MF", "", {"D=" + d.path().string()});
    EXPECT_TRUE(showed(other, "X31-Input and output must be on same device")) << other.out;
    EXPECT_EQ(c.read("B.TXT"), "b");
}

}  // namespace
}  // namespace tuvo::test
