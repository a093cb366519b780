// A full-screen program started from TUVO's prompt in a real terminal: vi
// edits a file inside TUVO's screen, and TUVO's prompt is back when it ends.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

TEST(ShellInTerminal, ViWorksInsideTuvoAndThePromptComesBack) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    dir.write("notes.txt", "first line\n");
    std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxOptions options;
    options.env = {"PROMPT=$P$G"};
    TmuxSession session(command, options);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("C:\\}", 10s)) << session.capture();
    ASSERT_TRUE(session.send_text("vi -u NONE notes.txt"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("first line", 10s)) << session.capture();
    ASSERT_TRUE(session.wait_for_text("notes.txt", 10s)) << session.capture();
    ASSERT_TRUE(session.send_text("Oadded by vi"));
    ASSERT_TRUE(session.send_keys({"Escape"}));
    ASSERT_TRUE(session.send_text(":wq"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("C:\\}", 10s)) << session.capture();
    EXPECT_EQ(dir.read("notes.txt"), "added by vi\nfirst line\n");
    ASSERT_TRUE(session.send_text("2+2/MA"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    EXPECT_TRUE(session.wait_for_text("\n4\n", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s));
}

TEST(ShellInTerminal, CtrlBreakStateLeftByACommandHoldsForTheNextOne) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxSession session(command);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();
    // Each line is typed at the prompt once the command before it has ended.
    auto run_at_prompt = [&](const std::string& line) {
        std::size_t prompts = 0;
        for (const auto& row : session.capture_rows())
            prompts += row.rfind("C}", 0) == 0;
        ASSERT_TRUE(session.send_text(line));
        ASSERT_TRUE(session.send_keys({"Enter"}));
        ASSERT_TRUE(wait_until(
            [&] {
                std::size_t now = 0;
                for (const auto& row : session.capture_rows())
                    now += row.rfind("C}", 0) == 0;
                return now > prompts;
            },
            10s))
            << session.capture();
    };
    run_at_prompt("stty -isig");
    // "|" would split the line into TUVO commands: the modes go to a file.
    run_at_prompt("stty -a >" + (dir.path() / "modes.txt").string());
    EXPECT_NE(dir.read("modes.txt").find("-isig"), std::string::npos) << dir.read("modes.txt");
    run_at_prompt("stty isig");
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s));
}

}  // namespace
}  // namespace tuvo::test
