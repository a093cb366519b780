// Showing one help topic by its number, as F10 in the menus and forms does:
// the topic straight away in the viewer, the screen put back afterwards, and
// "not found" with the caller's screen untouched when there is no help file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command/program_state.h"
#include "screen/backend.h"
#include "screen/keyboard.h"
#include "tests/support/run_tuvo.h"
#include "tools/help.h"

namespace tuvo {
namespace {

namespace fs = std::filesystem;

class HelpTopic : public ::testing::Test {
  protected:
    HelpTopic()
        : state(make_headless_backend(false), 25,
                platform::Drives({{'C', drive.path().string(), ""}}, drive.path().string()), {}) {
        state.screen.write("the caller's screen");
    }

    void keys(std::string_view script) {
        std::vector<ScriptKey> parsed;
        std::string error;
        ASSERT_TRUE(parse_key_script(script, parsed, error)) << error;
        state.keyboard.set_script(std::move(parsed));
    }

    void install_help_file() {
        fs::copy_file(fs::path(TUVO_BINARY).parent_path() / "TUVO.HLP", drive.path() / "TUVO.HLP");
    }

    test::TempDir drive;
    ProgramState state;
};

TEST_F(HelpTopic, TopicFiftyIsShownAtOnceWithItsTitle) {
    install_help_file();
    keys("");
    EXPECT_THROW(show_help(state, 50), ScriptEnded);
    EXPECT_EQ(state.screen.row_text(1), "Set page length (/PL)");
    EXPECT_EQ(state.screen.row_text(25).rfind(" Set page length (/PL)    Line ", 0), 0u)
        << state.screen.row_text(25);
}

TEST_F(HelpTopic, LeavingTheTopicPutsTheScreenBack) {
    install_help_file();
    keys("{Esc}");
    const std::string before = state.screen.dump_text();
    EXPECT_TRUE(show_help(state, 1));
    EXPECT_EQ(state.screen.dump_text(), before);
    EXPECT_EQ(state.screen.col(), 20);
}

TEST_F(HelpTopic, WithoutAHelpFileNothingIsShown) {
    // No directory of PATH may hold one either.
    const char* path = std::getenv("PATH");
    const std::string saved = path != nullptr ? path : "";
    setenv("PATH", drive.path().c_str(), 1);
    keys("");
    const std::string before = state.screen.dump_text();
    EXPECT_FALSE(show_help(state, 50));
    EXPECT_FALSE(show_help(state, 0));
    EXPECT_EQ(state.screen.dump_text(), before);
    EXPECT_EQ(state.screen.col(), 20);
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace tuvo
