// Start-up through the real program: the banner, one-shot and interactive
// start, a command tail too long, and headless output.
#include <gtest/gtest.h>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

const std::string kMenuLine = "Press ← or → for menu, Alt-F10 to exit";

TEST(Startup, InteractiveStartShowsTheBannerAndThePrompt) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()}, .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto rows = r.rows();
    // Stops the test here when rows are missing, since the indexing below would read past the end
    // of the vector.
    ASSERT_GE(rows.size(), 3u) << r.dump;
    // rfind with position 0 matches only at the start of the row, so whatever follows the version
    // number is left open.
    EXPECT_EQ(rows[0].rfind("TUVO 6.01", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1], kMenuLine);
    EXPECT_EQ(rows[2], "C}");
}

TEST(Startup, ATailOverSeventySevenCharactersIsRefusedBeforeTheBanner) {
    TempDir dir;
    // 77 characters run as the command, alone.
    std::string sum = "10";
    // Starts at 2 characters and grows by 2, so it stops at exactly 74; "/MA" then makes 77, and
    // adding zeros keeps the result at 10.
    while (sum.size() < 74)
        sum += "+0";
    const RunResult at_capacity =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string(), sum + "/MA"}, .cwd = dir.path()});
    ASSERT_EQ((sum + "/MA").size(), 77u);
    EXPECT_EQ(at_capacity.rows(), std::vector<std::string>{"10"}) << at_capacity.dump;

    // One character over the limit. The refusal takes the first row and pushes the banner and menu
    // line down by one, with exit code 0.
    std::string tail(78, 'A');
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), tail}, .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 3u) << r.dump;
    EXPECT_EQ(rows[0], "X07-Command too long");
    EXPECT_EQ(rows[1].rfind("TUVO 6.01", 0), 0u);
    EXPECT_EQ(rows[2], kMenuLine);
}

TEST(Startup, OneShotRunsTheTailWithoutBannerAndEnds) {
    TempDir dir;
    auto r = run_tuvo(
        {.args = {"--drive", "C=" + dir.path().string(), "100+20/MA16"}, .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    // 100+20 is 120, which is 7*16+8, so 78 in base 16.
    EXPECT_EQ(r.rows(), std::vector<std::string>{"78"});
}

TEST(Startup, HeadlessOutputGoesToStandardOutputWithoutADump) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "6*7/MA"},
                       .cwd = dir.path(),
                       .dump = false});
    // Compares the whole output, final newline included, so a banner or a screen control sequence
    // would fail it.
    EXPECT_EQ(r.out, "42\n");
}

}  // namespace
}  // namespace tuvo::test
