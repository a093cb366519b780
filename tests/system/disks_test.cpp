// The drive commands through the real program: /SX's free-space line and /CX's
// change of the current drive.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

// Each call starts the program once, with drive C: on a temporary directory, further drives as
// --drive pairs and the command as the last argument. The test then reads the dump or the standard
// output.
RunResult run_in(const TempDir& drive_c, const std::string& command, const std::string& keys = "",
                 std::vector<std::string> more_drives = {}) {
    RunOptions options;
    options.args = {"--drive", "C=" + drive_c.path().string()};
    for (const std::string& drive : more_drives) {
        options.args.push_back("--drive");
        options.args.push_back(drive);
    }
    options.args.push_back(command);
    options.keys = keys;
    options.cwd = drive_c.path();
    return run_tuvo(options);
}

TEST(DriveCommands, FreeSpaceLineAndChangeOfDrive) {
    TempDir c;
    TempDir b;
    const RunResult sx = run_in(c, "C:/SX");
    ASSERT_FALSE(sx.rows().empty());
    // The pattern must match the whole last row, with the free bytes at 1 to 11 digits after at
    // most 10 blanks.
    EXPECT_TRUE(std::regex_match(sx.rows().back(),
                                 std::regex(R"( {0,10}\d{1,11} bytes free on C: out of \d+)")))
        << sx.dump;
    EXPECT_TRUE(run_in(c, "C:/CX").rows().empty()) << run_in(c, "C:/CX").dump;
    // The | puts a second command on the line, run after the change to B:.
    const RunResult cx = run_in(c, "B:/CX|*.* /SD", "", {"B=" + b.path().string()});
    EXPECT_NE(cx.out.find("Default disk is B:"), std::string::npos) << cx.out;
    EXPECT_TRUE(run_in(c, "B:/CX /NW", "", {"B=" + b.path().string()}).rows().empty());
}

}  // namespace
}  // namespace tuvo::test
