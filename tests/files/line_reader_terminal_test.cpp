// The prompt in a real terminal: a typed character that code page 437 cannot
// hold is refused with the bell, as a character typed at a full line is, and the
// line stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

TEST(PromptInTerminal, CharactersTheCodePageCannotHoldAreRefusedWithTheBell) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const std::filesystem::path bells = dir.path() / "bells";
    // tmux runs the hook once for each bell the pane rings.
    TmuxOptions options;
    options.settings = {"set -g bell-action any", "set -g monitor-bell on",
                        "set-hook -g alert-bell 'run-shell \"echo >> " + bells.string() + "\"'"};
    const std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxSession session(command, options);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();
    auto bell_count = [&] {
        std::string text = std::filesystem::exists(bells) ? read_file(bells) : std::string();
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };

    // tmux tells of bells that come close together once, so each waits for the last.
    ASSERT_TRUE(session.send_text("echo aЖ"));
    EXPECT_TRUE(wait_until([&] { return bell_count() == 1; }, 5s)) << bell_count();
    ASSERT_TRUE(session.send_text("b€"));
    EXPECT_TRUE(wait_until([&] { return bell_count() == 2; }, 5s)) << bell_count();
    ASSERT_TRUE(session.send_text("é"));
    ASSERT_TRUE(session.wait_for_text("C}echo abé", 5s)) << session.capture();

    // A full line: the 78th character is not taken, and the bell says so.
    ASSERT_TRUE(session.send_keys({"C-x"}));
    ASSERT_TRUE(session.send_text(std::string(77, 'x') + "y"));
    const std::string full_line = "C}" + std::string(77, 'x');
    ASSERT_TRUE(session.wait_for_text(full_line, 5s)) << session.capture();
    EXPECT_TRUE(wait_until([&] { return bell_count() == 3; }, 5s)) << bell_count();
    const std::vector<std::string> rows = session.capture_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), full_line), rows.end()) << session.capture();

    ASSERT_TRUE(session.send_keys({"C-x"}));
    ASSERT_TRUE(session.send_text("echo aЖb"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("\nab\n", 5s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s)) << session.capture();
}

}  // namespace
}  // namespace tuvo::test
