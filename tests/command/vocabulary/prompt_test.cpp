// The prompt through the real program: its form follows the PROMPT variable,
// and the two-line prompt puts the command on the line under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

// Each test runs the program in a temporary directory mapped to drive C and compares rows of the
// screen it leaves. The first varies PROMPT and reads the last row; the second types a command and
// follows the rows below it.
TEST(Prompt, PromptFollowsThePromptVariable) {
    TempDir dir;
    dir.write("WORK/x", "");
    struct Case {
        std::string prompt;
        std::vector<std::string> last_rows;
    };
    // $P brings in the directory, in either letter case; without it only the drive shows. After $_
    // the path is still on the last row.
    const Case cases[] = {
        {"", {"C}"}},   {"$P$G", {"C:\\WORK}"}}, {"$p$g", {"C:\\WORK}"}}, {"$_$P", {"C:\\WORK}"}},
        {"$G", {"C}"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> env;
        // The empty case passes no PROMPT entry at all.
        if (!c.prompt.empty()) env.push_back("PROMPT=" + c.prompt);
        auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                           .env = env,
                           .cwd = dir.path() / "WORK"});
        auto rows = r.rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), c.last_rows.back()) << "PROMPT=" << c.prompt << "\n" << r.dump;
    }
}

TEST(Prompt, TwoLinePromptPutsTheCommandOnTheNextLine) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                       .keys = "12+3/MA{Enter}",
                       .env = {"PROMPT=$P$_$G"},
                       .cwd = dir.path()});
    auto rows = r.rows();
    // Row 5 is read below, so fewer than six rows must stop the test here.
    ASSERT_GE(rows.size(), 6u) << r.dump;
    EXPECT_EQ(rows[2], "C:\\}");
    EXPECT_EQ(rows[3], "12+3/MA");
    EXPECT_EQ(rows[4], "15");
    EXPECT_EQ(rows[5], "C:\\}");
}

}  // namespace
}  // namespace tuvo::test
