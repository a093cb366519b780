// Start-up and the main loop through the real program: the banner, one-shot
// and interactive start, the prompt's forms, splitting, CLS and the end.
#include <gtest/gtest.h>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

// Starts the real program without a terminal, feeds it a command tail or scripted keys, and
// compares the rows of the final screen. A tail runs as a one-shot command and leaves only its
// answers, while a start without one shows the banner, this menu line and the prompt. The working
// directory lies inside the directory mapped as drive C, which is where the paths in the prompts
// come from.
const std::string kMenuLine = "Press ← or → for menu, Alt-F10 to exit";

TEST(Startup, InteractiveStartShowsTheBannerAndThePrompt) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()}, .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 3u) << r.dump;
    // rfind from position 0 can match only at the start of the row, so this tests a prefix and
    // leaves the rest of the banner line open.
    EXPECT_EQ(rows[0].rfind("TUVO 6.01", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1], kMenuLine);
    EXPECT_EQ(rows[2], "C}");
}

TEST(Startup, ATailOverSeventySevenCharactersIsRefusedBeforeTheBanner) {
    TempDir dir;
    // 77 characters run as the command, alone.
    std::string sum = "10";
    // Each step adds two characters and no value: "10" grows from 2 to 74 characters, and "/MA"
    // makes 77, with the answer still 10.
    while (sum.size() < 74)
        sum += "+0";
    const RunResult at_capacity =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string(), sum + "/MA"}, .cwd = dir.path()});
    ASSERT_EQ((sum + "/MA").size(), 77u);
    EXPECT_EQ(at_capacity.rows(), std::vector<std::string>{"10"}) << at_capacity.dump;

    // One character over the limit. The tail is not run, but the program still starts
    // interactively, so the banner moves down to the second row.
    std::string tail(78, 'A');
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), tail}, .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 3u) << r.dump;
    EXPECT_EQ(rows[0], "X07-Command too long");
    EXPECT_EQ(rows[1].rfind("TUVO 6.01", 0), 0u);
    EXPECT_EQ(rows[2], kMenuLine);
}

TEST(Startup, PromptFollowsThePromptVariable) {
    TempDir dir;
    // Writing a file into WORK makes the directory exist, so it can be the working directory
    // below.
    dir.write("WORK/x", "");
    struct Case {
        std::string prompt;
        std::vector<std::string> last_rows;
    };
    // An empty prompt stands for no PROMPT variable at all. The closing } appears even for "$_$P",
    // which has no $G.
    const Case cases[] = {
        {"", {"C}"}},   {"$P$G", {"C:\\WORK}"}}, {"$p$g", {"C:\\WORK}"}}, {"$_$P", {"C:\\WORK}"}},
        {"$G", {"C}"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> env;
        if (!c.prompt.empty()) env.push_back("PROMPT=" + c.prompt);
        auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                           .env = env,
                           .cwd = dir.path() / "WORK"});
        auto rows = r.rows();
        ASSERT_FALSE(rows.empty());
        // "$_" breaks the line and so adds a row to the prompt; only the last row is compared.
        EXPECT_EQ(rows.back(), c.last_rows.back()) << "PROMPT=" << c.prompt << "\n" << r.dump;
    }
}

TEST(Startup, TwoLinePromptPutsTheCommandOnTheNextLine) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                       .keys = "12+3/MA{Enter}",
                       .env = {"PROMPT=$P$_$G"},
                       .cwd = dir.path()});
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 6u) << r.dump;
    // The } stands at the end of the path row although $G comes after $_ in the variable, and the
    // second row holds nothing but the typed command.
    EXPECT_EQ(rows[2], "C:\\}");
    EXPECT_EQ(rows[3], "12+3/MA");
    EXPECT_EQ(rows[4], "15");
    EXPECT_EQ(rows[5], "C:\\}");
}

TEST(Startup, OneShotRunsTheTailWithoutBannerAndEnds) {
    TempDir dir;
    auto r = run_tuvo(
        {.args = {"--drive", "C=" + dir.path().string(), "100+20/MA16"}, .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    // 100+20 is 120, which is 78 in hexadecimal. Comparing the whole list also proves that no
    // banner or prompt was shown.
    EXPECT_EQ(r.rows(), std::vector<std::string>{"78"});
}

TEST(MainLoop, PiecesRunInTurnAndQuotesKeepTheSeparator) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "1+1/MA|2+2/MA|'|'/MA"},
                       .cwd = dir.path()});
    // 124 is the character code of |, so the quoted one reached the calculation and did not split
    // the command.
    EXPECT_EQ(r.rows(), (std::vector<std::string>{"2", "4", "124"}));
}

TEST(MainLoop, StarEndsTheProgramAndTheRestIsNotRun) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                       .keys = "1+1/MA|*|2+2/MA{Enter}3+3/MA{Enter}",
                       .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    auto rows = r.rows();
    ASSERT_FALSE(rows.empty());
    // A 4 or a 6 would stand below the 2 if the piece after the star or the next typed line had
    // run.
    EXPECT_EQ(rows.back(), "2") << r.dump;
}

TEST(MainLoop, ClsClearsTheScreenWithoutTheShell) {
    TempDir dir;
    for (std::string cls : {"CLS", "cls"}) {
        auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                           .keys = "1+1/MA{Enter}" + cls + "{Enter}",
                           .cwd = dir.path()});
        // The banner, the menu line and the earlier answer are gone too; the new prompt is the
        // only row left.
        EXPECT_EQ(r.rows(), std::vector<std::string>{"C}"}) << cls << "\n" << r.dump;
    }
}

TEST(MainLoop, AltF10EndsTheProgram) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                       .keys = "{Alt+F10}1+1/MA{Enter}",
                       .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.rows().back(), "C}");
}

TEST(Startup, HeadlessOutputGoesToStandardOutputWithoutADump) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "6*7/MA"},
                       .cwd = dir.path(),
                       .dump = false});
    // The exact match leaves no room for a banner, a prompt or escape sequences around the answer.
    EXPECT_EQ(r.out, "42\n");
}

}  // namespace
}  // namespace tuvo::test
