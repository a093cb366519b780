// The screen height keywords through the real program: after =SCRN25 output goes
// on from the line after the keyword, whether the 43-line screen's cursor stood
// within the first 25 rows or below them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

TEST(ScreenHeight, AfterScrn25ThePromptComesOnTheLineAfterIt) {
    TempDir c;
    for (int i = 1; i <= 6; ++i)
        c.write("NOTE" + std::to_string(i) + ".DOC", "x");
    for (int i = 1; i <= 150; ++i)
        c.write("F" + std::to_string(i) + ".TXT", "x");
    struct Case {
        std::string listing;  // how much the 43-line screen holds before =SCRN25
        std::size_t rows_above;
    };
    // A short listing leaves the cursor high on the screen; one of thirty rows takes it
    // below the 25th row, and the screen scrolls up to keep the last lines.
    const Case cases[] = {{"NOTE?.DOC/SD", 0}, {"*.TXT/SD", 23}};
    for (const Case& k : cases) {
        RunOptions options = drive_c_options(c);
        options.keys = "=SCRN43{Enter}" + k.listing + "{Enter}=SCRN25{Enter}abc";
        const RunResult r = run_tuvo(options);
        const std::vector<std::string> rows = r.rows();
        ASSERT_LE(rows.size(), 25u) << r.dump;
        const auto keyword = std::find(rows.begin(), rows.end(), "C}=SCRN25");
        ASSERT_NE(keyword, rows.end()) << r.dump;
        ASSERT_NE(keyword + 1, rows.end()) << r.dump;
        EXPECT_EQ(*(keyword + 1), "C}abc") << r.dump;
        if (k.rows_above == 0) {
            EXPECT_NE(std::find(rows.begin(), rows.end(), "C}NOTE?.DOC/SD"), rows.end()) << r.dump;
            EXPECT_EQ(rows[0].rfind("TUVO 6.01", 0), 0u) << r.dump;
        } else {
            EXPECT_EQ(static_cast<std::size_t>(keyword - rows.begin()), k.rows_above) << r.dump;
        }
    }
}

}  // namespace
}  // namespace tuvo::test
