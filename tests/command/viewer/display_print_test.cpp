// Display and Print through the real program: the viewer's end of file in
// continuous and page mode, the sideways view, tabs, the line jump, the
// search, Ctrl+C, printing to a printer file with pages, a heading and the
// starting line across three files, and the line shown without a printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Builds `count` lines numbered from 1, each ended by CR LF, so a line's text tells its place in
// the file; a count of 0 gives an empty string.
std::string numbered_lines(int count) {
    std::string content;
    for (int i = 1; i <= count; ++i)
        content += "line " + std::to_string(i) + "\r\n";
    return content;
}

// The extra options go in before `tail`, which stays the last argument and holds the whole TUVO
// command line, spaces included. When `keys` is empty, the viewer gets no answer and the result
// shows the screen as it stood at the prompt.
RunResult run_in(const TempDir& c, const std::string& tail, const std::string& keys,
                 std::vector<std::string> more = {}) {
    RunOptions options = drive_c_options(c);
    options.args.insert(options.args.end(), more.begin(), more.end());
    options.args.push_back(tail);
    options.keys = keys;
    // result_attr reads this dump, so tests can check colours as well as text.
    options.dump_attrs = true;
    return run_tuvo(options);
}

// The attribute byte of a cell in the --dump-attrs text.
std::string result_attr(const RunResult& result, int col, int r) {
    // Rows and columns count from 1. Row r begins after r - 1 line breaks: row 1 skips none, row 2
    // skips one. The row must exist in the dump.
    std::size_t start = 0;
    for (int i = 1; i < r; ++i)
        start = result.attrs.find('\n', start) + 1;
    // A cell takes two hex digits, so column 1 is at offset 0 and column 3 at offset 4.
    return result.attrs.substr(start + static_cast<std::size_t>(col - 1) * 2, 2);
}

// Without /PL the lines scroll in from the bottom, so three lines end on rows 22 to 24, just above
// the status line on row 25. The name is padded to eight characters, which makes the checked left
// part 34 characters long; offset 64 is column 65, where the prompt begins.
TEST(Display, ThreeLinesEndAtTheEndOfFilePrompt) {
    TempDir c;
    c.write("THREE.TXT", numbered_lines(3));
    const RunResult result = run_in(c, "THREE.TXT", "");
    EXPECT_EQ(result.row(22), "line 1");
    EXPECT_EQ(result.row(24), "line 3");
    EXPECT_EQ(result.row(25).substr(0, 34), " C:\\THREE   .TXT    Line 3    F10 ");
    EXPECT_EQ(result.row(25).substr(64), "* End of File *");
    EXPECT_NE(result.out.find("File: C:\\THREE   .TXT"), std::string::npos) << result.out;
}

// The 24 lines fill rows 1 to 24 exactly. No key is sent, so the end mark can appear only if the
// viewer has found that nothing follows the last line shown.
TEST(Display, PageModeWithTwentyFourLinesKnowsTheEndAtOnce) {
    TempDir c;
    c.write("PAGE.TXT", numbered_lines(24));
    const RunResult result = run_in(c, "PAGE.TXT /PL", "");
    EXPECT_EQ(result.row(1), "line 1");
    EXPECT_EQ(result.row(24), "line 24");
    EXPECT_NE(result.row(25).find("* End of File *"), std::string::npos) << result.dump;
}

