// Configuration lines on a real program state (the keywords, their values and
// the definition lines), and /WC and /XC through the real program: the 31 lines
// byte for byte, a saved file restoring every setting, X13 and a failed write.
#include "system/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

namespace fs = std::filesystem;

// Settings carry over from line to line within a test, but each test gets a new fixture. drive
// must be declared before state: members are built in declaration order, and state's constructor
// needs the directory's path.
class ConfigLines : public ::testing::Test {
  protected:
    ConfigLines()
        : state(make_headless_backend(false), 25,
                platform::Drives({{'C', drive.path().string(), ""}}, drive.path().string()), {}) {}
    test::TempDir drive;
    ProgramState state;
};

// The return value says that the keyword was recognised, not that its value was accepted:
// =PAGELN1000 returns true and leaves the page length at 70. A rejected value therefore has to be
// checked through the setting.
TEST_F(ConfigLines, ValuesTheKeywordsTake) {
    EXPECT_TRUE(run_configuration_line(state, "=PAGELN66"));
    EXPECT_EQ(state.settings.page_length, 66);
    // Setting a length also clears the mark that it is the built-in one.
    EXPECT_FALSE(state.settings.page_length_builtin);
    EXPECT_TRUE(run_configuration_line(state, "=pageln   70  "));
    EXPECT_EQ(state.settings.page_length, 70);
    // A missing number, letters and a four-digit number each leave the 70 set before; 999 is still
    // taken.
    EXPECT_TRUE(run_configuration_line(state, "=PAGELN"));
    EXPECT_TRUE(run_configuration_line(state, "=PAGELNXY"));
    EXPECT_TRUE(run_configuration_line(state, "=PAGELN1000"));
    EXPECT_EQ(state.settings.page_length, 70);
    EXPECT_TRUE(run_configuration_line(state, "=PAGELN999"));
    EXPECT_EQ(state.settings.page_length, 999);

    EXPECT_TRUE(run_configuration_line(state, "=MARGIN5"));
    EXPECT_EQ(state.settings.margin, 5);
    EXPECT_TRUE(run_configuration_line(state, "=MARGIN100"));
    EXPECT_EQ(state.settings.margin, 5);
    EXPECT_TRUE(run_configuration_line(state, "=MARGIN99"));
    EXPECT_EQ(state.settings.margin, 99);

    // The digits fill normal_fg, normal_bg, menu_fg and menu_bg in that order, and missing ones
    // count as 0, so 1 means 1000. The screen's attribute changes at once, without a redraw call
    // here.
    EXPECT_TRUE(run_configuration_line(state, "=COLORS1"));
    EXPECT_EQ(state.settings.normal_fg, 1);
    EXPECT_EQ(state.settings.normal_bg, 0);
    EXPECT_EQ(state.settings.menu_fg, 0);
    EXPECT_EQ(state.settings.menu_bg, 0);
    EXPECT_EQ(state.screen.attribute(), 0x01);
    EXPECT_TRUE(run_configuration_line(state, "=COLORS12X4"));
    EXPECT_EQ(state.settings.normal_fg, 1);
    EXPECT_TRUE(run_configuration_line(state, "=COLORS 7074"));
    EXPECT_EQ(state.settings.menu_bg, 4);

    EXPECT_TRUE(run_configuration_line(state, "=NODISK ab"));
    EXPECT_EQ(state.settings.no_disk, "AB");
    EXPECT_TRUE(run_configuration_line(state, "=NODISK"));
    EXPECT_EQ(state.settings.no_disk, "");
    // Sixteen letters fit; with a seventeenth, the x is dropped and the rest is kept rather than
    // the whole value refused.
    EXPECT_TRUE(run_configuration_line(state, "=NODISK" + std::string(16, 'n')));
    EXPECT_EQ(state.settings.no_disk, std::string(16, 'N'));
    EXPECT_TRUE(run_configuration_line(state, "=NODISK" + std::string(16, 'n') + "x"));
    EXPECT_EQ(state.settings.no_disk, std::string(16, 'N'));

    // The heading is centred in 26 columns after the blank behind the keyword is dropped: Tools
    // has 5 letters, and (26 - 5) / 2 gives 10 blanks. Unlike the =NODISK value, it keeps its
    // case.
    EXPECT_TRUE(run_configuration_line(state, "=menuhd Tools"));
    EXPECT_EQ(state.settings.menu_heading, std::string(10, ' ') + "Tools");
    EXPECT_TRUE(run_configuration_line(state, "=MENUHD" + std::string(30, 'H')));
    EXPECT_EQ(state.settings.menu_heading, std::string(26, 'H'));
    // An x in the 26th place stays and one in the 27th is cut, which pins the limit from both
    // sides. A full-width heading gets no padding.
    EXPECT_TRUE(run_configuration_line(state, "=MENUHD" + std::string(25, 'h') + "x"));
    EXPECT_EQ(state.settings.menu_heading, std::string(25, 'h') + "x");
    EXPECT_TRUE(run_configuration_line(state, "=MENUHD" + std::string(26, 'h') + "x"));
    EXPECT_EQ(state.settings.menu_heading, std::string(26, 'h'));

    EXPECT_TRUE(run_configuration_line(state, "=CMDSEP#"));
    EXPECT_EQ(state.settings.command_separator, '#');
    // With no character given, the separator stays as it was, whereas an empty =NODISK clears its
    // setting.
    EXPECT_TRUE(run_configuration_line(state, "=CMDSEP"));
    EXPECT_EQ(state.settings.command_separator, '#');
}

