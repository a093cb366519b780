// The directory commands through the real program: the tree screen's columns,
// orders and keys, /TD reusing its tree, /CD, /MD, /RD and /MV with their
// messages, and a tree holding a link loop and a directory the program may not
// read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/files/file_commands.h"
#include "tests/files/tree/sample_tree.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// One line of the tree list: its file count, byte total and path.
struct TreeLine {
    // The columns are kept as text because a wide count is shown shortened, as in "11K", and the
    // tests check that form too.
    std::string files;
    std::string bytes;
    std::string path;
    // Lets EXPECT_EQ compare whole vectors of lines at once.
    bool operator==(const TreeLine&) const = default;
};

// Strips spaces only. Text of nothing but spaces gives an empty string, which tree_lines takes as
// the end of the list.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The list lines of the tree screen the dump shows.
std::vector<TreeLine> tree_lines(const RunResult& result) {
    std::vector<TreeLine> lines;
    const std::vector<std::string> rows = result.rows();
    // The rows above index 5 hold the title and the column headings, and the last row is left out
    // as well. Writing the test as row + 1 keeps it right for an empty dump, where size() - 1
    // would wrap round to a huge number.
    for (std::size_t row = 5; row + 1 < rows.size(); ++row) {
        std::vector<std::string> cells;
        std::string rest = rows[row];
        // Cuts the row at each bar. "│   2│       0│\A │" gives an empty cell 0, then "   2", "
        // 0" and "\A ", which is why the columns are read from cells 1 to 3. Text after the last
        // bar is dropped.
        for (std::size_t bar; (bar = rest.find("│")) != std::string::npos;) {
            cells.push_back(rest.substr(0, bar));
            // The bar takes several bytes in UTF-8, so the step is its size and not 1.
            rest = rest.substr(bar + std::string("│").size());
        }
        // The first row with too few bars or a blank path ends the list; rows below it are not
        // looked at.
        if (cells.size() < 4 || trimmed(cells[3]).empty()) break;
        lines.push_back({trimmed(cells[1]), trimmed(cells[2]), trimmed(cells[3])});
    }
    return lines;
}

std::vector<std::string> paths_of(const std::vector<TreeLine>& lines) {
    std::vector<std::string> paths;
    for (const TreeLine& line : lines)
        paths.push_back(line.path);
    return paths;
}

TEST(TreeCommand, ShowsTheCountsOfEveryDirectoryInTheOrderAsked) {
    TempDir c;
    make_tree(c);
    // The order the root lists \A and \B in decides the scan order.
    std::vector<std::string> scanned = {"\\"};
    // The order of a directory_iterator is unspecified, so the expected list is built from the
    // order this file system really gives. \A\A1 comes straight after \A because the scan goes
    // down into a directory before it moves on to the next one.
    for (const auto& entry : fs::directory_iterator(c.path())) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename() == "a" ? "\\A" : "\\B";
        scanned.push_back(name);
        if (name == "\\A") scanned.push_back("\\A\\A1");
    }
    struct Case {
        std::string command;
        std::vector<std::string> paths;
    };
    for (const Case& test_case : {
             // Plain /TD sorts by path and /US keeps the scan order. /SS sorts by bytes, smallest
             // first: 0 for \A\A1, 6 for the root, 15 for \A and 100 for \B.
             Case{"/TD", {"\\", "\\A", "\\A\\A1", "\\B"}},
             Case{"/TD/US", scanned},
             Case{"/TD/SS", {"\\A\\A1", "\\", "\\A", "\\B"}},
         }) {
        const RunResult result = run_keys(c, test_case.command + "{Enter}");
        const std::vector<TreeLine> lines = tree_lines(result);
        EXPECT_EQ(paths_of(lines), test_case.paths) << test_case.command << "\n" << result.dump;
        const std::vector<std::string> rows = result.rows();
        ASSERT_GE(rows.size(), 5u);
        // The 59 spaces fill the row to 80 columns: two bars, 11 characters of title and 8 of "F10
        // Help".
        EXPECT_EQ(rows[1], "│Tree of C:\\" + std::string(59, ' ') + "F10 Help│");
        // The totals are the sums of the four lines checked below: 5 + 6 + 2 + 3 = 16 files and 6
        // + 15 + 0 + 100 = 121 bytes. They must not change with the sort order.
        EXPECT_EQ(
            rows[3],
            "│Files   Bytes   Path       Totals:   16 files       121 bytes    4 directories│");
    }
    const std::vector<TreeLine> lines = tree_lines(run_keys(c, "/TD{Enter}"));
    EXPECT_EQ(
        lines,
        (std::vector<TreeLine>{
            {"5", "6", "\\"}, {"6", "15", "\\A"}, {"2", "0", "\\A\\A1"}, {"3", "100", "\\B"}}));
}

