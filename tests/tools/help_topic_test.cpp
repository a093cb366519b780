// Showing one help topic by its number, as F10 in the menus and forms does:
// the topic straight away in the viewer, the screen put back afterwards, and
// "not found" with the caller's screen untouched when there is no help file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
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

// Sets an environment variable for a scope and puts the old value back.
class EnvironmentOverride {
  public:
    EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentOverride() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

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
    // Neither the configuration directory nor PATH may hold one either.
    const EnvironmentOverride path("PATH", drive.path().string());
    const EnvironmentOverride config("XDG_CONFIG_HOME", drive.path().string());
    keys("");
    const std::string before = state.screen.dump_text();
    EXPECT_FALSE(show_help(state, 50));
    EXPECT_FALSE(show_help(state, 0));
    EXPECT_EQ(state.screen.dump_text(), before);
    EXPECT_EQ(state.screen.col(), 20);
}

}  // namespace
}  // namespace tuvo