// The wide line has ten of each letter from A to T, so a view that starts in the wrong block of
// ten shows up as a different text. Right moves 20 columns, so two of them start at offset 40 (E);
// Ctrl+Right moves 80 and starts at offset 80 (I). A sideways move redraws from row 1, while the
// first display of this short file ends on row 24.
TEST(Display, SidewaysTabsLineJumpAndSearch) {
    TempDir c;
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide.push_back(static_cast<char>('A' + i / 10));
    c.write("WIDE.TXT", wide + "\r\n\tT\r\n1234567\tU\r\n");
    EXPECT_EQ(run_in(c, "WIDE.TXT /PL", "{Right}{Right}").row(1), wide.substr(40, 80));
    EXPECT_EQ(run_in(c, "WIDE.TXT /PL", "{Ctrl+Right}").row(1), wide.substr(80, 80));
    // Tab stops are eight columns apart: a leading tab gives eight blanks, and a tab after seven
    // characters gives just one.
    const RunResult tabs = run_in(c, "WIDE.TXT /PL", "");
    EXPECT_EQ(tabs.row(23), "        T");
    EXPECT_EQ(tabs.row(24), "1234567 U");

    c.write("LONG.TXT", numbered_lines(100));
    const RunResult jump = run_in(c, "LONG.TXT /PL24", "N50{Enter}");
    EXPECT_EQ(jump.row(1), "line 49");
    EXPECT_EQ(jump.row(24), "line 72");
    EXPECT_NE(jump.row(25).find("Line 72"), std::string::npos);
    EXPECT_EQ(result_attr(jump, 1, 2), "0F");

    c.write("FIND.TXT", "ABC\r\nnothing\r\nabc\r\naxc\r\n");
    const RunResult found = run_in(c, "FIND.TXT /PL2", "{PgDn}{Home}Ta?c{Enter}");
    EXPECT_EQ(found.row(1), "abc");
    EXPECT_EQ(found.row(2), "axc");
}

// A UTF-8 file shows each character in one cell, its code page 437 glyph or ■, and
// its columns count characters; a code page 437 file and a binary show byte for byte.
TEST(Display, Utf8FilesShowOneCellACharacterOthersByteForByte) {
    TempDir c;
    std::string wide;
    for (int i = 0; i < 50; ++i)
        wide += "\u00e9\u65e5";  // é, then a character code page 437 lacks
    c.write("UTF.TXT",
            "caf\u00e9\ncr\u00e8me\n\u00fc"
            "ber\n" +
                wide + "END\n");
    const RunResult view = run_in(c, "UTF.TXT /PL", "");
    EXPECT_EQ(view.row(21), "caf\u00e9");
    EXPECT_EQ(view.row(22), "cr\u00e8me");
    EXPECT_EQ(view.row(23),
              "\u00fc"
              "ber");
    std::string cells;
    for (int i = 0; i < 40; ++i)
        cells += "\u00e9\u25a0";
    EXPECT_EQ(view.row(24), cells);
    // Two steps right: column 41 on, the last 60 characters and END.
    EXPECT_EQ(run_in(c, "UTF.TXT /PL", "{Right}{Right}").row(4),
              cells.substr(0, cells.size() * 3 / 4) + "END");

    c.write("CP.TXT", "caf\x82\n\xc9\xcd\xbb\n");
    c.write("BIN.DAT", std::string("\xc3\xa9\x00\xff\xc3\n", 6));
    const RunResult bytes = run_in(c, "CP.TXT /PL", "");
    EXPECT_EQ(bytes.row(23), "caf\u00e9");
    EXPECT_EQ(bytes.row(24), "\u2554\u2550\u2557");
    EXPECT_EQ(run_in(c, "BIN.DAT /PL", "").row(24), "\u251c\u2310 \u00a0\u251c");

    // The viewer's search in a file not read as UTF-8 finds the text's UTF-8 form too.
    c.write("BOTH.TXT",
            "one\n\xff two\nthree\n\xc3\xbc"
            "ber\nfive\n");
    const RunResult found = run_in(c, "BOTH.TXT /PL2",
                                   "{PgDn}{Home}T\u00fc"
                                   "b{Enter}");
    EXPECT_EQ(found.row(2),
              "\u251c\u255d"
              "ber");

    // Into a pipe the lines are written as they show.
    RunOptions pipe = drive_c_options(c);
    pipe.args.push_back("UTF.TXT");
    pipe.headless = false;
    pipe.dump = false;
    const RunResult piped = run_tuvo(pipe);
    EXPECT_NE(piped.out.find("caf\u00e9\ncr\u00e8me\n\u00fc"
                             "ber\n" +
                             cells),
              std::string::npos)
        << piped.out;
}