TEST(TreeCommand, CountsTooWideForTheirColumnsShowInThousands) {
    TempDir c;
    fs::create_directory(c.path() / "many");
    for (int i = 0; i < 10000; ++i)
        std::ofstream(c.path() / "many" / ("f" + std::to_string(i)));
    c.write("big.dat", "");
    // Sets the length without writing 200 million bytes.
    fs::resize_file(c.path() / "big.dat", 200'000'000);
    const RunResult result = run_keys(c, "/TD{Enter}");
    // The byte column is 8 wide and 200000000 has nine digits, so it is shown in units of 1024:
    // 195312.5 becomes 195313K. The file column is 4 wide, and \MANY counts 10002, two more than
    // its files; that is shown in units of 1000, rounded up to 11K.
    EXPECT_EQ(tree_lines(result),
              (std::vector<TreeLine>{{"2", "195313K", "\\"}, {"11K", "0", "\\MANY"}}))
        << result.dump;
    // The total has more room than the column, so 2 + 10002 files appear in full as 10004, while
    // the bytes are still shortened.
    EXPECT_NE(result.dump.find("Totals:10004 files   195313K bytes    2 directories│"),
              std::string::npos)
        << result.dump;
}

TEST(TreeCommand, ScansTheCurrentDirectoryOfADriveAndReusesTheStoredTree) {
    TempDir c;
    make_tree(c);
    const fs::path in_a = c.path() / "a";

    // The first /TD names the drive and so scans from its current directory, \A. The second has no
    // operand and shows the tree already stored.
    const std::string twice = "C:/TD{Enter}{Esc}/TD{Enter}";
    const RunResult again = run_keys(c, twice, {}, in_a);
    EXPECT_EQ(paths_of(tree_lines(again)), (std::vector<std::string>{"\\A", "\\A\\A1"}));
    EXPECT_NE(again.dump.find("Tree of C:\\A "), std::string::npos) << again.dump;
    const RunResult after = run_keys(c, twice + "{Esc}", {}, in_a);
    const std::vector<std::string> rows = after.rows();
    // Guards the step four rows back from the end, which would be undefined on a shorter vector.
    ASSERT_GE(rows.size(), 6u) << after.dump;
    // "Please wait" stands after the first command but not after the second, which shows that the
    // second one did not scan again.
    EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()),
              (std::vector<std::string>{"C:\\A}C:/TD", "Please wait", "C:\\A}/TD", "C:\\A}"}));

    // With no operand and no tree yet, the scan starts at the root.
    const RunResult first = run_keys(c, "/TD{Enter}", {}, in_a);
    // The space after the backslash matters: it tells the root's title from "Tree of C:\A ".
    EXPECT_NE(first.dump.find("Tree of C:\\ "), std::string::npos) << first.dump;

    const RunResult missing = run_keys(c, "\\NOPE/TD{Enter}");
    EXPECT_TRUE(showed_in_order(missing, {"C:\\}\\NOPE/TD", "Please wait",
                                          "X29-Directory name invalid or not found - C:\\NOPE"}))
        << missing.out;
}

