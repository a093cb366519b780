// /QD through the real program: one-sided lines for names that differ, pairs
// that differ in normal video and identical pairs in reverse video, /DI and
// /BO narrowing the lines, the paging question with Esc, the output side's
// pattern derived from the input's, sizes compared to the byte, and X29 for an output directory
// that is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

struct Drives {
    TempDir c;
    TempDir d;
};

RunResult compare(const Drives& drives, const std::string& command, const std::string& keys = "") {
    RunOptions options;
    options.args = {"--drive", "C=" + drives.c.path().string(), "--drive",
                    "D=" + drives.d.path().string(), command};
    options.keys = keys;
    options.cwd = drives.c.path();
    options.dump_attrs = true;
    return run_tuvo(options);
}

// The comparison lines of the window (rows 4 on), the closing prompt left out.
std::vector<std::string> comparison_lines(const RunResult& result) {
    std::vector<std::string> rows = result.rows();
    std::vector<std::string> lines;
    for (std::size_t i = 3; i < rows.size(); ++i)
        if (!rows[i].empty() && rows[i] != "  Press any key to continue") lines.push_back(rows[i]);
    return lines;
}

// The attribute byte of a cell in the --dump-attrs text.
std::string attr_at(const RunResult& result, int col, int row) {
    std::size_t start = 0;
    for (int r = 1; r < row; ++r)
        start = result.attrs.find('\n', start) + 1;
    return result.attrs.substr(start + static_cast<std::size_t>(col - 1) * 2, 2);
}

// Two directories with one of each kind of line: names that differ only in the
// extension, a pair whose sizes differ by one byte, an identical pair, and a
// file found only in the output directory.
void fill(const Drives& drives) {
    const auto both = [&](const std::string& name, const std::string& in, const std::string& out) {
        set_time(drives.c.write(name, in), 1987, 1, 2, 9, 30);
        set_time(drives.d.write(name, out), 1987, 1, 2, 9, 30);
    };
    set_time(drives.c.write("FOO.TXA", "a"), 1987, 1, 2, 9, 30);
    set_time(drives.d.write("FOO.TXB", "a"), 1987, 1, 2, 9, 30);
    both("SIZE.DAT", std::string(1230, 's'), std::string(1231, 's'));
    both("SAME.DAT", "same", "same");
    set_time(drives.d.write("ONLY.OUT", "out"), 1987, 1, 2, 9, 30);
}

const std::string kFooInput = " FOO     .TXA        1  1-02-87  9:30";
const std::string kFooOutput = std::string(41, ' ') + "FOO     .TXB        1  1-02-87  9:30";
const std::string kOnlyOutput = std::string(41, ' ') + "ONLY    .OUT        3  1-02-87  9:30";
const std::string kSame =
    " SAME    .DAT        4  1-02-87  9:30    SAME    .DAT        4  1-02-87  9:30";
const std::string kSize =
    " SIZE    .DAT     1230  1-02-87  9:30    SIZE    .DAT     1231  1-02-87  9:30";

TEST(CompareDirectories, ShowsPairsAndOneSidedLinesSideBySide) {
    Drives drives;
    fill(drives);
    const RunResult result = compare(drives, "D:=*.*/QD");
    const std::vector<std::string> rows = result.rows();
    ASSERT_GE(rows.size(), 3u) << result.dump;
    EXPECT_EQ(rows[1],
              "│C:\\????????.???                         D:\\????????.???                  "
              "     │");
    EXPECT_EQ(comparison_lines(result),
              (std::vector<std::string>{kFooInput, kFooOutput, kOnlyOutput, kSame, kSize}));
    EXPECT_EQ(rows.back(), "  Press any key to continue");
    // The identical pair in reverse video, the differing one in normal video.
    EXPECT_EQ(attr_at(result, 2, 7), "70");
    EXPECT_EQ(attr_at(result, 60, 7), "70");
    EXPECT_EQ(attr_at(result, 2, 8), "07");
}

TEST(CompareDirectories, DifferencesAndBothNarrowTheLines) {
    Drives drives;
    fill(drives);
    // /DI: the identical pair is gone, every difference stays, the file only in
    // the output directory included.
    EXPECT_EQ(comparison_lines(compare(drives, "D:=*.*/QD/DI")),
              (std::vector<std::string>{kFooInput, kFooOutput, kOnlyOutput, kSize}));
    EXPECT_EQ(comparison_lines(compare(drives, "D:=*.*/QD/BO")),
              (std::vector<std::string>{kSame, kSize}));
    EXPECT_EQ(comparison_lines(compare(drives, "D:=*.*/QD/BO/DI")),
              (std::vector<std::string>{kSize}));
}

