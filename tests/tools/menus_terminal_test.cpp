// The menus in a real terminal: the arrow keys open the bar and move through
// the menus, Ins chooses, the forms take typed answers, and the built command
// runs at the prompt with the user's screen back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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

// The highlighted entry (bright white on red) and the others (light grey on red)
// carry distinct colours in every colour mode: the CGA palette's values with direct
// colour, the nearest of 256, the 16 colours, and bold where the terminal has 8.
TEST(MenusTerminal, TheHighlightHasColoursOfItsOwnInEveryColourMode) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        std::vector<std::string> env;
        const char* highlighted;
        const char* plain;
    };
    const Case cases[] = {
        {{"TERM=xterm-256color", "COLORTERM=truecolor"},
         "\x1b[38;2;255;255;255m\x1b[48;2;170;0;0m Copy",
         "\x1b[38;2;170;170;170m\x1b[48;2;170;0;0m Display"},
        {{"TERM=xterm-256color", "COLORTERM=24bit"},
         "\x1b[38;2;255;255;255m\x1b[48;2;170;0;0m Copy",
         "\x1b[38;2;170;170;170m\x1b[48;2;170;0;0m Display"},
        {{"TERM=xterm-256color"},
         "\x1b[38;5;231m\x1b[48;5;124m Copy",
         "\x1b[38;5;248m\x1b[48;5;124m Display"},
        {{"TERM=rxvt-unicode"}, "\x1b[97m\x1b[41m Copy", "\x1b[37m\x1b[41m Display"},
        {{"TERM=xterm"}, "\x1b[1m\x1b[37m\x1b[41m Copy", "\x1b[37m\x1b[41m Display"},
    };
    TempDir dir;
    const std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.back());
        TmuxOptions options;
        options.env = c.env;
        TmuxSession session(command, options);
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();
        ASSERT_TRUE(session.send_keys({"Right"}));
        ASSERT_TRUE(session.wait_for_text("Esc Exit menu", 5s)) << session.capture();
        const std::string colours = session.capture(true);
        EXPECT_NE(colours.find(c.highlighted), std::string::npos) << colours;
        EXPECT_NE(colours.find(c.plain), std::string::npos) << colours;
        ASSERT_TRUE(session.send_keys({"Escape"}));
        ASSERT_TRUE(wait_until(
            [&] { return session.capture().find("Esc Exit menu") == std::string::npos; }, 5s));
        ASSERT_TRUE(session.send_keys({"M-F10"}));
        EXPECT_TRUE(session.wait_for_exit(10s)) << session.capture();
    }
}

}  // namespace
}  // namespace tuvo::test
