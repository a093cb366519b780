// Start-up checks through the real program: a start that could not work as
// asked is refused with one clear line and exit 2 before any screen shows; a
// start that goes on in a smaller form says so in one line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs the real program with starts it must refuse or scale down, and checks the exact words it
// says about them. The first two tests use run_tuvo without a terminal and look at the exit code,
// the two output streams or the screen dump. The last two need a real terminal, so they run the
// program in a tmux session, read the pane, and are skipped where tmux is missing. Each test maps
// its own temporary directory as drive C.
TEST(StartupChecks, RefusedStartsSayWhyAndExitWithTwo) {
    TempDir dir;
    const std::string file = dir.write("FILE.TXT", "x").string();
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    // In the first case a good C: stands before the bad D:, so the message has to name the drive
    // that failed. The second maps an existing plain file, which gives "Not a directory" instead
    // of "No such file".
    const Case cases[] = {
        {{"--drive", "C=" + dir.path().string(), "--drive", "D=/nonexistent/tuvo"},
         "tuvo: drive D: /nonexistent/tuvo: No such file or directory"},
        {{"--drive", "C=" + file}, "tuvo: drive C: " + file + ": Not a directory"},
        {{"--drive", "C=" + dir.path().string(), "--dump", "/nonexistent/tuvo/dump.txt"},
         "tuvo: --dump /nonexistent/tuvo/dump.txt: No such file or directory"},
        {{"--drive", "C=" + dir.path().string(), "--dump-attrs", "/nonexistent/a"},
         "tuvo: --dump-attrs /nonexistent/a: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Had the start gone on, this command would have printed 2, so the empty standard output
        // below shows that nothing ran.
        args.push_back("1+1/MA");
        const RunResult r = run_tuvo({.args = args, .cwd = dir.path(), .dump = false});
        EXPECT_EQ(r.exit_code, 2) << c.said;
        EXPECT_EQ(r.err, c.said + "\n");
        EXPECT_EQ(r.out, "") << c.said;
    }
}

TEST(StartupChecks, AStartupFileNotRunSaysWhy) {
    TempDir dir;
    const fs::path file = dir.write("STD.TVC", ";settings ran\r\n");
    // This replaces the whole mode with 0602: write permission for others alone, without the
    // group's, is enough for the refusal.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
    const RunResult r =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string()}, .cwd = dir.path()});
    EXPECT_NE(r.dump.find("STD.TVC not run: it may be written by group or others"),
              std::string::npos)
        << r.dump;
    EXPECT_EQ(r.dump.find("settings ran"), std::string::npos);
}

TEST(StartupChecksInTerminal, ATerminalWithoutCursorAddressingIsRefused) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const std::string said = (dir.path() / "said.txt").string();
    TmuxOptions options;
    options.env = {"TERM=dumb"};
    // (The pane may lose the very first line a command prints: an empty one goes first.)
    TmuxSession session("echo; " + std::string(TUVO_BINARY) + " --drive C=" + dir.path().string() +
                            " 2>" + said + "; echo \"exit status $?\"",
                        options);
    ASSERT_TRUE(session.started());
    // Waits for the words without the number, so a wrong exit code fails at the next check and not
    // as a timeout.
    ASSERT_TRUE(session.wait_for_text("exit status", 10s)) << session.capture();
    EXPECT_NE(session.capture().find("exit status 2"), std::string::npos) << session.capture();
    EXPECT_EQ(read_file(said),
              "tuvo: TUVO needs a terminal that can move its cursor; TERM=dumb "
              "cannot.\n");
}

TEST(StartupChecksInTerminal, FortyThreeLinesInASmallerTerminalSaySo) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    TmuxOptions options;
    options.rows = 30;
    TmuxSession session(std::string(TUVO_BINARY) + " --rows 43 --drive C=" + dir.path().string(),
                        options);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();
    const std::vector<std::string> rows = session.capture_rows();
    ASSERT_FALSE(rows.empty());
    // The pane row may be padded with blanks. On a row of blanks only, find_last_not_of gives
    // npos, npos + 1 wraps to 0, and an empty string is compared.
    EXPECT_EQ(rows.front().substr(0, rows.front().find_last_not_of(' ') + 1),
              "The terminal has 30 lines, too few for 43; the screen stays at 25 lines");
    ASSERT_TRUE(session.send_text("=SCRN43"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("=SCRN43", 5s));
    EXPECT_TRUE(wait_until(
        [&] {
            const std::string pane = session.capture();
            // The start-up message is still in the pane, so waiting for its text would succeed at
            // once. First and last position differ only when it stands there twice; with no match
            // both are npos and the wait goes on.
            return pane.find("too few for 43") != pane.rfind("too few for 43");
        },
        5s))
        << session.capture();
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s));
}

}  // namespace
}  // namespace tuvo::test
