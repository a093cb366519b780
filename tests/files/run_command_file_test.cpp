// Command files run with /XC through the real program: the default extension,
// the directives, Esc at a question, and malformed files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/interactive_run.h"

namespace tuvo::test {
namespace {

// Writes command files into a temporary directory, runs one with a single /XC command and checks
// the screen it leaves and, except for the extension rule, the exit status. Scripted keys stand in
// for the user where a file stops for an answer. The malformed files go through the same path as
// the good ones, so a hang or crash shows up as a wrong status or missing text.
TEST(CommandFiles, DefaultExtensionIsTvcAndAGivenOneIsKept) {
    TempDir c;
    c.write("BATCH.TVC", ";from the tvc file\r\n");
    c.write("BATCH.CMD", ";from the cmd file\r\n");
    const RunResult tvc = run_once(c, "BATCH/XC");
    EXPECT_TRUE(shows(tvc, "from the tvc file")) << tvc.dump;
    EXPECT_FALSE(shows(tvc, "from the cmd file"));
    const RunResult cmd = run_once(c, "BATCH.CMD/XC");
    EXPECT_TRUE(shows(cmd, "from the cmd file")) << cmd.dump;

    const RunResult missing = run_once(c, "NONE/XC");
    EXPECT_TRUE(shows(missing, "X08-No file matching ")) << missing.dump;
}

TEST(CommandFiles, DirectivesRunToTheEndOneShot) {
    TempDir c;
    c.write("JOBS.TVC",
            ";Now copying\r\n+Title\r\n~Insert disk\r\n!Go on\r\n;after the "
            "question\r\n=FNKEY1A|B\r\n");
    // The keys are supplied up front, since a one-shot run has no prompt to type them at.
    const RunResult result = run_once(c, "JOBS/XC", "xy");
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> rows = result.rows();
    ASSERT_GE(rows.size(), 3u) << result.dump;
    // Title must head the screen, so the comment shown before it has to be gone by the end.
    EXPECT_EQ(rows[0], "Title");
    EXPECT_EQ(rows[1], "Go on");
    EXPECT_EQ(rows[2], "after the question");
}

TEST(CommandFiles, EscAtTheQuestionStopsTheFile) {
    TempDir c;
    c.write("JOBS.TVC", "!Stop here?\r\n;not shown\r\n");
    const RunResult result = run_once(c, "JOBS/XC", "{Esc}");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(shows(result, "not shown")) << result.dump;
}

TEST(CommandFiles, MalformedFilesRunWithoutCrashOrHang) {
    std::string binary;
    for (int i = 0; i < 1200; ++i) {
        // Every value is 128 or more, so apart from the NULs no byte can act as a line end, a
        // directive or Ctrl+Z.
        const int byte = 128 + (i * 37) % 128;
        binary += static_cast<char>(i % 50 == 0 ? 0 : byte);
    }
    // Every piece of the long line starts with ";", so it shows as comments.
    std::string long_line;
    for (int piece = 0; piece < 5; ++piece)
        long_line += ";" + std::string(76, static_cast<char>('a' + piece));
    struct Case {
        const char* name;
        std::string bytes;
        std::string expect;
        bool ends_with_shell_command;  // the run then ends with the shell's status
    };
    const std::vector<Case> cases = {
        {"overlong line", long_line + "\r\n;end\r\n", std::string(76, 'e'), false},
        {"nul bytes", std::string(";A\0B\r\n", 6), "A B", false},
        {"no line ends", ";the only line", "the only line", false},
        {"lf only", ";one\n;two\n", "two", false},
        {"binary", binary, "", true},
        {"ctrl-z in binary", ";before\x1A" + binary, "before", false},
    };
    for (const Case& bad : cases) {
        TempDir c;
        c.write("BAD.TVC", bad.bytes);
        const RunResult result = run_once(c, "BAD/XC");
        if (bad.ends_with_shell_command) {
            // Statuses from 128 up are how a shell reports death by a signal, so they count as a
            // crash here.
            EXPECT_TRUE(result.exit_code > 0 && result.exit_code < 128) << bad.name << result.err;
        } else {
            EXPECT_EQ(result.exit_code, 0) << bad.name << result.err;
        }
        EXPECT_TRUE(shows(result, bad.expect)) << bad.name << "\n" << result.dump;
    }
}

}  // namespace
}  // namespace tuvo::test
