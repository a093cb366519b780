// The function-key window through the real program: the defined menu lines in
// their frame, and the screen put back when a line is entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/interactive_run.h"

namespace tuvo::test {
namespace {

TEST(FunctionKeyWindow, ListsOnlyTheDefinedMenuLines) {
    TempDir c;
    const RunResult result =
        run_keys(c, "=MENUL7Seven{Enter}=MENUL2Two{Enter}=MENUHD Keys{Enter}=MENUON{Enter}");
    const std::vector<std::string> rows = result.rows();
    ASSERT_GE(rows.size(), 8u) << result.dump;
    EXPECT_EQ(rows[2].substr(22), "╔═══           Keys           ═══╗");
    EXPECT_EQ(rows[3].substr(22), "║                                ║");
    EXPECT_EQ(rows[4].substr(22), "║ F2  Two                        ║");
    EXPECT_EQ(rows[5].substr(22), "║ F7  Seven                      ║");
    EXPECT_EQ(rows[6].substr(22), "╚════════════════════════════════╝");
    EXPECT_EQ(rows.back(), "C}");
}

TEST(FunctionKeyWindow, EnterPutsTheScreenBackAndShowsTheLineAtTheBottom) {
    TempDir c;
    const RunResult result = run_keys(c, "=MENUON{Enter}=MENUOF{Enter}");
    EXPECT_FALSE(shows(result, "╔")) << result.dump;
    EXPECT_TRUE(has_row(result, "C}=MENUOF"));
}

}  // namespace
}  // namespace tuvo::test
