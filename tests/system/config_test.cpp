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

// Configuration lines are first given straight to the parser on a state built in memory, then the
// whole program is run to save and reload them. The fixture hands each test a new state with a
// headless screen of 25 rows and drive C: on a temporary directory. The tests call
// run_configuration_line() or run_definition_line(), whose result tells whether the line was
// theirs, and then look at the settings. The later tests start the program, let it write or run a
// .TVC file and compare that file's bytes or the messages in the screen dump.
class ConfigLines : public ::testing::Test {
  protected:
    ConfigLines()
        : state(make_headless_backend(false), 25,
                platform::Drives({{'C', drive.path().string(), ""}}, drive.path().string()), {}) {}
    // Has to be declared before state: members are initialised in this order, and state's
    // initialiser takes the directory's path. On destruction the state goes first, the directory
    // after it.
    test::TempDir drive;
    ProgramState state;
};

TEST_F(ConfigLines, ValuesTheKeywordsTake) {
    // The lines run in turn on one state: a value out of range or malformed leaves the
    // setting as the line before left it.
    using Shown = std::string (*)(const ProgramState&);
    // These lambdas capture nothing, so they convert to the plain function pointer Shown and can
    // stand in the table beside the line they check.
    const Shown page_length = [](const ProgramState& s) {
        return std::to_string(s.settings.page_length);
    };
    const Shown margin = [](const ProgramState& s) { return std::to_string(s.settings.margin); };
    // The normal and menu colour pairs, and the attribute the screen now writes with.
    const Shown colours = [](const ProgramState& s) {
        const Settings& set = s.settings;
        return std::to_string(set.normal_fg) + " " + std::to_string(set.normal_bg) + " " +
               std::to_string(set.menu_fg) + " " + std::to_string(set.menu_bg) + " " +
               std::to_string(s.screen.attribute());
    };
    const Shown no_disk = [](const ProgramState& s) { return s.settings.no_disk; };
    const Shown heading = [](const ProgramState& s) { return s.settings.menu_heading; };
    const Shown separator = [](const ProgramState& s) {
        return std::string(1, s.settings.command_separator);
    };
    struct Case {
        std::string line;
        Shown shown;
        std::string expected;
    };
    // Numbers stop at 999 for the page length and 99 for the margin. Missing colour digits count
    // as 0, so "=COLORS1" gives 1 0 0 0, while the X in 12X4 rejects the whole value. The heading
    // is centred in 26 columns: Tools has 5 letters, (26 - 5) / 2 = 10 blanks go before it. Texts
    // too long are cut, at 16 characters for NODISK and 26 for the heading.
    const std::vector<Case> cases = {
        {"=PAGELN66", page_length, "66"},
        {"=pageln   70  ", page_length, "70"},
        {"=PAGELN", page_length, "70"},
        {"=PAGELNXY", page_length, "70"},
        {"=PAGELN1000", page_length, "70"},
        {"=PAGELN999", page_length, "999"},
        {"=MARGIN5", margin, "5"},
        {"=MARGIN100", margin, "5"},
        {"=MARGIN99", margin, "99"},
        {"=COLORS1", colours, "1 0 0 0 1"},
        {"=COLORS12X4", colours, "1 0 0 0 1"},
        {"=COLORS 7074", colours, "7 0 7 4 7"},
        {"=NODISK ab", no_disk, "AB"},
        {"=NODISK", no_disk, ""},
        {"=NODISK" + std::string(16, 'n'), no_disk, std::string(16, 'N')},
        {"=NODISK" + std::string(16, 'n') + "x", no_disk, std::string(16, 'N')},
        {"=menuhd Tools", heading, std::string(10, ' ') + "Tools"},
        {"=MENUHD" + std::string(30, 'H'), heading, std::string(26, 'H')},
        {"=MENUHD" + std::string(25, 'h') + "x", heading, std::string(25, 'h') + "x"},
        {"=MENUHD" + std::string(26, 'h') + "x", heading, std::string(26, 'h')},
        {"=CMDSEP#", separator, "#"},
        {"=CMDSEP", separator, "#"},
    };
    for (const Case& c : cases) {
        // A known keyword counts as handled even when its value is refused, so the result is true
        // for the malformed lines too.
        EXPECT_TRUE(run_configuration_line(state, c.line)) << c.line;
        EXPECT_EQ(c.shown(state), c.expected) << c.line;
    }
    // Setting a page length has cleared the mark that says the built-in one is in use.
    EXPECT_FALSE(state.settings.page_length_builtin);
}