TEST_F(ConfigLines, FlagsAndTheirOrder) {
    struct Flag {
        const char* on;
        const char* off;
        // A pointer to member lets one loop set and check different settings of the same state.
        bool Settings::*flag;
    };
    const std::vector<Flag> flags = {
        {"=TIMEON", "=TIMEOF", &Settings::timing}, {"=CLOKON", "=CLOKOF", &Settings::clock},
        {"=DATEON", "=DATEOF", &Settings::date},   {"=MENUON", "=MENUOF", &Settings::menu_window},
        {"=LOCKON", "=LOCKOF", &Settings::lock},   {"=TVSMAL", "=TVLARG", &Settings::overlay},
    };
    for (const Flag& flag : flags) {
        EXPECT_TRUE(run_configuration_line(state, flag.on));
        EXPECT_TRUE(state.settings.*flag.flag) << flag.on;
        // The off line runs while the flag is on, so the false below must come from this line.
        // Text after the keyword has no effect.
        EXPECT_TRUE(run_configuration_line(state, std::string(flag.off) + " ignored value"));
        EXPECT_FALSE(state.settings.*flag.flag) << flag.off;
    }
}

// False tells the caller that the line was not handled. The start of a keyword (=PAGE) is not
// enough, the equals sign is required, and =FNKEY lines belong to run_definition_line.
TEST_F(ConfigLines, UnknownKeywordsAreLeftToTheMainLoop) {
    EXPECT_FALSE(run_configuration_line(state, "=EXKEY3"));
    EXPECT_FALSE(run_configuration_line(state, "=PAGE"));
    EXPECT_FALSE(run_configuration_line(state, "=FNKEY1DIR"));
    EXPECT_FALSE(run_configuration_line(state, "PAGELN66"));
}

TEST_F(ConfigLines, ScreenHeightFollowsTheBackend) {
    EXPECT_TRUE(run_configuration_line(state, "=SCRN43"));
    // A backend with fewer than 43 rows leaves the screen at 25, yet the line still counts as
    // handled.
    EXPECT_EQ(state.screen.rows(), state.backend->max_rows() >= 43 ? 43 : 25);
    EXPECT_TRUE(run_configuration_line(state, "=SCRN25"));
    EXPECT_EQ(state.screen.rows(), 25);
}

