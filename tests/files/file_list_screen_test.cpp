// The file-list screen through the real program: /LD's frame cell for cell on
// 25 and 43 lines, one-line scrolling that keeps the boxes, the letter search,
// the attribute column, marking and inverting, re-sorting and reversing, the
// short view's paging, Ctrl+F5 into a directory, and Esc and Ctrl+C giving back
// the screen that was there before.
#include <sys/types.h>
#include <sys/xattr.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/fixtures.h"
#include "tests/support/golden.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Runs a command tail (or, with an empty one, the interactive prompt) on drive C.
RunResult run_on(const fs::path& drive_c, const fs::path& cwd, const std::string& tail,
                 const std::string& keys, std::vector<std::string> more = {}) {
    RunOptions options;
    options.args = {"--drive", "C=" + drive_c.string()};
    options.args.insert(options.args.end(), more.begin(), more.end());
    if (!tail.empty()) options.args.push_back(tail);
    options.keys = keys;
    options.cwd = cwd;
    options.dump_attrs = true;
    return run_tuvo(options);
}

// The characters of a row from column first on (count of them, or all), as UTF-8.
std::string columns_from(const std::string& row, std::size_t first,
                         std::size_t count = std::string::npos) {
    std::string rest;
    std::size_t pos = 0;
    for (std::size_t col = 1; pos < row.size() && (col < first || col - first < count); ++col) {
        const std::size_t start = pos;
        if (!cp437::next_utf8(row, pos)) break;
        if (col >= first) rest += row.substr(start, pos - start);
    }
    return rest;
}

// The name column of a list row with its bars.
std::string name_of(const std::string& row) {
    return columns_from(row, 1, 14);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The attribute byte of a cell in the --dump-attrs text.
std::string attr_at(const RunResult& result, int col, int row) {
    return lines_of(result.attrs)[static_cast<std::size_t>(row - 1)].substr(
        static_cast<std::size_t>(col - 1) * 2, 2);
}

// Files F01.TXT ... with sizes 100, 200, ... in a fresh drive root.
void numbered_files(const TempDir& dir, int count) {
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.TXT", i);
        dir.write(name, std::string(static_cast<std::size_t>(i) * 100, 'x'));
    }
}

TEST(FileListScreen, LongListingDrawsThePictureWithItsListAndTotals) {
    // The picture's totals: 57 entries ("." and ".." among them) of 1,234,567 bytes,
    // two of them marked with 20,480 bytes.
    TempDir c;
    std::vector<fs::path> files;
    files.push_back(c.write("DOS/A1.DAT", std::string(10240, 'a')));
    files.push_back(c.write("DOS/A2.DAT", std::string(10240, 'a')));
    for (int i = 1; i <= 52; ++i)
        files.push_back(c.write("DOS/M" + std::to_string(i) + ".COM", std::string(22000, 'm')));
    files.push_back(c.write("DOS/ZZ.SYS", std::string(70087, 'z')));
    for (const fs::path& file : files)
        set_time(file, 1987, 3, 17, 12, 0);
    set_time(c.path() / "DOS", 1988, 1, 2, 9, 15);
    set_time(c.path(), 1988, 1, 2, 9, 15);
    const RunResult result = run_on(c.path(), c.path() / "DOS", "/LD", "{Down}{Down}{Ins}{Ins}");
    expect_screen_matches_golden(result.dump, "file_list_screen_25");

    // Right of the list box every cell is the picture's; the list lines are the entries.
    const auto picture = lines_of(
        read_file(fs::path(TUVO_SOURCE_DIR) / "tests" / "golden" / "file_list_picture_25.txt"));
    const auto rows = lines_of(result.dump);
    ASSERT_EQ(rows.size(), 25u);
    for (std::size_t r = 0; r < 25; ++r)
        EXPECT_EQ(columns_from(rows[r], 45), columns_from(picture[r], 45)) << "row " << r + 1;
    EXPECT_EQ(rows[0], picture[0]);
    EXPECT_EQ(rows[1], picture[1]);
    EXPECT_EQ(rows[5],
              "│.       .   │<DIR>   │ 1-02-88│ 9:15│D     " + columns_from(picture[5], 45));
    EXPECT_EQ(columns_from(rows[7], 1, 45), "│A1      .DAT│   10240│ 3-17-87│12:00│A     │");
    EXPECT_EQ(rows[24], picture[24]);
    // The marked names are in reverse video, the others not.
    EXPECT_EQ(attr_at(result, 2, 8), "70");
    EXPECT_EQ(attr_at(result, 2, 9), "70");
    EXPECT_EQ(attr_at(result, 2, 10), "07");
    EXPECT_EQ(attr_at(result, 15, 8), "07");
}