TEST_F(ConfigLines, FlagsAndTheirOrder) {
    struct Flag {
        const char* on;
        const char* off;
        // A pointer to member lets one loop check the six pairs of keywords, each against its own
        // setting.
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
        // The flag was just switched on, so this line has to change it; the text after the keyword
        // must not matter.
        EXPECT_TRUE(run_configuration_line(state, std::string(flag.off) + " ignored value"));
        EXPECT_FALSE(state.settings.*flag.flag) << flag.off;
    }
}

// False means the line was not taken: an unknown keyword, one cut short, a key definition, which
// run_definition_line() handles, and a keyword without its equals sign.
TEST_F(ConfigLines, UnknownKeywordsAreLeftToTheMainLoop) {
    EXPECT_FALSE(run_configuration_line(state, "=EXKEY3"));
    EXPECT_FALSE(run_configuration_line(state, "=PAGE"));
    EXPECT_FALSE(run_configuration_line(state, "=FNKEY1DIR"));
    EXPECT_FALSE(run_configuration_line(state, "PAGELN66"));
}

TEST_F(ConfigLines, ScreenHeightFollowsTheBackend) {
    EXPECT_TRUE(run_configuration_line(state, "=SCRN43"));
    // The line is accepted either way, but a backend that can't show 43 rows leaves the screen at
    // 25.
    EXPECT_EQ(state.screen.rows(), state.backend->max_rows() >= 43 ? 43 : 25);
    EXPECT_TRUE(run_configuration_line(state, "=SCRN25"));
    EXPECT_EQ(state.screen.rows(), 25);
}

TEST_F(ConfigLines, DefinitionLinesKeepTheSeparator) {
    // The digit after the keyword picks the entry: 1 is index 0 and so on, with 0 as the tenth,
    // index 9. The | stays in the key's text and does not end the command.
    EXPECT_TRUE(run_definition_line(state, "=FNKEY1A|B"));
    EXPECT_EQ(state.settings.function_keys[0], "A|B");
    EXPECT_TRUE(run_definition_line(state, "=FNKEY0DIR /W"));
    EXPECT_EQ(state.settings.function_keys[9], "DIR /W");
    EXPECT_TRUE(run_definition_line(state, "=fnkey0"));
    EXPECT_EQ(state.settings.function_keys[9], "");
    EXPECT_TRUE(run_definition_line(state, "=MENUL2   " + std::string(30, 'm')));
    EXPECT_EQ(state.settings.menu_lines[1], std::string(26, 'm'));
    EXPECT_TRUE(run_definition_line(state, "=FNKEY3" + std::string(90, 'c')));
    EXPECT_EQ(state.settings.function_keys[2], std::string(77, 'c'));
    // The x marks the last place. After 76 characters it is the 77th and stays; after 77 it is cut
    // off. The menu lines are tried the same way around 26.
    EXPECT_TRUE(run_definition_line(state, "=FNKEY4" + std::string(76, 'c') + "x"));
    EXPECT_EQ(state.settings.function_keys[3], std::string(76, 'c') + "x");
    EXPECT_TRUE(run_definition_line(state, "=FNKEY4" + std::string(77, 'c') + "x"));
    EXPECT_EQ(state.settings.function_keys[3], std::string(77, 'c'));
    EXPECT_TRUE(run_definition_line(state, "=MENUL3" + std::string(25, 'm') + "x"));
    EXPECT_EQ(state.settings.menu_lines[2], std::string(25, 'm') + "x");
    EXPECT_TRUE(run_definition_line(state, "=MENUL3" + std::string(26, 'm') + "x"));
    EXPECT_EQ(state.settings.menu_lines[2], std::string(26, 'm'));
    EXPECT_FALSE(run_definition_line(state, "=FNKEYX"));
    // Not a definition, so the line is refused whole and nothing of it is run here.
    EXPECT_FALSE(run_definition_line(state, "=PAGELN66|=MARGIN5"));

    // One line empties both tables, the function keys and the menu lines; it belongs to
    // run_configuration_line(), not to the definitions.
    EXPECT_TRUE(run_configuration_line(state, "=MENUCL"));
    EXPECT_EQ(state.settings.function_keys[0], "");
    EXPECT_EQ(state.settings.menu_lines[1], "");
}

}  // namespace

