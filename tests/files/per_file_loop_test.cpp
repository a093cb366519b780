// The per-file loop through the real program: the wildcard question of /DE
// and its single-step deletion, the read-only prompt, /CO and its answers,
// Ctrl+C between files, destroy, attributes, rename and move.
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

void make_read_only(const fs::path& path) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
}

TEST(PerFileLoop, WildcardDeleteAsksOnceAndNSaysDidNot) {
    TempDir c;
    for (const char* name : {"TEMP/A.BAK", "TEMP/B.BAK", "TEMP/C.BAK", "TEMP/KEEP.TXT"}) {
        c.write(name, "x");
    }
    const RunResult no = run_command(c, "C:\\TEMP\\*.BAK/DE", "N");
    EXPECT_EQ(shown_lines(no),
              (std::vector<std::string>{"Delete    3 files matching C:\\TEMP\\????????.BAK ? N",
                                        "Did NOT Delete C:\\TEMP\\????????.BAK"}));
    EXPECT_EQ(names_in(c.path() / "TEMP").size(), 4u);

    const RunResult yes = run_command(c, "C:\\TEMP\\*.BAK/DE", "Y");
    EXPECT_EQ(shown_lines(yes),
              (std::vector<std::string>{"Delete    3 files matching C:\\TEMP\\????????.BAK ? Y",
                                        "C:\\TEMP\\A       .BAK deleted",
                                        "C:\\TEMP\\B       .BAK deleted",
                                        "C:\\TEMP\\C       .BAK deleted"}));
    EXPECT_EQ(names_in(c.path() / "TEMP"), std::vector<std::string>{"KEEP.TXT"});
}

TEST(PerFileLoop, ReadOnlyFileAmongThemGetsItsOwnPrompt) {
    TempDir c;
    c.write("A.BAK", "x");
    make_read_only(c.write("B.BAK", "x"));
    c.write("C.BAK", "x");
    const RunResult result = run_command(c, "*.BAK/DE", "YN");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{
                  "Delete    3 files matching C:\\????????.BAK ? Y", "C:\\A       .BAK deleted",
                  "X09-R/O file - C:B       .BAK - override? N", "C:\\C       .BAK deleted"}));
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"B.BAK"});

    for (const std::string answer : {"Y", "y"}) {
        make_read_only(c.write("B.BAK", "x"));
        const RunResult override_it = run_command(c, "B.BAK/DE", answer);
        EXPECT_EQ(shown_lines(override_it),
                  (std::vector<std::string>{"X09-R/O file - C:B       .BAK - override? " + answer,
                                            "C:\\B       .BAK deleted"}));
        EXPECT_TRUE(names_in(c.path()).empty()) << answer;
    }
}

TEST(PerFileLoop, ConfirmAllOnTheSecondFileDoesTheRestWithoutAsking) {
    TempDir c;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"})
        c.write(name, "x");
    const RunResult result = run_command(c, "*.TXT/DE/CO", "Na");
    EXPECT_EQ(shown_lines(result), (std::vector<std::string>{
                                       "Delete C:\\A       .TXT ? N", "Delete C:\\B       .TXT ? A",
                                       "C:\\B       .TXT deleted", "C:\\C       .TXT deleted",
                                       "C:\\D       .TXT deleted", "C:\\E       .TXT deleted"}));
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"A.TXT"});

    const RunResult cancelled = run_command(c, "*.TXT/DE/CO", "{Ctrl+C}");
    EXPECT_EQ(shown_lines(cancelled), (std::vector<std::string>{"Delete C:\\A       .TXT ? ^C"}));
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"A.TXT"});
}

TEST(PerFileLoop, CtrlCBetweenFilesStopsBeforeTheNextFile) {
    TempDir c;
    for (const char* name : {"A.TXT", "B.TXT"})
        c.write(name, "x");
    // The key x typed before the first file is dropped; Ctrl+C before the second stops.
    const RunResult result = run_command(c, "*.TXT/ASH", "{~x}{~Ctrl+C}");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{"C:\\A       .TXT - attributes H set", "^C"}));
}