TEST(TreeCommand, KeysOfTheTreeScreen) {
    TempDir c;
    make_tree(c);
    struct Case {
        std::string keys;
        std::string line;
    };
    for (const Case& test_case : {
             // The list runs \, \A, \A\A1, \B with the cursor on the first line. F2 sorts by size,
             // which brings \A\A1 with its 0 bytes to the top, and F1 goes back to the order by
             // path. A letter jumps to the directory whose name begins with it.
             Case{"{Down}{Ins}", "Current directory is C:\\A"},
             Case{"{Down}{Down}{Up}{Ins}", "Current directory is C:\\A"},
             Case{"b{Ins}", "Current directory is C:\\B"},
             Case{"{F2}{Ins}", "Current directory is C:\\A\\A1"},
             Case{"{F2}{F1}{Ins}", "Current directory is C:\\"},
             Case{"{Del}{Right}{Ins}", "Current directory is C:\\B"},
             // Enter picks as Ins does.
             Case{"b{Enter}", "Current directory is C:\\B"},
             Case{"{Ctrl+C}", "^C"},
         }) {
        const RunResult result = run_keys(c, "/TD{Enter}" + test_case.keys + "/SD{Enter}");
        EXPECT_TRUE(showed_in_order(result, {"C:\\}/TD", "Please wait", test_case.line}))
            << test_case.keys << "\n"
            << result.out;
    }
    // Ins keeps the directory current after the command: the prompt shows it.
    const RunResult changed = run_keys(c, "/TD{Enter}{Down}{Ins}");
    EXPECT_EQ(changed.rows().back(), "C:\\A}") << changed.dump;

    const RunResult help = run_keys(c, "/TD{Enter}{F10}");
    for (const char* part :
         {"║ PgUp │ PgDn ║", "║  F2 - size  ║", "║ Ins/◄┘ chdir║", " Press any key to continue"})
        EXPECT_NE(help.dump.find(part), std::string::npos) << part << "\n" << help.dump;
    // The prompt is wider than the box: it stands on the last row, as on every F10 screen.
    EXPECT_EQ(help.row(25), " Press any key to continue") << help.dump;
    // Any key closes the help box. The tree must still be there with all four lines.
    const RunResult after_help = run_keys(c, "/TD{Enter}{F10}x");
    EXPECT_EQ(after_help.dump.find("Ins/◄┘ chdir"), std::string::npos) << after_help.dump;
    EXPECT_EQ(paths_of(tree_lines(after_help)).size(), 4u);

    // Esc puts back the screen the tree covered.
    const RunResult left = run_keys(c, "/TD{Enter}{Esc}");
    EXPECT_EQ(left.dump.find("Tree of"), std::string::npos) << left.dump;
    // The covered screen is the prompt's, where the scan had left its "Please wait".
    EXPECT_NE(left.dump.find("Please wait"), std::string::npos) << left.dump;
}

TEST(DirectoryCommands, CdReportsTheCurrentDirectoryUnlessNw) {
    TempDir c;
    make_tree(c);
    fs::create_directories(c.path() / "a" / "a1" / "deep");
    // NEW exists below the root, so the failure of NEW/CD further down comes from the directory
    // the search starts in.
    fs::create_directory(c.path() / "NEW");
    // Names are typed in capitals though the directories on disk are in small letters. The last
    // command climbs three levels from \A\A1\DEEP to the root and goes down to \B, so it works
    // only if the failed NEW/CD left the current directory alone.
    const RunResult result = run_keys(c,
                                      "/CD{Enter}"
                                      "A\\A1\\DEEP/CD{Enter}"
                                      "/CD{Enter}"
                                      "NEW/CD{Enter}"
                                      "..\\..\\..\\B/CD/NW{Enter}");
    EXPECT_TRUE(showed_in_order(result,
                                {
                                    "C:\\}/CD",
                                    "Current directory is C:\\",
                                    "C:\\}A\\A1\\DEEP/CD",
                                    "Current directory is C:\\A\\A1\\DEEP",
                                    "C:\\A\\A1\\DEEP}/CD",
                                    "Current directory is C:\\A\\A1\\DEEP",
                                }))
        << result.out;
    // NEW is not under the current directory; /NW changes without a report.
    EXPECT_EQ(result.rows().back(), "C:\\B}") << result.dump;
    // Two reports come from the plain /CD commands and one from the change to DEEP. The failed
    // change and the one with /NW add none.
    EXPECT_EQ(count_of(result.out, "Current directory is"), 3u) << result.out;
}

