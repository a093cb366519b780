// The file-list screen's operations on one file through the real program:
// view, print, search, delete and destroy from the list (the last entry
// deleted ends the screen), and keys that do not apply.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Fills a temporary directory that stands as drive C:, starts the program on it with a command
// tail and a key script, then checks the files left on disk and the dumped screen. Runs within one
// test work on the same directory, so what one run removes is missing in the next. Where a key
// must bring the list back or do nothing, the dump of a run without that key is the reference.
TEST(SingleFileOperations, DeletingTheOnlyEntryEndsTheScreen) {
    TempDir c;
    c.write("ONLY.TXT", "x");
    const RunResult result = run_tail_on_c(c, "/LD", "{Ctrl+F9}");
    EXPECT_FALSE(fs::exists(c.path() / "ONLY.TXT"));
    EXPECT_EQ(result.dump.find("Directory of"), std::string::npos) << result.dump;
}

TEST(SingleFileOperations, DeleteAndDestroyShrinkTheList) {
    TempDir c;
    // The sizes differ so that the totals name the survivor: 100 bytes in one file can be no entry
    // but A.TXT.
    c.write("A.TXT", std::string(100, 'a'));
    c.write("B.TXT", std::string(200, 'b'));
    c.write("C.TXT", std::string(300, 'c'));
    const RunResult result = run_tail_on_c(c, "/LD", "{Down}{Ins}{Up}{Down}{Ctrl+F9}{Ctrl+F10}");
    EXPECT_TRUE(fs::exists(c.path() / "A.TXT"));
    EXPECT_FALSE(fs::exists(c.path() / "B.TXT"));
    EXPECT_FALSE(fs::exists(c.path() / "C.TXT"));
    EXPECT_NE(result.row(6).find("│A       .TXT│     100│"), std::string::npos) << result.dump;
    EXPECT_NE(result.row(6).find("│ Total:  │    1│         100│"), std::string::npos);
    EXPECT_NE(result.row(7).find("│ Marked: │    0│           0│"), std::string::npos);
    // rfind with position 0 can match at the start of the row alone, so this tests for a prefix.
    EXPECT_EQ(result.row(7).rfind("│            │", 0), 0u) << "the rest of the list is blank";
}

TEST(SingleFileOperations, DestroyingALinkLeavesWhatItLeadsTo) {
    TempDir c;
    c.write("PRECIOUS.TXT", "precious bytes");
    fs::create_symlink("PRECIOUS.TXT", c.path() / "PLINK.TXT");
    run_tail_on_c(c, "PLINK.TXT/LD", "{Ctrl+F10}");
    // is_symlink looks at the link itself; exists would follow it and also be false for a link
    // left dangling.
    EXPECT_FALSE(fs::is_symlink(c.path() / "PLINK.TXT"));
    EXPECT_EQ(c.read("PRECIOUS.TXT"), "precious bytes");
}

TEST(SingleFileOperations, ReadOnlyFileAsksInAPopUp) {
    TempDir c;
    const fs::path file = c.write("KEEP.TXT", "x");
    // On Linux the directory's permissions decide whether a file can be removed, so the question
    // comes from the program, not from a failed delete.
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The script holds no answer, so the dump shows the question still open and the file stays for
    // the next run.
    const RunResult asked = run_tail_on_c(c, "/LD", "{Ctrl+F9}");
    EXPECT_NE(asked.dump.find("X09-R/O file - "), std::string::npos) << asked.dump;
    const RunResult kept = run_tail_on_c(c, "/LD", "{Ctrl+F9}n");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(kept.dump, run_tail_on_c(c, "/LD", "").dump) << "the list is back as it was";
}

TEST(SingleFileOperations, ViewPrintAndSearchComeBackToTheList) {
    TempDir c;
    c.write("NOTE.TXT", "first line\r\nsecond line\r\n");
    c.write("SUB/X.TXT", "");
    const std::string list = run_tail_on_c(c, "/LD", "").dump;
    const RunResult viewing = run_tail_on_c(c, "/LD", "{Down}{Ctrl+F1}");
    EXPECT_EQ(viewing.row(23), "first line");
    EXPECT_NE(viewing.row(25).find("C:\\NOTE    .TXT    Line 2"), std::string::npos)
        << viewing.dump;
    EXPECT_EQ(run_tail_on_c(c, "/LD", "{Down}{Ctrl+F1}{Esc}").dump, list);

    // The printed file goes to a second directory, as a new file on drive C: would change the list
    // compared below.
    TempDir elsewhere;
    const std::string printer = (elsewhere.path() / "printed.out").string();
    const RunResult printing = run_tail_on_c(c, "/LD", "{Down}{Ctrl+F2}", {"--printer", printer});
    EXPECT_EQ(read_file(printer), "first line\r\nsecond line\r\n");
    EXPECT_EQ(printing.dump, list);

    const RunResult searched = run_tail_on_c(c, "/LD", "{Down}{Ctrl+F4}second{Enter}");
    EXPECT_NE(searched.dump.find("second line"), std::string::npos) << searched.dump;
    // The same search with one more key: x leaves the result and must bring back the list.
    EXPECT_EQ(run_tail_on_c(c, "/LD", "{Down}{Ctrl+F4}second{Enter}x").dump, list);
}

TEST(SingleFileOperations, PrintingWithoutADestinationSaysSoInThePopUp) {
    TempDir c;
    c.write("NOTE.TXT", "text\r\n");
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string(), "/LD"};
    // PATH names a directory holding just NOTE.TXT, so no installed print command can be found
    // through it.
    options.env = {"PATH=" + c.path().string()};
    options.keys = "{Ctrl+F2}";
    options.cwd = c.path();
    const RunResult result = run_tuvo(options);
    EXPECT_NE(result.dump.find("No printer"), std::string::npos) << result.dump;
    EXPECT_NE(result.dump.find("Press any key to continue"), std::string::npos);
}

TEST(SingleFileOperations, KeysThatDoNotApplyDoNothing) {
    TempDir c;
    c.write("NOTE.TXT", "text\r\n");
    c.write("SUB/X.TXT", "");
    const std::string list = run_tail_on_c(c, "/LD", "").dump;
    // Ctrl+F3 (edit), view or delete on a directory.
    EXPECT_EQ(run_tail_on_c(c, "/LD", "{Ctrl+F3}").dump, list);
    // The reference run sends S too, so a difference can come only from Ctrl+F1 or Ctrl+F9.
    EXPECT_EQ(run_tail_on_c(c, "/LD", "S{Ctrl+F1}{Ctrl+F9}").dump,
              run_tail_on_c(c, "/LD", "S").dump);
    EXPECT_TRUE(fs::exists(c.path() / "SUB"));
    // Without single-file mode (the screen of /MK) the operations are not offered.
    const RunResult marking = run_tail_on_c(c, "*.TXT /DE /MK", "{Ctrl+F9}");
    EXPECT_TRUE(fs::exists(c.path() / "NOTE.TXT"));
    EXPECT_EQ(marking.dump.find("Operate on single file"), std::string::npos) << marking.dump;
}

}  // namespace
}  // namespace tuvo::test
