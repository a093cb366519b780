// The main loop through the real program: pieces of a line run in turn, "*"
// ends the program, CLS, and Alt+F10.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

// The quoted '|' must reach the command as a character, giving its ASCII code 124; split there,
// the line would not yield exactly these three rows.
TEST(MainLoop, PiecesRunInTurnAndQuotesKeepTheSeparator) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "1+1/MA|2+2/MA|'|'/MA"},
                       .cwd = dir.path()});
    EXPECT_EQ(r.rows(), (std::vector<std::string>{"2", "4", "124"}));
}

// Neither the rest of the same line nor the line typed after it may run: a 4 or a 6 would then
// follow the 2.
TEST(MainLoop, StarEndsTheProgramAndTheRestIsNotRun) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                       .keys = "1+1/MA|*|2+2/MA{Enter}3+3/MA{Enter}",
                       .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    auto rows = r.rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "2") << r.dump;
}

TEST(MainLoop, ClsClearsTheScreenWithoutTheShell) {
    TempDir dir;
    // Both spellings must work, and the exact comparison shows that the earlier result 2 is gone
    // and only the prompt is left.
    for (std::string cls : {"CLS", "cls"}) {
        auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                           .keys = "1+1/MA{Enter}" + cls + "{Enter}",
                           .cwd = dir.path()});
        EXPECT_EQ(r.rows(), std::vector<std::string>{"C}"}) << cls << "\n" << r.dump;
    }
}

// The keys after Alt+F10 must go unread, so the last row stays the bare prompt.
TEST(MainLoop, AltF10EndsTheProgram) {
    TempDir dir;
    auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                       .keys = "{Alt+F10}1+1/MA{Enter}",
                       .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.rows().back(), "C}");
}

}  // namespace
}  // namespace tuvo::test
