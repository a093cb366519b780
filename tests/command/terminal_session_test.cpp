// TUVO in a real terminal: tmux starts the real program, the banner shows,
// and every key TUVO lives on arrives as the right key event (the key log).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

struct SentKey {
    std::string tmux_name;
    std::string logged;
};

// The keys of the terminal design: the function keys plain, with Ctrl and Alt,
// the movement and editing keys, and the control characters.
const std::vector<SentKey> kKeys = {
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"C-F1", "Ctrl+F1"},
    {"C-F2", "Ctrl+F2"},
    {"C-F3", "Ctrl+F3"},
    {"C-F4", "Ctrl+F4"},
    {"C-F5", "Ctrl+F5"},
    {"C-F6", "Ctrl+F6"},
    {"C-F7", "Ctrl+F7"},
    {"C-F8", "Ctrl+F8"},
    {"C-F9", "Ctrl+F9"},
    {"C-F10", "Ctrl+F10"},
    {"M-c", "Alt+C"},
    {"C-Left", "Ctrl+Left"},
    {"C-Right", "Ctrl+Right"},
    {"C-Home", "Ctrl+Home"},
    {"C-End", "Ctrl+End"},
    {"Home", "Home"},
    {"End", "End"},
    {"PPage", "PgUp"},
    {"NPage", "PgDn"},
    {"IC", "Ins"},
    {"DC", "Del"},
    {"Up", "Up"},
    {"Down", "Down"},
    {"Left", "Left"},
    {"Right", "Right"},
    {"BSpace", "Backspace"},
    {"Tab", "Tab"},
    {"C-x", "Ctrl+X"},
    {"C-c", "Ctrl+C"},
    {"C-s", "Ctrl+S"},
    {"Escape", "Esc"},
};

std::vector<std::string> log_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

TEST(TerminalSession, BannerShowsAndEveryKeyArrivesAsItsKeyEvent) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    std::string log = (dir.path() / "keys.log").string();
    for (std::string term : {"", "xterm"}) {
        std::string command =
            std::string(TUVO_BINARY) + " --drive C=" + dir.path().string() + " --key-log " + log;
        TmuxOptions options;
        if (!term.empty()) options.env.push_back("TERM=" + term);
        TmuxSession session(command, options);
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();
        ASSERT_TRUE(session.wait_for_text("Press ← or → for menu, Alt-F10 to exit", 5s));
        std::vector<std::string> expected;
        for (const auto& key : kKeys) {
            ASSERT_TRUE(session.send_keys({key.tmux_name}));
            expected.push_back(key.logged);
            ASSERT_TRUE(wait_until([&] { return log_lines(log).size() >= expected.size(); }, 5s))
                << "TERM=" << term << ": no key event for " << key.tmux_name;
        }
        EXPECT_EQ(log_lines(log), expected) << "TERM=" << term;
        // Left on the empty line opened the menus; the keys after it went to them and Esc
        // left them again.
        ASSERT_TRUE(wait_until(
            [&] { return session.capture().find("Exit menu") == std::string::npos; }, 5s))
            << session.capture();
        ASSERT_TRUE(session.send_keys({"M-F10"}));
        EXPECT_TRUE(session.wait_for_exit(10s)) << session.capture();
    }
}

}  // namespace
}  // namespace tuvo::test