// Ctrl+C and Esc both leave the first file, but only Esc lets the command go on. The "File:" line
// of B.TXT in the output tells the two apart.
TEST(Display, CtrlCQuitsTheCommandAndItsOtherFiles) {
    TempDir c;
    c.write("A.TXT", numbered_lines(40));
    c.write("B.TXT", numbered_lines(40));
    const RunResult result = run_in(c, "*.TXT /PL", "{Ctrl+C}");
    EXPECT_NE(result.out.find("^C"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("File: C:\\B"), std::string::npos) << result.out;
    const RunResult both = run_in(c, "*.TXT /PL", "{Esc}");
    EXPECT_NE(both.out.find("File: C:\\B       .TXT"), std::string::npos) << both.out;
}

TEST(Print, PagesOf57WithAHeadingToThePrinterFile) {
    TempDir c;
    c.write("REPORT.TXT", numbered_lines(130));
    const std::string printer = (c.path() / "printer.out").string();
    // The first Enter leaves the starting line empty, and "Monthly" answers the heading question.
    run_in(c, "LP:=REPORT.TXT /PL60", "{Enter}Monthly{Enter}", {"--printer", printer});
    const auto pages = pages_of(read_file(printer));
    ASSERT_EQ(pages.size(), 3u) << read_file(printer);
    // A page of 60 with a heading holds the heading, a blank line and 57 text lines, 59 in all.
    // The 130 lines thus split into 57, 57 and 16.
    EXPECT_EQ(pages[0].size(), 59u);
    // Seven letters and 57 blanks make 64 characters, so the page number starts in column 65.
    EXPECT_EQ(pages[0][0], "Monthly" + std::string(57, ' ') + "Page 1");
    EXPECT_EQ(pages[0][2], "line 1");
    EXPECT_EQ(pages[1][2], "line 58");
    EXPECT_EQ(pages[2].size(), 2u + 16u);
}

// A UTF-8 file is printed as the code page 437 text it shows, one byte a character.
TEST(Print, Utf8FilesArePrintedAsTheirCells) {
    TempDir c;
    c.write("UTF.TXT",
            "caf\u00e9\n\u00fc"
            "ber \u65e5\n");
    const std::string printer = (c.path() / "printer.out").string();
    run_in(c, "LP:=UTF.TXT", "", {"--printer", printer});
    EXPECT_EQ(read_file(printer),
              "caf\x82\r\n\x81"
              "ber \xfe\r\n");
}

TEST(Print, AnswerZeroIsAskedOnceForThreeFiles) {
    TempDir c;
    c.write("A.TXT", numbered_lines(2));
    c.write("B.TXT", numbered_lines(3));
    c.write("C.TXT", numbered_lines(4));
    const std::string printer = (c.path() / "printer.out").string();
    const RunResult result = run_in(c, "LP:=*.TXT /PL", "0{Enter}{Enter}", {"--printer", printer});
    // Counts the question in the whole output; searching on from `at + 1` keeps the same match
    // from being counted twice.
    std::size_t asked = 0;
    for (std::size_t at = result.out.find("Starting line number:"); at != std::string::npos;
         at = result.out.find("Starting line number:", at + 1))
        ++asked;
    EXPECT_EQ(asked, 1u) << result.out;
    // The files follow each other on one page without a form feed between them: 2 + 3 + 4 lines.
    EXPECT_EQ(pages_of(read_file(printer))[0].size(), 9u);
}

// A destination from outside is host text already: it is used as given, not converted again.
TEST(Print, AnAccentedDestinationIsUsedAsGiven) {
    TempDir c;
    c.write("A.TXT", numbered_lines(2));
    const std::string file = (c.path() / "café.prn").string();
    run_in(c, "LP:=A.TXT", "", {"--printer", file});
    EXPECT_NE(read_file(file).find("line 2"), std::string::npos);
    RunOptions options = drive_c_options(c);
    options.args.push_back("LP:=A.TXT");
    // A destination that starts with `|` is a command that receives the print data. The inner
    // quotes keep the path one word for the shell.
    options.env = {"TUVO_PRINTER=|cat > \"" + c.path().string() + "/Ärger.prn\""};
    run_tuvo(options);
    EXPECT_NE(read_file(c.path() / "Ärger.prn").find("line 1"), std::string::npos);
}

TEST(Print, WithoutADestinationOneLineSaysSo) {
    TempDir c;
    c.write("A.TXT", numbered_lines(2));
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string(), "LP:=A.TXT"};
    // PATH names only the test's own directory, so no print program can be found there by name.
    options.env = {"PATH=" + c.path().string()};
    options.cwd = c.path();
    const RunResult result = run_tuvo(options);
    EXPECT_NE(result.out.find("No printer"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace tuvo::test