// A definition may hold several commands joined by the separator, so it has to be recognised
// before a line is split. =PAGELN66|=MARGIN5 is no definition and returns false here.
TEST_F(ConfigLines, DefinitionLinesKeepTheSeparator) {
    EXPECT_TRUE(run_definition_line(state, "=FNKEY1A|B"));
    EXPECT_EQ(state.settings.function_keys[0], "A|B");
    // Key digits 1 to 9 go to indexes 0 to 8, and 0 stands for the tenth key at index 9.
    EXPECT_TRUE(run_definition_line(state, "=FNKEY0DIR /W"));
    EXPECT_EQ(state.settings.function_keys[9], "DIR /W");
    EXPECT_TRUE(run_definition_line(state, "=fnkey0"));
    EXPECT_EQ(state.settings.function_keys[9], "");
    // Blanks before the text are dropped before it is cut to 26 characters.
    EXPECT_TRUE(run_definition_line(state, "=MENUL2   " + std::string(30, 'm')));
    EXPECT_EQ(state.settings.menu_lines[1], std::string(26, 'm'));
    EXPECT_TRUE(run_definition_line(state, "=FNKEY3" + std::string(90, 'c')));
    EXPECT_EQ(state.settings.function_keys[2], std::string(77, 'c'));
    // With 76 letters before it, the x is the 77th character and stays; with 77 it is the 78th and
    // is cut.
    EXPECT_TRUE(run_definition_line(state, "=FNKEY4" + std::string(76, 'c') + "x"));
    EXPECT_EQ(state.settings.function_keys[3], std::string(76, 'c') + "x");
    EXPECT_TRUE(run_definition_line(state, "=FNKEY4" + std::string(77, 'c') + "x"));
    EXPECT_EQ(state.settings.function_keys[3], std::string(77, 'c'));
    EXPECT_TRUE(run_definition_line(state, "=MENUL3" + std::string(25, 'm') + "x"));
    EXPECT_EQ(state.settings.menu_lines[2], std::string(25, 'm') + "x");
    EXPECT_TRUE(run_definition_line(state, "=MENUL3" + std::string(26, 'm') + "x"));
    EXPECT_EQ(state.settings.menu_lines[2], std::string(26, 'm'));
    EXPECT_FALSE(run_definition_line(state, "=FNKEYX"));
    EXPECT_FALSE(run_definition_line(state, "=PAGELN66|=MARGIN5"));

    // One line empties both the function keys and the menu lines.
    EXPECT_TRUE(run_configuration_line(state, "=MENUCL"));
    EXPECT_EQ(state.settings.function_keys[0], "");
    EXPECT_EQ(state.settings.menu_lines[1], "");
}

}  // namespace