TEST(FileListScreen, FortyThreeLinesShowPagesOf37) {
    TempDir c;
    numbered_files(c, 50);
    const RunResult first = run_on(c.path(), c.path(), "/LD", "", {"--rows", "43"});
    EXPECT_EQ(name_of(first.row(42)), "│F37     .TXT│");
    EXPECT_EQ(first.row(43), "└────────────┴────────┴────────┴─────┴──────┘");
    EXPECT_EQ(columns_from(first.row(26), 1, 23), "│F21     .TXT│    2100│");
    const RunResult last = run_on(c.path(), c.path(), "/LD", "{End}", {"--rows", "43"});
    EXPECT_EQ(name_of(last.row(6)), "│F14     .TXT│");
    EXPECT_EQ(name_of(last.row(42)), "│F50     .TXT│");
}

TEST(FileListScreen, DownOnTheLastLineScrollsOneLineAndKeepsTheBoxes) {
    TempDir c;
    numbered_files(c, 30);
    const RunResult before = run_on(c.path(), c.path(), "/LD", "{Right}");
    const RunResult after = run_on(c.path(), c.path(), "/LD", "{Right}{Down}");
    EXPECT_EQ(name_of(before.row(6)), "│F01     .TXT│");
    EXPECT_EQ(name_of(after.row(6)), "│F02     .TXT│");
    EXPECT_EQ(name_of(after.row(24)), "│F20     .TXT│");
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(columns_from(after.row(r), 45), columns_from(before.row(r), 45)) << r;
    EXPECT_EQ(after.row(25), before.row(25));
    // Up from the top row brings the first entry back.
    const RunResult back = run_on(c.path(), c.path(), "/LD", "{Right}{Down}{Left}{Up}");
    EXPECT_EQ(back.dump, before.dump);
}

