// /DE and /DF through the real program: the wildcard question and its
// single-step deletion, the overwrite of destroy, and links destroyed as links.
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

// The N run comes first and must leave all four files, since the Y run needs the same three
// matches. KEEP.TXT is outside the pattern and so not in the count.
TEST(FileDeletion, WildcardDeleteAsksOnceAndNSaysDidNot) {
    TempDir c;
    for (const char* name : {"TEMP/A.BAK", "TEMP/B.BAK", "TEMP/C.BAK", "TEMP/KEEP.TXT"}) {
        c.write(name, "x");
    }
    const RunResult no = run_command(c, "C:\\TEMP\\*.BAK/DE", "N");
    EXPECT_EQ(shown_lines(no),
              (std::vector<std::string>{"Delete    3 files matching C:\\TEMP\\????????.BAK ? N",
                                        "Did NOT Delete C:\\TEMP\\????????.BAK"}));
    EXPECT_EQ(names_in(c.path() / "TEMP").size(), 4u);

    // A single Y is the whole key script, so it has to cover all three deletions.
    const RunResult yes = run_command(c, "C:\\TEMP\\*.BAK/DE", "Y");
    EXPECT_EQ(shown_lines(yes),
              (std::vector<std::string>{"Delete    3 files matching C:\\TEMP\\????????.BAK ? Y",
                                        "C:\\TEMP\\A       .BAK deleted",
                                        "C:\\TEMP\\B       .BAK deleted",
                                        "C:\\TEMP\\C       .BAK deleted"}));
    EXPECT_EQ(names_in(c.path() / "TEMP"), std::vector<std::string>{"KEEP.TXT"});
}

// The 100,000 bytes are no multiple of 512 or 4096, so the overwrite also has to reach a partial
// block at the end; EMPTY.DAT covers a file with nothing to overwrite.
TEST(FileDeletion, DestroyOverwritesTheWholeFileBeforeDeletingIt) {
    TempDir c;
    const fs::path file = c.write("SECRET.DAT", std::string(100'000, 's'));
    c.write("EMPTY.DAT", "");
    // A second name for the same data shows what the destroy wrote over it.
    fs::create_directory(c.path() / "KEEP");
    // The link also ends in .DAT, but it lies in a subdirectory and the command's pattern covers
    // the root, so it outlives the destroy and still leads to the same data.
    fs::create_hard_link(file, c.path() / "KEEP" / "LINK.DAT");
    const RunResult result = run_command(c, "*.DAT/DF", "Y");
    EXPECT_TRUE(showed(result, "C:\\SECRET  .DAT destroyed")) << result.out;
    EXPECT_TRUE(showed(result, "C:\\EMPTY   .DAT destroyed")) << result.out;
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"KEEP"});
    // The full length counts as well: truncating the file before or after the overwrite would show
    // here as a shorter string.
    EXPECT_EQ(c.read("KEEP/LINK.DAT"), std::string(100'000, '\x1A'));
}

// The drive is a subdirectory of the temporary directory, so one link can point to a file inside
// the drive and the other to a file outside it. Both targets must keep their bytes.
TEST(FileDeletion, DestroyingALinkRemovesTheLinkAndNeverWritesThroughIt) {
    TempDir top;
    const fs::path drive = top.path() / "c";
    fs::create_directories(drive / "KEEP");
    const fs::path precious = drive / "PRECIOUS.TXT";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program runs.
    std::ofstream(precious) << "precious bytes";
    fs::create_hard_link(precious, drive / "KEEP" / "SAME.TXT");
    const fs::path outside = top.path() / "OUTSIDE.TXT";
    std::ofstream(outside) << "outside bytes";
    // A relative target resolves from the link's own directory, here the drive's root.
    fs::create_symlink("PRECIOUS.TXT", drive / "PLINK.LNK");
    fs::create_symlink(outside, drive / "OUTLINK.LNK");
    // Built by hand because run_command puts drive C: on the whole TempDir, which would bring
    // OUTSIDE.TXT into the drive.
    RunOptions options;
    options.args = {"--drive", "C=" + drive.string(), "*.LNK/DF"};
    options.keys = "Y";
    options.cwd = drive;
    const RunResult result = run_tuvo(options);
    EXPECT_TRUE(showed(result, "C:\\PLINK   .LNK destroyed")) << result.out;
    EXPECT_TRUE(showed(result, "C:\\OUTLINK .LNK destroyed")) << result.out;
    // is_symlink looks at the link itself, whereas exists would follow it and also report false
    // for a leftover link whose target is gone.
    EXPECT_FALSE(fs::is_symlink(drive / "PLINK.LNK"));
    EXPECT_FALSE(fs::is_symlink(drive / "OUTLINK.LNK"));
    EXPECT_EQ(read_file(precious), "precious bytes");
    EXPECT_EQ(read_file(drive / "KEEP" / "SAME.TXT"), "precious bytes");
    EXPECT_EQ(read_file(outside), "outside bytes");
}

}  // namespace
}  // namespace tuvo::test