namespace test {
namespace {

// Every call starts a new process on the same directory: files pass from one run to the next,
// settings do not.
RunResult run_keys(const TempDir& c, const std::string& keys) {
    RunOptions options = drive_c_options(c);
    options.keys = keys;
    return run_tuvo(options);
}

// Builds the expected file from the defaults: 9 lines, 10 pairs of key and menu lines, then 2
// more, 31 in all. A change replaces the line that shares its first seven characters, so
// =FNKEY1A|B replaces =FNKEY1 and not =FNKEY2.
std::string saved_file(const std::vector<std::string>& changed) {
    std::vector<std::string> lines = {"=CLOKOF",     "=DATEOF",  "=TIMEOF",
                                      "=COLORS7074", "=NODISK",  "=PAGELN060",
                                      "=MARGIN01",   "=CMDSEP|", "=MENUHD"};
    for (int n = 1; n <= 10; ++n) {
        // The tenth pair is written with digit 0, as n % 10 is 0 for n = 10.
        const char digit = static_cast<char>('0' + n % 10);
        lines.push_back(std::string("=FNKEY") + digit);
        lines.push_back(std::string("=MENUL") + digit);
    }
    lines.push_back("=LOCKOF");
    lines.push_back("=MENUOF");
    for (const std::string& change : changed) {
        for (std::string& line : lines) {
            if (line.substr(0, 7) == change.substr(0, 7)) line = change;
        }
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // The end-of-file character of DOS text files follows the last CR LF and has no line end of
    // its own.
    return text + "\x1A";
}

TEST(SaveConfiguration, WritesTheThirtyOneLinesByteForByte) {
    TempDir c;
    const RunResult result =
        run_keys(c,
                 "=COLORS1{Enter}=FNKEY1A|B{Enter}=PAGELN66|=MARGIN5{Enter}=menuhd Tools{Enter}"
                 "=MENUL0Ten{Enter}=NODISK ab{Enter}SETUP/WC{Enter}");
    ASSERT_TRUE(fs::exists(c.path() / "SETUP.TVC")) << result.dump;
    // Saved values are normalised: colours 1 becomes 1000, and the heading is stored centred.
    // Numbers that were set are padded with blanks ( 66), while the built-in ones have zeros
    // (060). The | splits the typed page length and margin but stays inside the key definition.
    EXPECT_EQ(c.read("SETUP.TVC"),
              saved_file({"=COLORS1000", "=FNKEY1A|B", "=PAGELN 66", "=MARGIN 5",
                          "=MENUHD          Tools", "=MENUL0Ten", "=NODISKAB"}));

    // Every setting at its default, the page length and margin among them.
    run_keys(c, "DEFAULT/WC{Enter}");
    // The SETUP.TVC left by the first run does not affect this one.
    EXPECT_EQ(c.read("DEFAULT.TVC"), saved_file({}));
}

TEST(SaveConfiguration, SavedFileRestoresEverySetting) {
    TempDir c;
    // The values are already in the form /WC writes, since the copy is compared byte for byte. The
    // heading has 9 characters, so (26 - 9) / 2 gives its 8 leading blanks.
    const std::string saved =
        saved_file({"=CLOKON", "=DATEON", "=TIMEON", "=COLORS1234", "=NODISKXY", "=PAGELN 66",
                    "=MARGIN 5", "=MENUHD        A heading", "=FNKEY1DIR /W|CLS", "=MENUL1Listing",
                    "=FNKEY9COPY/WC", "=MENUL0Last", "=LOCKON", "=MENUON"});
    c.write("SETUP.TVC", saved);
    // The lock is on once the file has run: F9 writes the copy.
    const RunResult result = run_keys(c, "SETUP/XC{Enter}{F9}");
    ASSERT_TRUE(fs::exists(c.path() / "COPY.TVC")) << result.dump;
    EXPECT_EQ(c.read("COPY.TVC"), saved);
}

// The message shows the name as a pattern of eight places: no name gives eight question marks, and
// S* gives S and seven more. The command is passed as an argument, so no keys are needed.
TEST(SaveConfiguration, WildcardOrNoNameIsX13) {
    TempDir c;
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string(), "C:/WC"};
    options.cwd = c.path();
    const RunResult no_name = run_tuvo(options);
    EXPECT_NE(no_name.dump.find("X13-Wildcard not allowed - C:????????.TVC"), std::string::npos)
        << no_name.dump;
    // Replacing the last argument keeps the drive mapping for the second run.
    options.args.back() = "S*.TVC/WC";
    const RunResult wildcard = run_tuvo(options);
    EXPECT_NE(wildcard.dump.find("X13-Wildcard not allowed - C:S???????.TVC"), std::string::npos)
        << wildcard.dump;
}

TEST(SaveConfiguration, FailedWriteKeepsTheOldFile) {
    TempDir c;
    c.write("SETUP.TVC", "old contents");
    // The owner keeps read permission, so the test can still compare the contents after the
    // refused write.
    fs::permissions(c.path() / "SETUP.TVC", fs::perms::owner_read);  // read-only: R attribute
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string(), "SETUP/WC"};
    options.cwd = c.path();
    const RunResult result = run_tuvo(options);
    EXPECT_NE(result.dump.find("X15-Write error - cancel writing file"), std::string::npos)
        << result.dump;
    EXPECT_EQ(c.read("SETUP.TVC"), "old contents");
}

}  // namespace
}  // namespace test
}  // namespace tuvo
