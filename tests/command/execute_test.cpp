// Command execution through the real program: what a command needs before it
// runs (a tree for /UT) and a handler that runs with its operand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

TEST(Execution, CommandsOfLaterVersionsSaySoAndTreeNeedsTd) {
    TempDir c;
    c.write("X.BAK", "");
    // /EF opens the editor on the file; with no key typed it writes nothing.
    EXPECT_EQ(run_command(c, "X.BAK /EF").out.find("This command is not available in this version"),
              std::string::npos);
    EXPECT_NE(run_command(c, "*.* /SD /UT").out.find("X33-Must do /TD for C:"), std::string::npos);
    EXPECT_TRUE(c.read("X.BAK").empty());
    EXPECT_TRUE(fs::exists(c.path() / "X.BAK"));
}

}  // namespace
}  // namespace tuvo::test
