// The ASCII table through the real program: the frame, titles and columns of
// the first page, the paging by 64 codes that wraps after 255, the glyphs of
// the control codes and leaving with Esc.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/golden.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

RunResult run_table(const std::string& keys) {
    TempDir dir;
    return run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                     .keys = "/AT{Enter}" + keys,
                     .cwd = dir.path(),
                     .dump_attrs = true});
}

// The attribute byte of a cell (column and row from 1) in the attribute dump.
std::string attribute_at(const RunResult& run, int col, int row) {
    std::size_t start = 0;
    for (int r = 1; r < row; ++r)
        start = run.attrs.find('\n', start) + 1;
    return run.attrs.substr(start + static_cast<std::size_t>(col - 1) * 2, 2);
}

bool shows(const RunResult& run, const std::string& text) {
    return run.dump.find(text) != std::string::npos;
}

TEST(AsciiTable, FirstPageShowsCodesZeroToSixtyThreeInFourColumns) {
    const RunResult first = run_table("");
    EXPECT_EQ(first.exit_code, 0) << first.err;
    expect_screen_matches_golden(first.dump, "ascii_table_first_page");
    // The menu colours (7 on 4), the titles in reverse video.
    EXPECT_EQ(attribute_at(first, 30, 2), "47");
    EXPECT_EQ(attribute_at(first, 29, 1), "74");
    // The dividing lines' tees stand on the top edge between the headings (the golden
    // screen has them), in the frame's colours.
    for (const int col : {41, 54, 67})
        EXPECT_EQ(attribute_at(first, col, 1), "47") << col;
}

TEST(AsciiTable, EachKeyShowsTheNextSixtyFourCodesAndTheFourthWrapsToCodeZero) {
    const RunResult first = run_table("");
    // Extended keys turn the page as characters do.
    const RunResult second = run_table("x");
    const RunResult fourth = run_table("x{PgDn}{F1}");
    const RunResult fifth = run_table("x{PgDn}{F1}{Enter}");
    EXPECT_TRUE(shows(second, "║ 64 40 @    │ 80 50 P    │ 96 60 `    │112 70 p    ║"))
        << second.dump;
    EXPECT_TRUE(shows(fourth, "║192 C0 └    │208 D0 ╨    │224 E0 α    │240 F0 ≡    ║"))
        << fourth.dump;
    // Code 255 is the no-break space of code page 437.
    EXPECT_TRUE(shows(fourth, "║207 CF ╧    │223 DF ▀    │239 EF ∩    │255 FF \u00A0    ║"))
        << fourth.dump;
    EXPECT_EQ(fifth.dump, first.dump);
}

TEST(AsciiTable, ControlCodesShowTheirGlyphsAndNames) {
    const RunResult first = run_table("");
    // The bell's glyph is drawn, not sounded; code 0 is a blank.
    EXPECT_TRUE(shows(first, "║  7 07 • BEL│ 23 17 ↨ ETB│ 39 27 '    │ 55 37 7    ║"))
        << first.dump;
    EXPECT_TRUE(shows(first, "║  0 00   NUL│ 16 10 ► DLE│ 32 20   SP │ 48 30 0    ║"))
        << first.dump;
    EXPECT_TRUE(shows(first, "║ 13 0D ♪ CR │ 29 1D ↔ GS │ 45 2D -    │ 61 3D =    ║"))
        << first.dump;
}

TEST(AsciiTable, EscRestoresTheScreenUnderTheTable) {
    const RunResult left = run_table("x{Esc}");
    EXPECT_EQ(left.exit_code, 0) << left.err;
    EXPECT_FALSE(shows(left, "Dec Hex Char")) << left.dump;
    EXPECT_TRUE(shows(left, "C}/AT\nC}")) << left.dump;
}

}  // namespace
}  // namespace tuvo::test