TEST(PerFileLoop, DestroyOverwritesTheWholeFileBeforeDeletingIt) {
    TempDir c;
    const fs::path file = c.write("SECRET.DAT", std::string(100'000, 's'));
    c.write("EMPTY.DAT", "");
    // A second name for the same data shows what the destroy wrote over it.
    fs::create_directory(c.path() / "KEEP");
    fs::create_hard_link(file, c.path() / "KEEP" / "LINK.DAT");
    const RunResult result = run_command(c, "*.DAT/DF", "Y");
    EXPECT_TRUE(showed(result, "C:\\SECRET  .DAT destroyed")) << result.out;
    EXPECT_TRUE(showed(result, "C:\\EMPTY   .DAT destroyed")) << result.out;
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"KEEP"});
    EXPECT_EQ(c.read("KEEP/LINK.DAT"), std::string(100'000, '\x1A'));
}

TEST(PerFileLoop, DestroyingALinkRemovesTheLinkAndNeverWritesThroughIt) {
    TempDir top;
    const fs::path drive = top.path() / "c";
    fs::create_directories(drive / "KEEP");
    const fs::path precious = drive / "PRECIOUS.TXT";
    std::ofstream(precious) << "precious bytes";
    fs::create_hard_link(precious, drive / "KEEP" / "SAME.TXT");
    const fs::path outside = top.path() / "OUTSIDE.TXT";
    std::ofstream(outside) << "outside bytes";
    fs::create_symlink("PRECIOUS.TXT", drive / "PLINK.LNK");
    fs::create_symlink(outside, drive / "OUTLINK.LNK");
    RunOptions options;
    options.args = {"--drive", "C=" + drive.string(), "*.LNK/DF"};
    options.keys = "Y";
    options.cwd = drive;
    const RunResult result = run_tuvo(options);
    EXPECT_TRUE(showed(result, "C:\\PLINK   .LNK destroyed")) << result.out;
    EXPECT_TRUE(showed(result, "C:\\OUTLINK .LNK destroyed")) << result.out;
    EXPECT_FALSE(fs::is_symlink(drive / "PLINK.LNK"));
    EXPECT_FALSE(fs::is_symlink(drive / "OUTLINK.LNK"));
    EXPECT_EQ(read_file(precious), "precious bytes");
    EXPECT_EQ(read_file(drive / "KEEP" / "SAME.TXT"), "precious bytes");
    EXPECT_EQ(read_file(outside), "outside bytes");
}

TEST(PerFileLoop, SetAttributesKeepsTheOthersAndReports) {
    TempDir c;
    c.write("X.TXT", "x");
    const RunResult result = run_command(c, "X.TXT/ASRH");
    EXPECT_EQ(shown_lines(result),
              std::vector<std::string>{"C:\\X       .TXT - attributes RH set"});
    run_command(c, "LIST.DAT=X.TXT/LD/NW");
    const std::string report = c.read("LIST.DAT");
    const std::string line = report.substr(0, report.find("\r\n"));
    EXPECT_EQ(line.substr(line.rfind(' ') + 1), "RHA");

    const RunResult cleared = run_command(c, "X.TXT/ACRHA");
    EXPECT_EQ(shown_lines(cleared),
              std::vector<std::string>{"C:\\X       .TXT - attributes RHA cleared"});
    EXPECT_NE(stat_of(c.path() / "X.TXT").st_mode & S_IWUSR, 0u);
}

TEST(PerFileLoop, RenameOntoAnExistingNameGivesX11AndGoesOn) {
    TempDir c;
    c.write("X.TXT", "x");
    c.write("X.BAK", "old");
    c.write("Y.TXT", "y");
    const RunResult result = run_command(c, "*.BAK=*.TXT/RF");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{"X11-Output file exists - C:X       .BAK",
                                        "C:\\Y       .TXT renamed to C:Y       .BAK"}));
    EXPECT_EQ(c.read("X.TXT"), "x");
    EXPECT_EQ(c.read("X.BAK"), "old");
    EXPECT_EQ(c.read("Y.BAK"), "y");
}

TEST(PerFileLoop, MoveToAnotherDirectoryRefusesAnExistingTarget) {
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

TEST(PerFileLoop, MoveAcrossAMountPointInsideTheDriveMovesTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir c;
    SmallDisk disk(c.path() / "MNT");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const fs::path input = c.write("A.TXT", "moved across");
    fs::permissions(input, fs::perms(0640));
    const timespec times[2] = {{1000000000, 5}, {1200000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, input.c_str(), times, 0), 0);
    const RunResult result = run_command(c, "C:\\MNT\\=A.TXT/MF");
    EXPECT_EQ(shown_lines(result),
              std::vector<std::string>{"C:\\A       .TXT moved to C:\\MNT\\A       .TXT"});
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
    ASSERT_EQ(::pwrite(fd, "tail", 4, kSparseSize - 4), 4);
    ::close(fd);
    ASSERT_LT(stat_of(sparse).st_blocks * 512, kSparseSize) << "the input has holes";
    run_command(c, "C:\\MNT\\=SPARSE.BIN/MF");
    const struct stat moved_sparse = stat_of(c.path() / "MNT" / "SPARSE.BIN");
    EXPECT_EQ(moved_sparse.st_size, kSparseSize);
    EXPECT_LE(moved_sparse.st_blocks * 512, 64 * 1024);
    const std::string content = c.read("MNT/SPARSE.BIN");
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