namespace test {
namespace {

RunResult run_keys(const TempDir& c, const std::string& keys) {
    RunOptions options = drive_c_options(c);
    options.keys = keys;
    return run_tuvo(options);
}

// Builds the expected bytes of a saved file, starting from the defaults: 9 lines, then 10 pairs of
// key and menu line, then 2 more, 31 in all.
std::string saved_file(const std::vector<std::string>& changed) {
    std::vector<std::string> lines = {"=CLOKOF",     "=DATEOF",  "=TIMEOF",
                                      "=COLORS7074", "=NODISK",  "=PAGELN060",
                                      "=MARGIN01",   "=CMDSEP|", "=MENUHD"};
    for (int n = 1; n <= 10; ++n) {
        // 10 % 10 is 0, so the tenth pair is =FNKEY0 and =MENUL0.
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
    // The file closes with Ctrl-Z after the last CR LF, the byte at which the line cutter stops
    // reading.
    return text + "\x1A";
}

TEST(SaveConfiguration, WritesTheThirtyOneLinesByteForByte) {
    TempDir c;
    const RunResult result =
        run_keys(c,
                 "=COLORS1{Enter}=FNKEY1A|B{Enter}=PAGELN66|=MARGIN5{Enter}=menuhd Tools{Enter}"
                 "=MENUL0Ten{Enter}=NODISK ab{Enter}SETUP/WC{Enter}");
    ASSERT_TRUE(fs::exists(c.path() / "SETUP.TVC")) << result.dump;
    // Values are saved in full form: the one colour digit typed becomes four, ab is in capitals,
    // and the heading carries its 10 centring blanks. Numbers that were set are padded with
    // blanks, " 66" and " 5", while the defaults below appear as 060 and 01.
    EXPECT_EQ(c.read("SETUP.TVC"),
              saved_file({"=COLORS1000", "=FNKEY1A|B", "=PAGELN 66", "=MARGIN 5",
                          "=MENUHD          Tools", "=MENUL0Ten", "=NODISKAB"}));

    // Every setting at its default, the page length and margin among them.
    run_keys(c, "DEFAULT/WC{Enter}");
    // Each run is a new process, so nothing set in the first one is left here.
    EXPECT_EQ(c.read("DEFAULT.TVC"), saved_file({}));
}

TEST(SaveConfiguration, SavedFileRestoresEverySetting) {
    TempDir c;
    // The heading's 8 blanks are what centring gives its 9 characters, (26 - 9) / 2 = 8, so
    // reading it back changes nothing. The | in =FNKEY1 must come back as part of the key's text.
    const std::string saved =
        saved_file({"=CLOKON", "=DATEON", "=TIMEON", "=COLORS1234", "=NODISKXY", "=PAGELN 66",
                    "=MARGIN 5", "=MENUHD        A heading", "=FNKEY1DIR /W|CLS", "=MENUL1Listing",
                    "=FNKEY9COPY/WC", "=MENUL0Last", "=LOCKON", "=MENUON"});
    c.write("SETUP.TVC", saved);
    // The lock is on once the file has run: F9 writes the copy.
    const RunResult result = run_keys(c, "SETUP/XC{Enter}{F9}");
    ASSERT_TRUE(fs::exists(c.path() / "COPY.TVC")) << result.dump;
    // The copy is written by the definition that the loaded file gave F9, so it shows the settings
    // as the program now holds them.
    EXPECT_EQ(c.read("COPY.TVC"), saved);
}

TEST(SaveConfiguration, WildcardOrNoNameIsX13) {
    TempDir c;
    RunOptions options;
    // The command is the last argument, which lets the second run swap it through args.back().
    // With no name, all eight places of the file name show as ?; S* keeps its S and fills the
    // other seven.
    options.args = {"--drive", "C=" + c.path().string(), "C:/WC"};
    options.cwd = c.path();
    const RunResult no_name = run_tuvo(options);
    EXPECT_NE(no_name.dump.find("X13-Wildcard not allowed - C:????????.TVC"), std::string::npos)
        << no_name.dump;
    options.args.back() = "S*.TVC/WC";
    const RunResult wildcard = run_tuvo(options);
    EXPECT_NE(wildcard.dump.find("X13-Wildcard not allowed - C:S???????.TVC"), std::string::npos)
        << wildcard.dump;
}

TEST(SaveConfiguration, FailedWriteKeepsTheOldFile) {
    TempDir c;
    c.write("SETUP.TVC", "old contents");
    fs::permissions(c.path() / "SETUP.TVC", fs::perms::owner_read);  // read-only: R attribute
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string(), "SETUP/WC"};
    options.cwd = c.path();
    const RunResult result = run_tuvo(options);
    EXPECT_NE(result.dump.find("X15-Write error - cancel writing file"), std::string::npos)
        << result.dump;
    // The message alone is not enough: the old bytes must still be there, neither emptied nor
    // partly overwritten.
    EXPECT_EQ(c.read("SETUP.TVC"), "old contents");
}

}  // namespace
}  // namespace test
}  // namespace tuvo