TEST(FileListScreen, LetterSearchAndTheAttributeColumn) {
    TempDir c;
    numbered_files(c, 25);
    c.write("ZETA.DOC", "z");
    c.write("MIDDLE.DOC", "m");
    // "Z" is on the next page: the page holding it is shown; "M" is on this page.
    const RunResult z = run_on(c.path(), c.path(), "/LD", "z{Ins}");
    EXPECT_EQ(name_of(z.row(6)), "│F20     .TXT│");
    EXPECT_EQ(name_of(z.row(13)), "│ZETA    .DOC│");
    EXPECT_EQ(attr_at(z, 2, 13), "70") << "the entry found is the current one";
    const RunResult none = run_on(c.path(), c.path(), "/LD", "{Down}Q{Ins}");
    EXPECT_EQ(attr_at(none, 2, 7), "70") << "no match: the current entry stays";
    // The attribute column: a read-only, hidden, system directory with its archive
    // bit shows five letters (more than six cannot arise on this system; the cut to
    // six is the entry columns' own test).
    fs::create_directory(c.path() / "SEVEN");
    const std::string stored = "0x26";
    ASSERT_EQ(
        ::setxattr((c.path() / "SEVEN").c_str(), "user.DOSATTRIB", stored.data(), stored.size(), 0),
        0);
    fs::permissions(c.path() / "SEVEN",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const RunResult letters = run_on(c.path(), c.path(), "/LD", "");
    EXPECT_NE(letters.dump.find("│SEVEN   .   │<DIR>   │"), std::string::npos) << letters.dump;
    EXPECT_NE(letters.dump.find("│RHSDA │"), std::string::npos) << letters.dump;
}

TEST(FileListScreen, InvertingThreeMarkedOfTen) {
    TempDir c;
    numbered_files(c, 10);
    const RunResult result = run_on(c.path(), c.path(), "/LD", "{Ins}{Ins}{Ins}{F6}");
    // Sizes 100..1000: the other seven are 400..1000, 4,900 bytes.
    EXPECT_EQ(columns_from(result.row(7), 51), "│ Marked: │    7│        4900│");
    EXPECT_EQ(columns_from(result.row(6), 51), "│ Total:  │   10│        5500│");
    EXPECT_EQ(attr_at(result, 2, 6), "07");
    EXPECT_EQ(attr_at(result, 2, 9), "70");
}

TEST(FileListScreen, ReSortingAndReversing) {
    TempDir c;
    c.write("A.TXT", std::string(300, 'x'));
    c.write("B.TXT", std::string(100, 'x'));
    c.write("C.TXT", std::string(200, 'x'));
    const auto names = [](const RunResult& r) {
        return r.row(6).substr(3, 1) + r.row(7).substr(3, 1) + r.row(8).substr(3, 1);
    };
    // F1 in name order does nothing: the current entry stays where it was.
    const RunResult same = run_on(c.path(), c.path(), "/LD", "{Down}{F1}{Ins}");
    EXPECT_EQ(names(same), "ABC");
    EXPECT_EQ(attr_at(same, 2, 7), "70");
    EXPECT_EQ(names(run_on(c.path(), c.path(), "/LD", "{F2}")), "BCA");
    EXPECT_EQ(names(run_on(c.path(), c.path(), "/LD", "{F2}{F5}")), "ACB");
    // F2 then F1 restores the name order, the reversal gone.
    EXPECT_EQ(names(run_on(c.path(), c.path(), "/LD", "{F5}{F2}{F1}")), "ABC");
    EXPECT_EQ(names(run_on(c.path(), c.path(), "/LD", "{F5}")), "CBA");
    EXPECT_EQ(names(run_on(c.path(), c.path(), "/LD", "{F5}{F5}")), "ABC");
    // F7 makes the next marked entry the top one.
    const RunResult next = run_on(c.path(), c.path(), "/LD", "{Down}{Down}{Ins}{Home}{F7}");
    EXPECT_EQ(names(next).substr(0, 1), "C");
    const RunResult adjacent = run_on(c.path(), c.path(), "/LD", "{Down}{Ins}{Home}{F7}");
    EXPECT_EQ(names(adjacent).substr(0, 1), "B") << "a mark on the very next entry";
    // With entries 2 and 4 of five marked, F7 goes to the first marked one after the
    // current entry, and from the last one round to the first.
    TempDir five;
    numbered_files(five, 5);
    const std::string marks = "{Down}{Ins}{Down}{Ins}{Home}";
    for (const auto& [keys, top] : {std::pair<std::string, std::string>{"{F7}", "F02"},
                                    {"{F7}{F7}", "F04"},
                                    {"{F7}{F7}{F7}", "F02"}}) {
        const RunResult result = run_on(five.path(), five.path(), "/LD", marks + keys);
        EXPECT_EQ(result.row(6).substr(3, 3), top) << keys << "\n" << result.dump;
    }
}

TEST(FileListScreen, ShortViewPagesAfter23LinesAndThenEvery24) {
    TempDir c;
    for (int i = 0; i < 300; ++i)
        c.write("N" + std::to_string(1000 + i), "");
    const RunResult first = run_on(c.path(), c.path(), "/LD", "{F8}");
    EXPECT_NE(first.row(1).find("Directory of  C:\\????????.???"), std::string::npos);
    EXPECT_EQ(first.row(24).substr(0, 12), "N1110   .   ") << "line 23 of names";
    EXPECT_EQ(first.row(25), "Esc to quit, any other key to continue");
    const RunResult second = run_on(c.path(), c.path(), "/LD", "{F8}x");
    EXPECT_EQ(second.row(24).substr(0, 12), "N1230   .   ") << "24 more lines";
    EXPECT_EQ(second.row(25), "Esc to quit, any other key to continue");
    // Esc ends the short view; a key after the continue prompt brings the list back.
    const RunResult back = run_on(c.path(), c.path(), "/LD", "{F8}{Esc}");
    EXPECT_EQ(back.row(25), " Press any key to continue");
    EXPECT_EQ(run_on(c.path(), c.path(), "/LD", "{F8}{Esc}x").dump,
              run_on(c.path(), c.path(), "/LD", "").dump);
}

TEST(FileListScreen, CtrlF5ListsADirectoryInTheSameFrame) {
    TempDir c;
    c.write("ROOT.TXT", "");
    c.write("SUB/INNER.TXT", "inside");
    const RunResult result = run_on(c.path(), c.path(), "", "/LD{Enter}S{Ctrl+F5}");
    EXPECT_EQ(result.row(2), "│Directory of C:\\SUB\\????????.???" + std::string(46, ' ') + "│");
    EXPECT_EQ(name_of(result.row(8)), "│INNER   .TXT│");
    EXPECT_EQ(columns_from(result.row(6), 51), "│ Total:  │    3│           6│");
    // ".." goes back up; Esc then gives back the screen from before the first /LD.
    const RunResult up = run_on(c.path(), c.path(), "", "/LD{Enter}S{Ctrl+F5}{Down}{Ctrl+F5}");
    EXPECT_EQ(columns_from(up.row(2), 1, 29), "│Directory of C:\\????????.???");
    const RunResult done = run_on(c.path(), c.path(), "", "/LD{Enter}S{Ctrl+F5}{Esc}");
    EXPECT_EQ(done.row(3), "C}/LD");
    EXPECT_EQ(done.row(4), "C}");
    // A file is not a directory: Ctrl+F5 does nothing.
    EXPECT_EQ(run_on(c.path(), c.path(), "/LD", "R{Ctrl+F5}").dump,
              run_on(c.path(), c.path(), "/LD", "R").dump);
}

TEST(FileListScreen, EscAndCtrlCPutBackTheScreenBefore) {
    TempDir c;
    c.write("ONE.TXT", "1");
    const RunResult esc = run_on(c.path(), c.path(), "", "/LD{Enter}{Esc}");
    EXPECT_EQ(esc.row(3), "C}/LD");
    EXPECT_EQ(esc.row(5), "");
    const RunResult cancel = run_on(c.path(), c.path(), "", "/LD|/SD{Enter}{Ctrl+C}");
    EXPECT_EQ(cancel.row(3), "C}/LD|/SD");
    EXPECT_NE(cancel.row(4).find("Directory of  C:\\"), std::string::npos)
        << "the next command of the line runs";
}

}  // namespace
}  // namespace tuvo::test