TEST(DirectoryCommands, MdMakesADirectoryWithTheModeTheUmaskLeaves) {
    TempDir c;
    make_tree(c);
    // The umask belongs to the whole test process, so the old value is put back right after the
    // run, before any check can fail.
    const mode_t mask = ::umask(027);  // inherited by the program
    const RunResult result = run_keys(c,
                                      "A/MD{Enter}"
                                      "NEW/MD{Enter}"
                                      "NOPE\\X/MD{Enter}");
    ::umask(mask);
    // An existing directory gives X28, while a missing parent gives X29 with the path as it was
    // typed, without a backslash after the drive.
    EXPECT_TRUE(showed_in_order(result,
                                {
                                    "C:\\}A/MD",
                                    "X28-Parent dir full or specified dir exists",
                                    "C:\\}NEW/MD",
                                    "Made directory C:\\NEW",
                                    "C:\\}NOPE\\X/MD",
                                    "X29-Directory name invalid or not found - C:NOPE\\X",
                                }))
        << result.out;
    EXPECT_TRUE(fs::is_directory(c.path() / "NEW"));
    // 07777 drops the file type bits from st_mode. The mask 027 takes write from the group and
    // everything from others, so 0777 becomes 0750.
    EXPECT_EQ(stat_of(c.path() / "NEW").st_mode & 07777, 0750u) << "0777 less the umask";
}

TEST(DirectoryCommands, RdRefusesTheRootAFullAMissingAndTheCurrentDirectory) {
    TempDir c;
    make_tree(c);
    fs::create_directories(c.path() / "a" / "a1" / "deep");
    // DEEP is empty, so only its being the current directory can stop the last /RD. The /CD before
    // it is what brings that case about.
    const RunResult result = run_keys(c,
                                      "\\/RD{Enter}"
                                      "A/RD{Enter}"
                                      "NOPE/RD{Enter}"
                                      "A\\A1\\DEEP/CD{Enter}"
                                      "\\A\\A1\\DEEP/RD{Enter}");
    EXPECT_TRUE(showed_in_order(result,
                                {
                                    "C:\\}\\/RD",
                                    "Skipping root dir",
                                    "C:\\}A/RD",
                                    "X35-Directory not empty",
                                    "C:\\}NOPE/RD",
                                    "X29-Directory name invalid or not found - C:NOPE",
                                    "C:\\A\\A1\\DEEP}\\A\\A1\\DEEP/RD",
                                    "X30-Cannot remove current directory",
                                }))
        << result.out;
    // The deepest directory still being there shows that none above it was removed either.
    EXPECT_TRUE(fs::is_directory(c.path() / "a" / "a1" / "deep"));
}

TEST(DirectoryCommands, RdRemovesAnEmptyDirectoryNamedFromTheCurrentOne) {
    TempDir c;
    make_tree(c);
    fs::create_directories(c.path() / "a" / "a1" / "deep");
    fs::create_directory(c.path() / "NEW");
    // NEW is looked up from \A\A1\DEEP, where there is none; the one below the root must not be
    // taken in its place.
    const RunResult elsewhere = run_keys(c, "A\\A1\\DEEP/CD{Enter}NEW/RD{Enter}");
    EXPECT_TRUE(showed_in_order(
        elsewhere, {"C:\\A\\A1\\DEEP}NEW/RD", "X29-Directory name invalid or not found - C:NEW"}))
        << elsewhere.out;
    EXPECT_TRUE(fs::is_directory(c.path() / "NEW"));

    // A new run starts at the root again, so the same name is now found.
    const RunResult removed = run_keys(c, "NEW/RD{Enter}");
    EXPECT_TRUE(showed(removed, "Removed directory C:\\NEW")) << removed.out;
    EXPECT_FALSE(fs::exists(c.path() / "NEW"));
}

