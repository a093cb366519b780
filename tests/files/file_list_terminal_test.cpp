// The file-list screen in a real terminal: /LD typed at the prompt shows the
// frame with its box characters, the arrows and Ins move and mark, and Esc puts
// back the screen that was there before.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

TEST(FileListTerminal, FrameMarkingAndTheScreenPutBack) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    dir.write("ALPHA.TXT", std::string(100, 'a'));
    dir.write("BETA.TXT", std::string(200, 'b'));
    dir.write("GAMMA.TXT", std::string(300, 'c'));
    const std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxSession session(command);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();

    ASSERT_TRUE(session.send_text("/LD"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("Directory of C:\\????????.???", 10s)) << session.capture();
    const std::string frame = session.capture();
    for (const char* part : {"┌──────", "├───────────────────────────────────────────┬─────┬",
                             "╞════════════╤════════╤", "╔════ Move ═════╦═══ Sort ═══╗",
                             "║    ↑  │  ↓    ║", "╚═════════════╧══════════════╝",
                             "│ALPHA   .TXT│     100│", "│ Total:  │    3│         600│"}) {
        EXPECT_NE(frame.find(part), std::string::npos) << part << "\n" << frame;
    }

    // Down, then Ins marks BETA and moves on; Ins again marks GAMMA.
    ASSERT_TRUE(session.send_keys({"Down", "IC"}));
    ASSERT_TRUE(session.wait_for_text("│ Marked: │    1│         200│", 5s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"IC"}));
    ASSERT_TRUE(session.wait_for_text("│ Marked: │    2│         500│", 5s)) << session.capture();
    const std::string colours = session.capture(true);
    // The marked names are in reverse video: black on light grey (tmux's panes
    // have 256 colours: their nearest to CGA's).
    const std::string marked = "\x1b[38;5;16m\x1b[48;5;248m";
    EXPECT_NE(colours.find(marked + "BETA    .TXT"), std::string::npos) << colours;
    EXPECT_EQ(colours.find(marked + "ALPHA"), std::string::npos) << colours;

    ASSERT_TRUE(session.send_keys({"Escape"}));
    ASSERT_TRUE(
        wait_until([&] { return session.capture().find("Directory of") == std::string::npos; }, 5s))
        << session.capture();
    const std::string after = session.capture();
    EXPECT_NE(after.find("TUVO 6.01"), std::string::npos) << after;
    EXPECT_NE(after.find("C}/LD"), std::string::npos) << after;
    EXPECT_EQ(after.find("║"), std::string::npos) << after;
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s)) << session.capture();
}

}  // namespace
}  // namespace tuvo::test
