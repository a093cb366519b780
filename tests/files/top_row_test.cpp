// The top row through the real program: the clock and the date while the prompt waits.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/interactive_run.h"

namespace tuvo::test {
namespace {

TEST(TopRow, ClockAndDateOnTheTopRowWhileThePromptWaits) {
    TempDir c;
    const RunResult result = run_keys(c, "=CLOKON|=DATEON{Enter}");
    const std::string top = result.row(1);
    ASSERT_EQ(top.size(), 79u) << result.dump;  // the blank after the time is trimmed
    EXPECT_TRUE(std::regex_match(top.substr(60), std::regex(R"( \d\d/\d\d/\d\d  \d\d:\d\d:\d\d)")))
        << top;
}

}  // namespace
}  // namespace tuvo::test
