// The menus in a real terminal: the arrow keys open the bar and move through
// the menus, Ins chooses, the forms take typed answers, and the built command
// runs at the prompt with the user's screen back.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

TEST(MenusTerminal, ArrowsOpenMoveChooseAndRunACommand) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    dir.write("ALPHA.TXT", std::string(100, 'a'));
    dir.write("BETA.DOC", std::string(200, 'b'));
    const std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxSession session(command);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();

    ASSERT_TRUE(session.send_keys({"Right"}));
    ASSERT_TRUE(session.wait_for_text("Esc Exit menu", 5s)) << session.capture();
    EXPECT_NE(session.capture().find("║ Copy             ║"), std::string::npos);
    // Right moves to the Directory menu, Down to Short list, Ins chooses it.
    ASSERT_TRUE(session.send_keys({"Right"}));
    ASSERT_TRUE(session.wait_for_text("║ Short list          ║", 5s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Down", "IC"}));
    ASSERT_TRUE(session.wait_for_text("Input filespecs:", 5s)) << session.capture();
    ASSERT_TRUE(session.send_text("*.TXT"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("Spool filespec:", 5s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("  Options  ", 5s)) << session.capture();
    const std::string options = session.capture();
    EXPECT_NE(options.find("║ Do not warn of each action  ║"), std::string::npos) << options;
    // The last option, Do not warn, by Up from the first; Enter runs the command.
    ASSERT_TRUE(session.send_keys({"Up", "IC", "Enter"}));
    ASSERT_TRUE(session.wait_for_text("C}*.TXT/SD/NW", 5s)) << session.capture();
    ASSERT_TRUE(session.wait_for_text("ALPHA   .TXT", 5s)) << session.capture();
    const std::string after = session.capture();
    EXPECT_EQ(after.find("Exit menu"), std::string::npos) << after;
    EXPECT_EQ(after.find("BETA"), std::string::npos) << after;
    EXPECT_NE(after.find("TUVO 6.01  File management"), std::string::npos) << after;
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s)) << session.capture();
}

}  // namespace
}  // namespace tuvo::test
