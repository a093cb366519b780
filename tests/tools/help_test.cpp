// The help viewer: one topic shown by its number, as F10 in the menus and forms
// does (the topic straight away in the viewer, the screen put back afterwards,
// and "not found" with the caller's screen untouched when there is no help
// file); and through the real program /HE's list of the 56 titles with its
// legend, paging and the letter search, Ins showing a topic in the viewer and
// Esc coming back to the list, X22 without a help file, and a damaged help file
// that shows empty topics instead of failing.
#include "tools/help.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command/viewer/memory_source.h"
#include "command/vocabulary/program_state.h"
#include "screen/backend.h"
#include "screen/keyboard.h"
#include "tests/support/run_tuvo.h"
#include "tools/help_file.h"

namespace tuvo::test {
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

// The titles of the help file the build put beside the program.
std::vector<std::string> shipped_titles() {
    static const std::string text = read_file(fs::path(TUVO_BINARY).parent_path() / "TUVO.HLP");
    MemorySource file(text);
    const HelpIndex index = read_help_index(file);
    std::vector<std::string> titles;
    for (int t = 1; t <= kHelpFileTopics; ++t)
        titles.push_back(read_help_title(file, index, t));
    return titles;
}

RunResult run_help(const std::string& keys, const std::string& program = "",
                   const TempDir* cwd = nullptr) {
    TempDir own;
    const TempDir& dir = cwd != nullptr ? *cwd : own;
    return run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                     .keys = keys,
                     .cwd = dir.path(),
                     .program = program});
}

// The list line of a title as the dump shows it.
std::string list_line(const std::string& title) {
    return "║ " + title + std::string(40 - 1 - title.size(), ' ') + "║";
}

bool row_starts(const std::vector<std::string>& rows, std::size_t row, const std::string& text) {
    return row < rows.size() && rows[row].rfind(text, 0) == 0;
}

TEST(HelpViewer, TopicListShowsTheFiftySixTitlesPageByPage) {
    const std::vector<std::string> titles = shipped_titles();
    ASSERT_EQ(titles.size(), 56u);
    const std::vector<std::string> pages[] = {
        run_help("/HE{Enter}").rows(),
        run_help("/HE{Enter}{PgDn}").rows(),
        run_help("/HE{Enter}{PgDn}{PgDn}").rows(),
    };
    // 23 titles a page from row 2, in number order.
    for (std::size_t t = 0; t < titles.size(); ++t) {
        const std::vector<std::string>& rows = pages[t / 23];
        EXPECT_TRUE(row_starts(rows, 1 + t % 23, list_line(titles[t]))) << "topic " << t + 1 << "\n"
                                                                        << rows[1 + t % 23];
    }
    const std::vector<std::string>& first = pages[0];
    std::string top = "╔";
    for (int i = 0; i < 40; ++i)
        top += "═";
    top += "╗" + std::string(22, ' ') + "╔";
    for (int i = 0; i < 14; ++i)
        top += "═";
    top += "╗";
    // The list's frame from column 1, the legend's from column 65.
    EXPECT_EQ(first[0], top);
    EXPECT_TRUE(row_starts(first, 24, "╚════════════════════════════════════════╝")) << first[24];
    const std::string dump = run_help("/HE{Enter}").dump;
    for (const char* key : {"║ Home│ End    ║", "║ PgUp│ PgDn   ║", "║ 1st letter   ║",
                            "║ Ins/◄┘ select║", "║ Esc - done   ║", "║  ^C - quit   ║"})
        EXPECT_NE(dump.find(key), std::string::npos) << key << "\n" << dump;
    // The third page ends after topic 56 with the frame's bars.
    EXPECT_TRUE(row_starts(pages[2], 11, "║" + std::string(40, ' ') + "║")) << pages[2][11];
}

TEST(HelpViewer, InsOrEnterOnTheThirdTitleShowsTopicThreeAndEscComesBack) {
    const std::vector<std::string> titles = shipped_titles();
    const RunResult topic = run_help("/HE{Enter}{Down}{Down}{Ins}");
    EXPECT_EQ(topic.exit_code, 0) << topic.err;
    const std::vector<std::string> rows = topic.rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], titles[2]);
    // The status line names the topic in place of a file.
    EXPECT_NE(topic.dump.find(" " + titles[2] + "    Line "), std::string::npos) << topic.dump;

    // Enter shows it as Ins does.
    const RunResult entered = run_help("/HE{Enter}{Down}{Down}{Enter}");
    EXPECT_EQ(entered.rows().front(), titles[2]) << entered.dump;

    const RunResult back = run_help("/HE{Enter}{Down}{Down}{Ins}{Esc}");
    EXPECT_TRUE(row_starts(back.rows(), 3, list_line(titles[2]))) << back.dump;
    const RunResult left = run_help("/HE{Enter}{Down}{Down}{Ins}{Esc}{Esc}");
    EXPECT_EQ(left.rows().back(), "C}");
    EXPECT_EQ(left.dump.find("║"), std::string::npos) << left.dump;
}

TEST(HelpViewer, TypedLetterFindsTheNextTitleThatBeginsWithIt) {
    const std::vector<std::string> titles = shipped_titles();
    std::size_t first_s = 1;
    while (titles[first_s][0] != 'S')
        ++first_s;
    const RunResult found = run_help("/HE{Enter}s{Ins}");
    ASSERT_FALSE(found.rows().empty());
    EXPECT_EQ(found.rows()[0], titles[first_s]);
}

TEST(HelpViewer, WithoutAHelpFileHeReportsX22AndReturnsToThePrompt) {
    TempDir dir;
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(TUVO_BINARY, bin / "tuvo");
    const RunResult run = run_help("/HE{Enter}", (bin / "tuvo").string(), &dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> rows = run.rows();
    ASSERT_GE(rows.size(), 5u) << run.dump;
    EXPECT_EQ(rows[rows.size() - 3], "C}/HE");
    EXPECT_EQ(rows[rows.size() - 2], "X22-TUVO.HLP not found");
    EXPECT_EQ(rows.back(), "C}");
}

TEST(HelpViewer, DamagedHelpFileShowsEmptyTopics) {
    TempDir dir;
    // The help file of the current directory comes first: its fields are not
    // numbers or point far past its end.
    dir.write("TUVO.HLP", "0X1" + std::string(165, '9') + "\r\n");
    const RunResult list = run_help("/HE{Enter}", "", &dir);
    EXPECT_EQ(list.exit_code, 0) << list.err;
    EXPECT_TRUE(row_starts(list.rows(), 1, "║" + std::string(40, ' ') + "║")) << list.dump;
    const RunResult topic = run_help("/HE{Enter}{Ins}", "", &dir);
    EXPECT_NE(topic.dump.find("* End of File *"), std::string::npos) << topic.dump;
    const RunResult back = run_help("/HE{Enter}{Down}{Ins}{Esc}{Esc}", "", &dir);
    EXPECT_EQ(back.rows().back(), "C}");
}

}  // namespace
}  // namespace tuvo::test
