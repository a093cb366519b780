// Command execution through the real program: what a command needs before it
// runs (a tree for /UT), a handler that runs with its operand, and the passes
// of /UT over the stored tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/files/file_commands.h"
#include "tests/files/tree/sample_tree.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Each call is a run of its own, so no /TD has stored a tree when /UT asks for one. The file is
// empty at the start and must still be empty after both runs.
TEST(Execution, EditFileOpensTheEditorAndUseTreeNeedsTd) {
    TempDir c;
    c.write("X.BAK", "");
    // /EF opens the editor on the file; with no key typed it writes nothing.
    EXPECT_NE(run_command(c, "X.BAK /EF").out.find("File  1: C:X.BAK"), std::string::npos);
    EXPECT_NE(run_command(c, "*.* /SD /UT").out.find("X33-Must do /TD for C:"), std::string::npos);
    EXPECT_TRUE(c.read("X.BAK").empty());
    EXPECT_TRUE(fs::exists(c.path() / "X.BAK"));
}

TEST(UseTree, AsksForEachDirectoryUntilAllAreAnswered) {
    TempDir c;
    make_tree(c);
    // y answers for the root and a for \A, which also settles all directories after it. The n
    // therefore answers no question: \A\A1 and \B are listed without being asked about, and only
    // two questions appear.
    const RunResult asked = run_keys(c, "/TD/NW{Enter}*.* /SD /UT{Enter}yan");
    EXPECT_TRUE(
        showed_in_order(asked, {"C:\\}*.* /SD /UT", "\\ ? Y", "Directory of  C:\\????????.???",
                                "\\A ? A", "Directory of  C:\\A\\????????.???", "\\A\\A1", "\\B",
                                "Directory of  C:\\B\\????????.???"}))
        << asked.out;
    EXPECT_EQ(count_of(asked.out, " ? "), 2u) << asked.out;
    // The free space once, after the last tree directory.
    EXPECT_EQ(count_of(asked.out, " bytes free on C: out of "), 1u) << asked.out;
    EXPECT_EQ(asked.out.find("\\B ? "), std::string::npos) << asked.out;

    // N passes over one directory only, so \A is still asked about after the root was refused. The
    // Esc is typed between the answer for \A and the next question, and the Ctrl+C at \B ends the
    // command.
    const RunResult skipped = run_keys(c, "/TD/NW{Enter}*.* /LD /UT{Enter}ny{Esc}n{Ctrl+C}");
    EXPECT_TRUE(showed_in_order(skipped, {"\\ ? N", "\\A ? Y", "\\A\\A1 ? N", "\\B ? ^C"}))
        << skipped.out;

    // Ctrl+C at the first question ends the whole command, not just that directory.
    const RunResult quit = run_keys(c, "/TD/NW{Enter}*.* /LD /UT{Enter}{Ctrl+C}");
    EXPECT_TRUE(showed(quit, "\\ ? ^C")) << quit.out;
    EXPECT_EQ(quit.out.find("\\A ?"), std::string::npos) << quit.out;
}

TEST(UseTree, VisitsTheDirectoriesInTheOrderTheTreeIsStoredIn) {
    TempDir c;
    make_tree(c);
    // Sorted by /SS the tree has \A\A1 in front of its own parent, an order no plain walk from the
    // root would give. It shows that /UTA follows the stored order.
    const RunResult by_size = run_keys(c, "/TD/SS/NW{Enter}/SD/UTA{Enter}");
    EXPECT_TRUE(showed_in_order(by_size, {"\\A\\A1", "\\", "\\A", "\\B"})) << by_size.out;
    const RunResult resorted = run_keys(c, "/TD/SS/NW{Enter}/TD{Enter}{F2}{F1}{Esc}/SD/UTA{Enter}");
    // The expected lines begin with the prompt of the last command, so that directory names shown
    // earlier by /TD cannot match.
    EXPECT_TRUE(showed_in_order(resorted, {"C:\\}/SD/UTA", "\\", "\\A", "\\A\\A1", "\\B"}))
        << resorted.out;
}

