// The mark step of /MK through the real program: Esc with nothing marked, only
// the marked files processed, and Ctrl+C cancelling the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

TEST(MarkStep, EscWithNothingMarkedProcessesNothing) {
    TempDir c;
    c.write("A.TXT", "a");
    c.write("B.TXT", "b");
    run_tail_on_c(c, "*.TXT /DE /MK", "{Esc}");
    EXPECT_TRUE(fs::exists(c.path() / "A.TXT"));
    EXPECT_TRUE(fs::exists(c.path() / "B.TXT"));
}

TEST(MarkStep, OnlyTheMarkedFilesAreProcessed) {
    TempDir c;
    c.write("A.TXT", "a");
    c.write("B.TXT", "b");
    c.write("C.TXT", "c");
    const RunResult result = run_tail_on_c(c, "*.TXT /DE /MK", "{Down}{Ins}{Ins}{Esc}");
    EXPECT_TRUE(fs::exists(c.path() / "A.TXT"));
    EXPECT_FALSE(fs::exists(c.path() / "B.TXT"));
    EXPECT_FALSE(fs::exists(c.path() / "C.TXT"));
    EXPECT_NE(result.out.find("C:\\B       .TXT deleted"), std::string::npos) << result.out;
}

TEST(MarkStep, CtrlCCancelsTheCommandAndItsOtherOperands) {
    TempDir c;
    c.write("A.TXT", "a");
    c.write("B.BAK", "b");
    run_tail_on_c(c, "*.TXT,*.BAK /DE /MK", "{Ins}{Ctrl+C}{Ins}{Esc}");
    EXPECT_TRUE(fs::exists(c.path() / "A.TXT"));
    EXPECT_TRUE(fs::exists(c.path() / "B.BAK"));
}

}  // namespace
}  // namespace tuvo::test