// Host names that differ only in case share one 8.3 form: one keeps it, the other is seen
// under an alias. /DI and /BO look each input name up among the output directory's names
// and must find the entry of that very name, whichever host name it has.
TEST(CompareDirectories, NamesWhoseShortFormsCollideAreLookedUpByTheirOwnName) {
    const auto fill_side = [](const TempDir& dir, const std::string& lower,
                              const std::string& upper) {
        set_time(dir.write("notes.txt", lower), 1987, 1, 2, 9, 30);
        set_time(dir.write("NOTES.TXT", upper), 1987, 1, 2, 9, 30);
        set_time(dir.write("ONE.DAT", "1"), 1987, 1, 2, 9, 30);
    };
    Drives same;
    fill_side(same.c, "aa", "bbb");
    fill_side(same.d, "aa", "bbb");
    set_time(same.d.write("ONE.DAT", "22"), 1987, 1, 2, 9, 30);
    set_time(same.d.write("OUT.DAT", "o"), 1987, 1, 2, 9, 30);
    const std::vector<std::string> both = comparison_lines(compare(same, "D:=*.*/QD/BO"));
    EXPECT_EQ(both.size(), 3u) << testing::PrintToString(both);
    const std::vector<std::string> differences = comparison_lines(compare(same, "D:=*.*/QD/DI"));
    EXPECT_EQ(differences,
              (std::vector<std::string>{
                  " ONE     .DAT        1  1-02-87  9:30    ONE     .DAT        2  1-02-87  9:30",
                  std::string(41, ' ') + "OUT     .DAT        1  1-02-87  9:30"}));

    // The same names with the contents swapped: both pairs differ in size.
    Drives swapped;
    fill_side(swapped.c, "aa", "bbb");
    fill_side(swapped.d, "bbb", "aa");
    const std::vector<std::string> lines = comparison_lines(compare(swapped, "D:=*.*/QD/DI"));
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(1, 12), line.substr(41, 12)) << line;
}

TEST(CompareDirectories, SizesBeyondEightDigitsAreComparedExactly) {
    Drives drives;
    // Both sizes show as 97657K; the byte counts still differ.
    std::filesystem::resize_file(drives.c.write("BIG.DAT", ""), 100000000);
    std::filesystem::resize_file(drives.d.write("BIG.DAT", ""), 100000001);
    set_time(drives.c.path() / "BIG.DAT", 1987, 1, 2, 9, 30);
    set_time(drives.d.path() / "BIG.DAT", 1987, 1, 2, 9, 30);
    const std::string big =
        " BIG     .DAT   97657K  1-02-87  9:30    BIG     .DAT   97657K  1-02-87  9:30";
    const RunResult result = compare(drives, "D:=*.*/QD/DI");
    EXPECT_EQ(comparison_lines(result), std::vector<std::string>{big});
    EXPECT_EQ(attr_at(result, 2, 4), "07");
}

TEST(CompareDirectories, OutputPatternFollowsTheInputPattern) {
    Drives drives;
    fill(drives);
    EXPECT_EQ(comparison_lines(compare(drives, "D:=*.DAT/QD")),
              (std::vector<std::string>{kSame, kSize}));
    EXPECT_EQ(comparison_lines(compare(drives, "D:*.OUT=*.DAT/QD")),
              (std::vector<std::string>{kOnlyOutput, kSame.substr(0, 37), kSize.substr(0, 37)}));
}

TEST(CompareDirectories, NothingToCompareEndsWithItsMessage) {
    Drives drives;
    fill(drives);
    struct Case {
        std::string command;
        std::string line;
    };
    const Case cases[] = {
        {"D:\\NOPE\\=*.*/QD", "X29-Directory name invalid or not found - D:\\NOPE"},
        {"D:=*.ZZZ/QD", "X08-No file matching C:\\????????.ZZZ"},
        {"D:=FOO.TXA/QD", "X08-No file matching D:\\FOO     .TXA"},
        {"D:=SAME.DAT/QD/DI", "X25-No file meets selection criteria - C:\\SAME    .DAT"},
    };
    for (const Case& case_ : cases) {
        const RunResult result = compare(drives, case_.command);
        EXPECT_EQ(result.rows(), std::vector<std::string>{case_.line}) << case_.command;
    }
}

TEST(CompareDirectories, PagesAfterTwentyOneLinesAndEscEndsAtOnce) {
    Drives drives;
    for (int i = 0; i < 30; ++i)
        drives.c.write("F" + std::to_string(100 + i) + ".TXT", "x");
    drives.d.write("F100.TXT", "x");
    const std::string question = "Esc to quit, any other key to continue";
    // The script ends at the question: the page is on screen.
    const RunResult paged = compare(drives, "D:=*.*/QD");
    const std::vector<std::string> rows = paged.rows();
    ASSERT_EQ(rows.size(), 25u) << paged.dump;
    EXPECT_EQ(rows[3].substr(0, 13), " F100    .TXT");
    EXPECT_EQ(rows[23].substr(0, 13), " F120    .TXT");
    EXPECT_EQ(rows[24], " " + question);
    // Esc there ends the command and puts back the screen before it.
    const RunResult quit = compare(drives, "D:=*.*/QD", "{Esc}");
    EXPECT_EQ(quit.exit_code, 0);
    EXPECT_EQ(quit.dump.find("F121"), std::string::npos) << quit.dump;
    EXPECT_EQ(quit.dump.find("Press any key"), std::string::npos) << quit.dump;
    // Any other key goes on to the rest and the closing prompt.
    const RunResult on = compare(drives, "D:=*.*/QD", "x");
    EXPECT_NE(on.dump.find(" F129    .TXT"), std::string::npos) << on.dump;
    EXPECT_EQ(on.rows().back(), "  Press any key to continue");
}

}  // namespace
}  // namespace tuvo::test