TEST(UseTree, RemovesDeepestFirstAndCopiesIntoARecreatedTree) {
    TempDir c;
    TempDir b;
    TempDir a;
    c.write("top/t.txt", "t");
    c.write("top/mid/m.txt", "m");
    fs::create_directory(c.path() / "empty");
    const std::vector<std::string> drives = {"A=" + a.path().string(), "B=" + b.path().string()};

    // The tree starts at \TOP, so the empty directory is no part of it. Each output directory is
    // made before the files that go into it.
    const RunResult copied = run_keys(c, "\\TOP/TD/NW{Enter}B:=*.* /UTA{Enter}", drives);
    EXPECT_TRUE(showed_in_order(copied, {"\\TOP", "Made directory B:\\TOP",
                                         "Copy C:\\TOP\\T       .TXT to B:\\TOP\\T       .TXT",
                                         "\\TOP\\MID", "Made directory B:\\TOP\\MID"}))
        << copied.out;
    EXPECT_EQ(test::read_file(b.path() / "TOP" / "MID" / "m.txt"), "m");

    const RunResult same = run_keys(c, "/TD/NW{Enter}C:=*.* /UTA{Enter}", drives);
    EXPECT_TRUE(showed(same, "X34-Input and output must be on different devices")) << same.out;
    // The stored tree belongs to C:, so it does not serve a command on A:.
    const RunResult other = run_keys(c, "/TD/NW{Enter}A:*.* /SD /UT{Enter}", drives);
    EXPECT_TRUE(showed(other, "X33-Must do /TD for A:")) << other.out;

    // /RD needs empty directories, so the files go first. Removal must then reach \TOP\MID before
    // \TOP, and the root, which comes last, is skipped.
    fs::remove(c.path() / "top" / "t.txt");
    fs::remove(c.path() / "top" / "mid" / "m.txt");
    const RunResult removed = run_keys(c, "/TD/NW{Enter}/RD /UTA{Enter}", drives);
    EXPECT_TRUE(showed_in_order(
        removed,
        {"\\TOP\\MID", "Removed directory C:\\TOP\\MID", "\\TOP", "Removed directory C:\\TOP",
         "\\EMPTY", "Removed directory C:\\EMPTY", "\\", "Skipping root dir"}))
        << removed.out;
    EXPECT_TRUE(names_in(c.path()).empty());
}

// A tree deeper than 64 characters of path is walked to its bottom.
TEST(UseTree, ACopyOverADeepTreeCopiesEveryLevel) {
    TempDir c;
    TempDir e;
    // Nine names of three characters and 26 of four, slashes included, make a path of 131
    // characters; it passes 64 at level 19.
    std::string path;
    for (int level = 1; level <= 35; ++level) {
        path += "D" + std::to_string(level) + "/";
        c.write(path + "F" + std::to_string(level) + ".TXT", "level " + std::to_string(level));
    }
    const RunResult copied =
        run_keys(c, "/TD/NW{Enter}E:\\=*.*/UTA{Enter}", {"E=" + e.path().string()});
    EXPECT_FALSE(showed(copied, "X29-Directory name invalid or not found")) << copied.out;
    path.clear();
    for (int level = 1; level <= 35; ++level) {
        path += "D" + std::to_string(level) + "/";
        EXPECT_EQ(e.read(path + "F" + std::to_string(level) + ".TXT"),
                  "level " + std::to_string(level))
            << level;
    }
    EXPECT_EQ(count_of(copied.out, "left out"), 0u);

    // Ins makes the deepest directory current (the copy proves which one it is).
    TempDir f;
    run_keys(c, "/TD/US{Enter}{End}{Right}{Ins}F:\\=*.*{Enter}", {"F=" + f.path().string()});
    // Each level holds one file with its own number, so a single F35.TXT proves that the deepest
    // directory was current.
    EXPECT_EQ(names_in(f.path()), std::vector<std::string>{"F35.TXT"});

    // /RD over the copied tree, emptied, removes every level.
    for (const auto& entry : fs::recursive_directory_iterator(e.path()))
        if (entry.is_regular_file()) fs::remove(entry.path());
    // One level removed too early or missed would leave its parents in place, and the listing
    // would not be empty.
    const RunResult removed = run_keys(e, "/TD/NW{Enter}/RD /UTA{Enter}");
    EXPECT_TRUE(names_in(e.path()).empty()) << removed.out;
}

}  // namespace
}  // namespace tuvo::test
