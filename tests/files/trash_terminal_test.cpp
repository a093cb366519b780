// Deleting in a real terminal session: Ctrl+F9 in the file list moves the file
// to the Trash, where trash-cli lists it; --no-trash, TUVO_TRASH=0 and a
// one-shot run delete for good there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A drive C with two files, a home directory and a data directory, all below one temporary
// directory, so that a run's trash lands where the test can look at it. The root is made canonical
// because its path is later searched for as plain text in what trash-list prints.
struct TerminalDrive {
    TerminalDrive() : root(fs::canonical(top.path())) {
        fs::create_directories(root / "c");
        fs::create_directories(root / "home");
        top.write("c/GONE.TXT", "regretted");
        top.write("c/KEEP.TXT", "kept");
    }
    fs::path c() const { return root / "c"; }
    fs::path data_home() const { return root / "data"; }
    TmuxOptions options(std::vector<std::string> env = {}) const {
        TmuxOptions tmux;
        // The extra entries go after the two fixed ones, so a case can add TUVO_TRASH=0 and still
        // keep its own home and data directories.
        tmux.env = {"XDG_DATA_HOME=" + data_home().string(), "HOME=" + (root / "home").string()};
        tmux.env.insert(tmux.env.end(), env.begin(), env.end());
        return tmux;
    }
    // The extra text follows the drive path directly and so must begin with a space: " --no-trash"
    // ends the command with "C=<root>/c --no-trash".
    std::string command(const std::string& more = "") const {
        return "cd " + c().string() + " && " + TUVO_BINARY + " --drive C=" + c().string() + more;
    }

    // Must stay declared before root: members are initialised in this order, and root is computed
    // from top.path().
    TempDir top;
    fs::path root;
};

// Deletes the first entry of the file list with Ctrl+F9 and leaves TUVO.
void delete_from_file_list(const TmuxSession& session) {
    // A failed ASSERT leaves only this function; the calling test still goes on to its own checks.
    ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();
    ASSERT_TRUE(session.send_text("/LD"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("│GONE    .TXT│", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"C-F9"}));
    // Of the two files one is left, so a total of 1 shows that the list has been redrawn. Only
    // then is it meaningful to look for the missing name.
    ASSERT_TRUE(session.wait_for_text("│ Total:  │    1│", 10s)) << session.capture();
    EXPECT_EQ(session.capture().find("GONE"), std::string::npos) << session.capture();
    ASSERT_TRUE(session.send_keys({"Escape"}));
    // Alt+F10 is held back until the list is off the screen, so that the key reaches the prompt
    // and not the list.
    ASSERT_TRUE(
        wait_until([&] { return session.capture().find("Directory of") == std::string::npos; }, 5s))
        << session.capture();
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    ASSERT_TRUE(session.wait_for_exit(10s)) << session.capture();
}

TEST(TrashTerminal, CtrlF9InTheFileListMovesTheFileToTheTrash) {
    expect_test_kind({"tmux"});
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TerminalDrive drive;
    {
        TmuxSession session(drive.command(), drive.options());
        ASSERT_TRUE(session.started());
        delete_from_file_list(session);
    }
    EXPECT_FALSE(fs::exists(drive.c() / "GONE.TXT"));
    // Comparing the contents shows that the file itself was moved, not just that an entry with its
    // name was made.
    EXPECT_EQ(read_file(drive.data_home() / "Trash" / "files" / "GONE.TXT"), "regretted");
    // The skip stands after the checks on the disk, so those run even where trash-cli is not
    // installed.
    if (access("/usr/bin/trash-list", X_OK) != 0) GTEST_SKIP() << "trash-cli is not installed";
    const fs::path listing = drive.root / "listing";
    ASSERT_EQ(std::system(("XDG_DATA_HOME='" + drive.data_home().string() + "' trash-list > '" +
                           listing.string() + "'")
                              .c_str()),
              0);
    // The listing names the place the file was deleted from, not its place inside the Trash.
    EXPECT_NE(read_file(listing).find((drive.c() / "GONE.TXT").string()), std::string::npos)
        << read_file(listing);
}

TEST(TrashTerminal, NoTrashAndOneShotRunsDeleteForGood) {
    expect_test_kind({"tmux"});
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        std::string name;
        std::string options;
        std::vector<std::string> env;
    };
    const std::vector<Case> cases = {
        {"--no-trash", " --no-trash", {}},
        {"TUVO_TRASH=0", "", {"TUVO_TRASH=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh drive, since its run removes GONE.TXT.
        TerminalDrive drive;
        {
            TmuxSession session(drive.command(c.options), drive.options(c.env));
            ASSERT_TRUE(session.started());
            delete_from_file_list(session);
        }
        EXPECT_FALSE(fs::exists(drive.c() / "GONE.TXT"));
        // Not even an empty Trash directory may be left behind.
        EXPECT_FALSE(fs::exists(drive.data_home() / "Trash"));
    }
    // Neither --no-trash nor TUVO_TRASH=0 is passed here, so the outcome rests on the command
    // being given on the command line. No key is sent either: the program has to end by itself.
    TerminalDrive drive;
    TmuxSession session(drive.command(" GONE.TXT/DE"), drive.options());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_exit(10s)) << session.capture();
    EXPECT_FALSE(fs::exists(drive.c() / "GONE.TXT"));
    EXPECT_FALSE(fs::exists(drive.data_home() / "Trash"));
}

}  // namespace
}  // namespace tuvo::test