TEST(DirectoryCommands, NothingIsRemovedThroughALink) {
    TempDir c;
    // sub is empty, so the refusal cannot come from its contents.
    fs::create_directories(c.path() / "real" / "sub");
    fs::create_directory_symlink("real", c.path() / "link");
    // The link is tried both as a step on the way and as the directory to be removed. Both give
    // the message for a directory that is not found.
    const RunResult result = run_keys(c, "LINK\\SUB/RD{Enter}LINK/RD{Enter}");
    EXPECT_TRUE(showed_in_order(result, {"X29-Directory name invalid or not found - C:LINK\\SUB",
                                         "X29-Directory name invalid or not found - C:LINK"}))
        << result.out;
    EXPECT_TRUE(fs::is_directory(c.path() / "real" / "sub"));
    EXPECT_TRUE(fs::is_symlink(c.path() / "link"));
}

TEST(DirectoryCommands, VolumeLabelGoesOnTheDrivesRoot) {
    TempDir c;
    // Tries out a throwaway attribute first, since not every file system takes them, then removes
    // it so that the drive starts without one.
    if (setxattr(c.path().c_str(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "the temporary file system keeps no user extended attributes";
    removexattr(c.path().c_str(), "user.probe");
    // The label is stored in capitals. The second /MV is refused because the drive now has a
    // label, and the first one stays.
    const RunResult result = run_keys(c, "work/MV{Enter}AGAIN/MV{Enter}/SD{Enter}");
    EXPECT_TRUE(showed_in_order(result, {"Made volume ID C:WORK", "X16-Cannot make volume ID"}))
        << result.out;
    // getxattr adds no terminating zero. The cleared buffer, with one byte held back from the
    // call, supplies it for the comparison below.
    char label[32] = {};
    ASSERT_GT(getxattr(c.path().c_str(), "user.DOSLABEL", label, sizeof label - 1), 0);
    EXPECT_STREQ(label, "WORK");

    TempDir labelled;
    RunOptions options;
    // The text after the second colon counts as a label the drive already has, so /MV is refused
    // on a fresh directory too.
    options.args = {"--drive", "C=" + labelled.path().string() + ":GIVEN", "NEW/MV"};
    EXPECT_TRUE(showed(run_tuvo(options), "X16-Cannot make volume ID"));
}

// More directories than the table holds: /TD says how many it left out, on the tree
// screen and in a one-shot run, which then ends with 1; a pass over the tree says so first.
TEST(TreeCommand, ATreeBiggerThanTheTableSaysHowManyItLeftOut) {
    TempDir c;
    for (int i = 0; i < 60; ++i)
        fs::create_directory(c.path() / ("d" + std::to_string(i)));
    // The root takes a place in the table as well: 60 directories and the root make 61, and 61 -
    // 50 = 11.
    const std::string line = "11 directories left out: the tree holds 50";

    RunOptions one_shot = drive_c_options(c);
    one_shot.args.push_back("/TD/NW");
    const RunResult printed = run_tuvo(one_shot);
    EXPECT_TRUE(showed(printed, line)) << printed.out;
    EXPECT_EQ(printed.exit_code, 1);

    RunOptions piped = drive_c_options(c);
    // Without the headless mode and the dump, the message has to be found in the plain output.
    piped.headless = false;
    piped.dump = false;
    piped.args.push_back("/TD");
    const RunResult printed_screen = run_tuvo(piped);
    EXPECT_NE(printed_screen.out.find(line), std::string::npos) << printed_screen.out;
    EXPECT_EQ(printed_screen.exit_code, 1);

    const RunResult screen = run_keys(c, "/TD{Enter}");
    // On the tree screen the message stands on the last row with a space on either side.
    EXPECT_NE(screen.row(25).find(" " + line + " "), std::string::npos) << screen.dump;

    // The first command only stores the tree, with no screen to leave. The second passes over that
    // stored tree and must give the message before its first directory, the root.
    const RunResult pass = run_keys(c, "/TD/NW{Enter}*.* /SD /UTA{Enter}");
    EXPECT_TRUE(showed_in_order(pass, {"C:\\}*.* /SD /UTA", line, "\\"})) << pass.out;

    // Takes away d0 to d10, which are 11 directories. The other 49 and the root fill the table
    // exactly, so this also checks that a full table is not reported as too small.
    fs::remove(c.path() / "d0");
    fs::remove(c.path() / "d1");
    for (int i = 2; i < 11; ++i)
        fs::remove(c.path() / ("d" + std::to_string(i)));
    const RunResult whole = run_tuvo(one_shot);
    EXPECT_EQ(count_of(whole.out, "left out"), 0u) << whole.out;
    EXPECT_EQ(whole.exit_code, 0);
}

// Runs the program as the user nobody, to whom a directory of mode 000 is closed.
RunResult run_as_nobody(const TempDir& c, const std::string& keys) {
    // Holds the wrapper script and has to last until the program has ended. It does, because the
    // result is built before the locals are destroyed.
    TempDir scripts;
    const fs::path wrapper = scripts.path() / "as-nobody";
    {
        // The inner block closes the script before it is run; until then its text may still be in
        // the stream's buffer.
        std::ofstream out(wrapper);
        // exec puts the program in the shell's place, so its exit code reaches the test directly,
        // and the quoted "$@" passes each argument on whole. Clearing the groups drops those
        // inherited from root, which could otherwise still open a directory.
        out << "#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups " << TUVO_BINARY
            << " \"$@\"\n";
    }
    fs::permissions(wrapper, fs::perms::owner_all);
    RunOptions options;
    options.program = wrapper.string();
    options.dump = false;
    options.args = {"--drive", "C=" + c.path().string()};
    options.keys = keys;
    options.cwd = c.path();
    return run_tuvo(options);
}

TEST(TreeCommand, FinishesOverALinkLoopAndADirectoryItCannotRead) {
    // Root is needed to switch to another user, and the switch is needed because root can read a
    // directory whatever its mode.
    if (!fs::exists("/usr/bin/setpriv") || geteuid() != 0)
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    TempDir c;
    c.write("a/one.txt", "1");
    c.write("a/closed/hidden.txt", "secret");
    c.write("b/two.txt", "22");
    // The link leads from b back to the drive's root, so a scan that followed it would come to b
    // again without end.
    fs::create_directory_symlink("..", c.path() / "b" / "loop");
    // nobody does not own these directories, so it needs the read and execute bits for others to
    // list and enter them. The empty name stands for the drive's root itself.
    for (const char* open : {"", "a", "b"})
        fs::permissions(c.path() / open, fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
    fs::permissions(c.path() / "a" / "closed", fs::perms::none);

    const RunResult result = run_as_nobody(c, "/TD{Enter}");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The screen at the end is the tree: every directory but the closed one fully counted.
    for (const char* line : {"│   2│       0│\\ ", "│   4│       1│\\A ",
                             "│   0│       0│\\A\\CLOSED ", "│   4│       2│\\B "})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    // 2 + 4 + 0 + 4 = 10 files and 1 + 2 = 3 bytes: the six bytes of hidden.txt are not among
    // them.
    EXPECT_NE(result.out.find("Totals:   10 files         3 bytes    4 directories"),
              std::string::npos)
        << result.out;
    fs::permissions(c.path() / "a" / "closed", fs::perms::owner_all);
}

}  // namespace
}  // namespace tuvo::test
