// STD.TVC at start through the real program: only the user's own file runs, and
// it is looked for in the current directory, the configuration directory and
// along PATH; it is not read in one-shot mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/interactive_run.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Each test lays out STD.TVC files in temporary directories, starts the program and looks in its
// output for the comment line that the file holds. That line appears when the file has run, so a
// different text in each place tells which one was chosen. Permissions are set explicitly after
// writing, because the umask of the test run could otherwise decide whether a file is accepted.
// Where the search order matters, the environment is given through HOME, XDG_CONFIG_HOME and PATH.
TEST(StartupFile, RunsOnlyTheUsersOwnStdTvc) {
    struct Case {
        fs::perms perms;
        bool runs;
    };
    // Reading by group and others (0644) does no harm; a write bit for others (0602) or for the
    // group (0620) keeps the file from running.
    const std::vector<Case> cases = {
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::others_read,
         true},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write, false},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write, false},
    };
    for (const Case& permission : cases) {
        TempDir c;
        const fs::path file = c.write("STD.TVC", ";std.tvc ran\r\n");
        fs::permissions(file, permission.perms);
        const RunResult result = run_keys(c, "");
        EXPECT_EQ(shows(result, "std.tvc ran"), permission.runs) << result.dump;
    }
}

TEST(StartupFile, FoundAlongPathWhenNotInTheCurrentDirectory) {
    TempDir c;
    TempDir elsewhere;
    fs::permissions(elsewhere.write("STD.TVC", ";from path\r\n"),
                    fs::perms::owner_read | fs::perms::owner_write);
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    options.cwd = c.path();
    // PATH holds this one directory and C: has no STD.TVC, so the text can have come from nowhere
    // else.
    options.env = {"PATH=" + elsewhere.path().string()};
    const RunResult result = run_tuvo(options);
    EXPECT_TRUE(shows(result, "from path")) << result.dump;
}

TEST(StartupFile, ACommandFileThatRunsItselfEndsAtCtrlC) {
    // STD.TVC runs itself through a second file; Ctrl+C between two lines ends it and the
    // prompt takes the next command.
    TempDir c;
    fs::permissions(c.write("STD.TVC", ";round\r\n/XC AGAIN\r\n"),
                    fs::perms::owner_read | fs::perms::owner_write);
    // STD.TVC starts AGAIN.TVC, which starts STD.TVC again, so the round has no end of its own and
    // the test depends on Ctrl+C.
    c.write("AGAIN.TVC", "/XC STD\r\n");
    const RunResult result = run_keys(c, "{~x}{~x}{~x}{~Ctrl+C};after{Enter}");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(has_row(result, "^C")) << result.dump;
    EXPECT_TRUE(has_row(result, "round")) << result.dump;
    // C} is the prompt, with the command typed after the interruption behind it.
    EXPECT_TRUE(has_row_starting(result, "C};after")) << result.dump;

    // Keys typed while a command file runs wait for the prompt.
    TempDir quick;
    // Three empty lines give the command file something to run while the keys arrive, yet print no
    // text of their own.
    fs::permissions(quick.write("STD.TVC", "\r\n\r\n\r\n"),
                    fs::perms::owner_read | fs::perms::owner_write);
    const RunResult typed = run_keys(quick, "{~;}{~b}{Enter}");
    // Both characters must reach the prompt, in the order typed.
    EXPECT_TRUE(has_row_starting(typed, "C};b")) << typed.dump;
}

TEST(StartupFile, TheUsersConfigDirectoryComesAfterTheCurrentOneAndBeforePath) {
    TempDir c, home, config, on_path;
    const auto own = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(on_path.write("STD.TVC", ";from path\r\n"), own);
    fs::permissions(config.write("tuvo/STD.TVC", ";from xdg config\r\n"), own);
    fs::permissions(home.write(".config/tuvo/STD.TVC", ";from home config\r\n"), own);
    struct Case {
        std::vector<std::string> env;
        std::string shown;
    };
    // With both variables set, XDG_CONFIG_HOME comes before HOME; without it, or with a relative
    // path in it, .config under HOME is used.
    const std::vector<Case> cases = {
        {{"XDG_CONFIG_HOME=" + config.path().string(), "HOME=" + home.path().string()},
         "from xdg config"},
        {{"HOME=" + home.path().string()}, "from home config"},
        // A relative XDG_CONFIG_HOME is not a configuration directory.
        {{"XDG_CONFIG_HOME=relative", "HOME=" + home.path().string()}, "from home config"},
    };
    for (const Case& place : cases) {
        RunOptions options;
        options.args = {"--drive", "C=" + c.path().string()};
        options.cwd = c.path();
        options.env = place.env;
        // The copy on PATH is there in each case, so the second check below shows that the
        // configuration directory was preferred, not that PATH had nothing to offer.
        options.env.push_back("PATH=" + on_path.path().string());
        const RunResult result = run_tuvo(options);
        EXPECT_TRUE(shows(result, place.shown)) << place.shown << "\n" << result.dump;
        EXPECT_FALSE(shows(result, "from path")) << result.dump;
    }
    // A file in the configuration directory that others may change is passed over.
    fs::permissions(config.path() / "tuvo/STD.TVC", own | fs::perms::others_write);
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    options.cwd = c.path();
    // HOME points to a directory that does not exist, so the copy under home can't step in and the
    // search has to go on to PATH.
    options.env = {"XDG_CONFIG_HOME=" + config.path().string(), "HOME=/nonexistent",
                   "PATH=" + on_path.path().string()};
    const RunResult result = run_tuvo(options);
    EXPECT_FALSE(shows(result, "from xdg config")) << result.dump;
    EXPECT_TRUE(shows(result, "from path")) << result.dump;
}

TEST(StartupFile, NotReadInOneShotMode) {
    TempDir c;
    fs::permissions(c.write("STD.TVC", ";std.tvc ran\r\n"),
                    fs::perms::owner_read | fs::perms::owner_write);
    c.write("ONE.TVC", ";one ran\r\n");
    const RunResult result = run_once(c, "ONE/XC");
    // Shows that the run did execute a command file, without which the missing STD.TVC text would
    // prove nothing.
    EXPECT_TRUE(shows(result, "one ran")) << result.dump;
    EXPECT_FALSE(shows(result, "std.tvc ran"));
}

}  // namespace
}  // namespace tuvo::test
