// The tree screen and the subdirectory picker in a real terminal: PgDn on an
// empty line opens the picker and Ins there changes directory; /TD draws the
// tree, the arrows and a letter move through it, and Ins changes to the
// directory under the cursor, which the prompt then shows. Enter does what Ins
// does there and in the menus.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(TreeTerminal, PickerAndTreeChangeTheDirectoryThePromptShows) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    dir.write("a/x.txt", "xx");
    fs::create_directories(dir.path() / "a" / "a1");
    dir.write("b/y.txt", "yyy");
    const std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxOptions options;
    options.env = {"PROMPT=$P$G"};
    TmuxSession session(command, options);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("C:\\}", 10s)) << session.capture();

    ASSERT_TRUE(session.send_keys({"NPage"}));
    ASSERT_TRUE(session.wait_for_text("║ Subdirectory ║", 10s)) << session.capture();
    EXPECT_NE(session.capture().find("║ B            ║"), std::string::npos) << session.capture();
    ASSERT_TRUE(session.send_keys({"Down", "IC"}));
    ASSERT_TRUE(session.wait_for_text("Current directory is C:\\B", 10s)) << session.capture();
    ASSERT_TRUE(session.wait_for_text("C:\\B}", 10s)) << session.capture();
    EXPECT_EQ(session.capture().find("Subdirectory"), std::string::npos) << session.capture();

    ASSERT_TRUE(session.send_text("\\/TD"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("Tree of C:\\", 10s)) << session.capture();
    const std::string tree = session.capture();
    for (const char* part :
         {"┌──────", "╞════╤════════╤═══", "│   4│       2│\\A ", "│   2│       0│\\A\\A1 ",
          "│   3│       3│\\B ", "Totals:   11 files         5 bytes    4 directories│",
          "└────┴────────┴───"})
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\n" << tree;

    // Down twice reaches \A\A1, the letter B jumps to \B, Up goes back to \A\A1.
    ASSERT_TRUE(session.send_keys({"Down", "Down"}));
    ASSERT_TRUE(session.send_text("b"));
    ASSERT_TRUE(session.send_keys({"Up", "IC"}));
    ASSERT_TRUE(session.wait_for_text("Current directory is C:\\A\\A1", 10s)) << session.capture();
    ASSERT_TRUE(session.wait_for_text("C:\\A\\A1}", 10s)) << session.capture();
    EXPECT_EQ(session.capture().find("Tree of"), std::string::npos) << session.capture();

    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s)) << session.capture();
}

// A keyboard without an Insert key: Enter picks in the picker and the tree, and
// chooses in the menus, as Ins does.
TEST(TreeTerminal, EnterPicksAndChoosesWhereInsDoes) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    fs::create_directories(dir.path() / "a");
    fs::create_directories(dir.path() / "b");
    const std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxOptions options;
    options.env = {"PROMPT=$P$G"};
    TmuxSession session(command, options);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("C:\\}", 10s)) << session.capture();

    ASSERT_TRUE(session.send_keys({"NPage"}));
    ASSERT_TRUE(session.wait_for_text("║ Ins/◄┘ chdir║", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Down", "Enter"}));
    ASSERT_TRUE(session.wait_for_text("C:\\B}", 10s)) << session.capture();

    ASSERT_TRUE(session.send_text("\\/TD"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("Tree of C:\\", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Down", "Enter"}));
    ASSERT_TRUE(session.wait_for_text("C:\\A}", 10s)) << session.capture();
    EXPECT_EQ(session.capture().find("Tree of"), std::string::npos) << session.capture();

    // The menus: Right opens the File menu on Copy, Enter chooses it.
    ASSERT_TRUE(session.send_keys({"Right"}));
    ASSERT_TRUE(session.wait_for_text("Ins/◄─┘ Select", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("Input filespecs: ", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Escape"}));
    ASSERT_TRUE(session.wait_for_text("Esc Exit menu", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Escape"}));
    ASSERT_TRUE(
        wait_until([&] { return session.capture().find("Exit menu") == std::string::npos; }, 10s))
        << session.capture();
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s)) << session.capture();
}

}  // namespace
}  // namespace tuvo::test
