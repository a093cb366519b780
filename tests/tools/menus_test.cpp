// The menus through the real program: opening them from the prompt, the bar
// and its pull-downs, the option list's marks, the forms with their defaults
// and required fields, the value forms, F10 without a help file, the 43-line
// screen, and the command lines they hand to the main loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "command/viewer/memory_source.h"
#include "tests/support/run_tuvo.h"
#include "tools/help_file.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// The menu colour pair (7 on 4) and its reverse and bright forms.
constexpr unsigned kMenuNormal = 0x47;
constexpr unsigned kMenuReverse = 0x74;
constexpr unsigned kMenuBright = 0x4F;
// The normal pair (7 on 0), bright.
constexpr unsigned kNormalBright = 0x0F;

struct MenuRun {
    RunResult result;

    std::string row(std::size_t number) const {
        const std::vector<std::string> rows = result.rows();
        return number >= 1 && number <= rows.size() ? rows[number - 1] : std::string();
    }
    bool shows(const std::string& text) const {
        return result.dump.find(text) != std::string::npos;
    }
    bool has_row(const std::string& text) const {
        for (const std::string& r : result.rows())
            if (r == text) return true;
        return false;
    }
    // The attribute byte of a cell, columns and rows from 1.
    unsigned attribute(int col, int row) const {
        std::size_t start = 0;
        for (int r = 1; r < row; ++r)
            start = result.attrs.find('\n', start) + 1;
        return static_cast<unsigned>(std::stoul(
            result.attrs.substr(start + static_cast<std::size_t>(col - 1) * 2, 2), nullptr, 16));
    }
};

class Menus : public ::testing::Test {
  protected:
    Menus() {
        c_.write("A.TXT", "alpha\r\n");
        c_.write("B.TXT", "beta\r\n");
    }

    MenuRun run(const std::string& keys, std::vector<std::string> env = {},
                std::vector<std::string> extra = {}) const {
        RunOptions options;
        options.args = {"--drive", "C=" + c_.path().string(), "--drive", "A=" + a_.path().string()};
        options.args.insert(options.args.end(), extra.begin(), extra.end());
        options.keys = keys;
        options.env = std::move(env);
        options.cwd = c_.path();
        options.dump_attrs = true;
        options.program = program_;
        MenuRun run{run_tuvo(options)};
        EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
        return run;
    }

    TempDir c_;
    TempDir a_;
    std::string program_;  // the binary of this build when empty
};

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

const std::string kDouble = "\u2550";
const std::string kBar = "   File    Directory    Disk    Misc";
const std::string kBarLegend =
    "\u2190 \u2192 \u2191 \u2193  Move    Ins/\u25c4\u2500\u2518 Select    F10 Help    Esc Exit "
    "menu";
const std::string kFormLegend = "F10 Help    Esc Restart   ";
const std::string kEnter = "\u25c4\u2500\u2518";

// Keys from the prompt to an entry: Left opens the bar on the File menu the
// first time, Right moves on to the next menu, Down to the next entry.
const std::string kFileCopy = "{Left}{Ins}";
const std::string kFileDisplay = "{Left}{Down}{Ins}";
const std::string kDirectoryShortList = "{Right}{Right}{Down}{Ins}";

TEST_F(Menus, OpenedByTheArrowsAndByAQuestionMarkAlone) {
    for (const char* keys : {"{Left}", "{Right}", "?{Enter}", " ? {Enter}"}) {
        SCOPED_TRACE(keys);
        const MenuRun menus = run(keys);
        EXPECT_EQ(menus.row(1).rfind(kBar, 0), 0u) << menus.result.dump;
        EXPECT_EQ(menus.row(1).substr(68), "TUVO 6.01");
        // The File pull-down hangs from the upper double line.
        EXPECT_EQ(menus.row(2), repeat(kDouble, 2) + "\u2554" + repeat(kDouble, 18) + "\u2557" +
                                    repeat(kDouble, 58));
        EXPECT_EQ(menus.row(4), "  \u2551 Copy             \u2551");
        EXPECT_EQ(menus.row(24), repeat(kDouble, 80));
        EXPECT_EQ(menus.row(25), kBarLegend);
        EXPECT_EQ(menus.attribute(3, 1), kMenuReverse);  // the File title
        EXPECT_EQ(menus.attribute(11, 1), kMenuNormal);
    }
    // "?" followed by anything is a command: here a file specification.
    const MenuRun command = run("?A{Enter}");
    EXPECT_FALSE(command.shows("Exit menu")) << command.result.dump;
    EXPECT_TRUE(command.shows("X08-No file matching C:\\?A")) << command.result.dump;
}

TEST_F(Menus, CopyBuildsOutputEqualsInputAndRunsIt) {
    const MenuRun copy = run(kFileCopy + "*.TXT{Enter}A:{Enter}{Enter}");
    EXPECT_TRUE(copy.has_row("C}A:=*.TXT")) << copy.result.dump;
    EXPECT_EQ(a_.read("A.TXT"), "alpha\r\n");
    EXPECT_EQ(a_.read("B.TXT"), "beta\r\n");
    // The line is echoed in bright after the prompt.
    int row = 0;
    for (int r = 1; r <= 25; ++r)
        if (copy.row(r) == "C}A:=*.TXT") row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(copy.attribute(3, row), kNormalBright);
    EXPECT_NE(copy.attribute(1, row), kNormalBright);
}

TEST_F(Menus, AnEmptyInputFieldTakesTheCurrentDrive) {
    const MenuRun form = run(kDirectoryShortList);
    EXPECT_EQ(form.row(25), kFormLegend + kEnter + " C:*.*") << form.result.dump;
    EXPECT_TRUE(form.row(19).starts_with("  \u2551 Input filespecs: "));
    const MenuRun list = run(kDirectoryShortList + "{Enter}");
    EXPECT_TRUE(list.shows("Input filespecs: C:*.*")) << list.result.dump;
    EXPECT_EQ(list.row(25), kFormLegend + kEnter + " No spool file");
    const MenuRun run_it = run(kDirectoryShortList + "{Enter}{Enter}{Enter}");
    EXPECT_TRUE(run_it.has_row("C}C:*.*/SD")) << run_it.result.dump;
    EXPECT_TRUE(run_it.shows("Directory of  C:\\????????.???")) << run_it.result.dump;
}

TEST_F(Menus, LeftAndRightWrapAroundTheBar) {
    const MenuRun misc = run("{Left}{Left}");
    EXPECT_TRUE(misc.shows("\u2551 System information \u2551")) << misc.result.dump;
    EXPECT_FALSE(misc.shows("Copy"));
    EXPECT_EQ(misc.attribute(32, 1), kMenuReverse);
    EXPECT_EQ(misc.attribute(3, 1), kMenuNormal);
    const MenuRun file = run("{Left}{Left}{Right}");
    EXPECT_TRUE(file.shows("\u2551 Copy ")) << file.result.dump;
    EXPECT_FALSE(file.shows("System information"));
    EXPECT_EQ(file.attribute(3, 1), kMenuReverse);
    EXPECT_EQ(file.attribute(32, 1), kMenuNormal);
}

// Enter chooses wherever Ins does, for keyboards without an Insert key.
TEST_F(Menus, InsOrEnterChoosesInABarPullDownLettersMove) {
    for (const char* key : {"{Ins}", "{Enter}"}) {
        const MenuRun chosen = run(std::string("{Left}") + key);
        EXPECT_TRUE(chosen.shows("Input filespecs: ")) << key << "\n" << chosen.result.dump;
        EXPECT_EQ(chosen.attribute(5, 4), kMenuReverse) << key;  // Copy chosen
    }
    // A letter moves to the next entry that starts with it, wrapping.
    const MenuRun letters = run("{Left}DdD");
    EXPECT_EQ(letters.attribute(5, 12), kMenuBright) << letters.result.dump;  // Destroy
    const MenuRun wrapped = run("{Left}DDDD");
    EXPECT_EQ(wrapped.attribute(5, 5), kMenuBright) << wrapped.result.dump;  // Display
    const MenuRun destroy = run("{Left}DdD{Enter}");
    EXPECT_TRUE(destroy.shows("Input filespecs: ")) << destroy.result.dump;
    EXPECT_EQ(destroy.attribute(5, 12), kMenuReverse);
}

TEST_F(Menus, TheOptionListMarksMovesAndEnds) {
    const std::string options = kDirectoryShortList + "{Enter}{Enter}";
    // Ins marks the entry in reverse video and moves on; Del unmarks.
    const MenuRun marked = run(options + "{Ins}");
    EXPECT_TRUE(marked.shows("\u2551 Select by attribute clear   \u2551")) << marked.result.dump;
    EXPECT_EQ(marked.attribute(52, 4), kMenuReverse);
    EXPECT_EQ(marked.attribute(52, 5), kMenuBright);
    EXPECT_EQ(marked.row(25), "\u2191\u2193 Move    Ins Select    Del Deselect    " + kEnter +
                                  " Done    F10 Help    Esc Restart");
    const MenuRun unmarked = run(options + "{Ins}{Up}{Del}");
    EXPECT_EQ(unmarked.attribute(52, 4), kMenuNormal) << unmarked.result.dump;
    // Switches follow in the order of the list, whatever the order of marking.
    const MenuRun two = run(options + "DD{Ins}{Up}{Up}{Up}{Ins}{Enter}");
    EXPECT_TRUE(two.has_row("C}C:*.*/SD/SS/NW")) << two.result.dump;
    // Esc goes back to the bar, with the menu screen as it was.
    const MenuRun escape = run(options + "{Ins}{Esc}");
    EXPECT_EQ(escape.row(25), kBarLegend) << escape.result.dump;
    EXPECT_FALSE(escape.shows("Options"));
    EXPECT_FALSE(escape.shows("Input filespecs"));
    EXPECT_TRUE(escape.shows("\u2551 Short list          \u2551"));
}

TEST_F(Menus, CopysSeventeenOptionsFillAFrameTwentyRowsHigh) {
    const MenuRun copy = run(kFileCopy + "*.TXT{Enter}A:{Enter}");
    EXPECT_TRUE(copy.row(2).ends_with(repeat(kDouble, 27) + "\u2554" + repeat(kDouble, 9) +
                                      "  Options  " + repeat(kDouble, 9) + "\u2557"))
        << copy.result.dump;
    EXPECT_TRUE(copy.row(20).ends_with("\u2551 Do files with differences   \u2551"));
    EXPECT_TRUE(copy.row(21).ends_with("\u255a" + repeat(kDouble, 29) + "\u255d"))
        << copy.result.dump;
    EXPECT_FALSE(copy.row(22).ends_with("\u255d"));
}

TEST_F(Menus, DisplayOffersThePageLengthOfTheScreen) {
    // Set page length is the last of Display's options: Up from the first.
    const MenuRun display = run(kFileDisplay + "*.TXT{Enter}{Up}{Ins}{Enter}");
    EXPECT_TRUE(display.row(22).find("\u2551 Page length: ") != std::string::npos)
        << display.result.dump;
    EXPECT_EQ(display.row(25), kFormLegend + kEnter + " 24");
    const MenuRun typed = run(kFileDisplay + "*.TXT{Enter}{Up}{Ins}{Enter}066{Enter}");
    EXPECT_TRUE(typed.shows("C}KB:=*.TXT/PL66")) << typed.result.dump;
    const MenuRun print = run("{Left}{Down}{Down}{Ins}*.TXT{Enter}{Up}{Ins}{Enter}", {},
                              {"--printer", (c_.path() / "printer.out").string()});
    EXPECT_EQ(print.row(25), kFormLegend + kEnter + " 60") << print.result.dump;
}

TEST_F(Menus, FortyThreeLinesKeepTheFormsOnRowsEighteenToTwentyThree) {
    const MenuRun menus = run(kFileDisplay + "*.TXT{Enter}{Up}{Ins}{Enter}", {}, {"--rows", "43"});
    ASSERT_EQ(menus.result.rows().size(), 43u) << menus.result.dump;
    EXPECT_EQ(menus.row(42), repeat(kDouble, 80));
    EXPECT_TRUE(menus.row(2).starts_with(repeat(kDouble, 2) + "\u2554"));
    EXPECT_EQ(menus.row(43), kFormLegend + kEnter + " 42");
    EXPECT_TRUE(menus.row(18).starts_with("  \u2554" + repeat(kDouble, 59) + "\u2557"));
    EXPECT_TRUE(menus.row(19).starts_with("  \u2551 Input filespecs: *.TXT"));
    EXPECT_TRUE(menus.row(22).find("Page length: ") != std::string::npos);
    EXPECT_TRUE(menus.row(23).ends_with("\u255d"));
    const MenuRun bar = run("{Left}", {}, {"--rows", "43"});
    EXPECT_EQ(bar.row(43), kBarLegend) << bar.result.dump;
    EXPECT_EQ(bar.row(24), "");
}

TEST_F(Menus, RequiredFieldsAskAgainAndEscStartsAgainAtTheBar) {
    // Make volume ID has no default: Enter alone asks again.
    const MenuRun asked = run("{Right}{Right}{Right}{Ins}{Enter}{Enter}");
    EXPECT_TRUE(asked.shows("\u2551 Volume ID: ")) << asked.result.dump;
    EXPECT_EQ(asked.row(25), kFormLegend + "No default");
    const MenuRun label = run("{Right}{Right}{Right}{Ins}{Enter}WORK{Enter}{Enter}");
    EXPECT_TRUE(label.shows("C}WORK/MV")) << label.result.dump;
    // Esc in a field: back at the bar, on the Disk menu, nothing entered kept.
    const MenuRun escape = run("{Right}{Right}{Right}{Ins}WO{Ctrl+X}{Esc}");
    EXPECT_EQ(escape.row(25), kBarLegend) << escape.result.dump;
    EXPECT_TRUE(escape.shows("\u2551 Make volume ID   \u2551"));
    EXPECT_FALSE(escape.shows("Volume ID: "));
    // Esc at the bar leaves the menus with the screen as it was.
    const MenuRun leave = run("{Left}{Esc}");
    EXPECT_FALSE(leave.shows("Exit menu")) << leave.result.dump;
    EXPECT_EQ(leave.row(1).rfind("TUVO 6.01  ", 0), 0u);
    EXPECT_EQ(leave.row(3), "C}");
}

TEST_F(Menus, ShowTreeOffersWhereTheLastTreeWasFound) {
    c_.write("SUB/DEEP/X.TXT", "x");
    const std::string show_tree = "{Right}{Right}{Up}{Ins}";
    const MenuRun first = run(show_tree);
    EXPECT_EQ(first.row(25), kFormLegend + kEnter + " C:\\") << first.result.dump;
    const MenuRun after = run("SUB/TD{Enter}{Esc}" + show_tree);
    EXPECT_EQ(after.row(25), kFormLegend + kEnter + " C:\\SUB") << after.result.dump;
}

TEST_F(Menus, AttributeListsAndValueForms) {
    // /AC: the Attributes list without the network attribute, R and H marked.
    const std::string clear = "{Left}{Down}{Down}{Down}{Down}{Ins}";
    const MenuRun list = run(clear);
    EXPECT_TRUE(list.shows("\u2554 Attributes\u2557")) << list.result.dump;
    EXPECT_FALSE(list.shows("Network"));
    const MenuRun cleared = run(clear + "{Ins}{Ins}{Enter}*.TXT{Enter}{Enter}");
    EXPECT_TRUE(cleared.shows("C}*.TXT/ACRH")) << cleared.result.dump;
    // With a network the N comes first; nothing marked starts again at the bar.
    const MenuRun network = run(clear + "{Ins}{Ins}{Enter}*.TXT{Enter}{Enter}", {"TUVO_NETWORK=1"});
    EXPECT_TRUE(network.shows("C}*.TXT/ACNR")) << network.result.dump;
    const MenuRun none = run(clear + "{Enter}");
    EXPECT_EQ(none.row(25), kBarLegend) << none.result.dump;

    // Long list: an attribute from the Attr set list, a date, both in list order.
    const std::string options = "{Right}{Right}{Ins}{Enter}{Enter}";
    const MenuRun set_list = run(options + "{Down}{Ins}{Ins}{Enter}");
    EXPECT_TRUE(set_list.shows("\u2554\u2550 Attr set\u2550\u2557")) << set_list.result.dump;
    EXPECT_TRUE(set_list.shows("\u2551 Volume ID \u2551"));
    const MenuRun values = run(options + "{Down}{Ins}{Ins}{Enter}H{Ins}8801011230{Enter}");
    EXPECT_TRUE(values.shows("C}C:*.*/LD/BSH/AF8801011230")) << values.result.dump;
    // The single-choice list takes Enter as Ins; the multiple-choice one keeps it as Done.
    EXPECT_EQ(set_list.row(25),
              "\u2191\u2193 Move    Ins/" + kEnter + " Select    F10 Help    Esc Restart")
        << set_list.result.dump;
    const MenuRun entered = run(options + "{Down}{Ins}{Ins}{Enter}H{Enter}8801011230{Enter}");
    EXPECT_TRUE(entered.shows("C}C:*.*/LD/BSH/AF8801011230")) << entered.result.dump;
    const MenuRun date = run(options + "{Down}{Ins}{Ins}{Enter}H{Ins}");
    EXPECT_TRUE(date.shows("On or after (YYMMDDHHMM):  ")) << date.result.dump;
    EXPECT_EQ(date.row(25), kFormLegend + "No default");
    // Letters other than digits, "." and "-" are not taken; the menus leave the
    // checking to the parser.
    const MenuRun bad = run(options + "{Down}{Down}{Down}{Ins}{Enter}88x01{Enter}");
    EXPECT_TRUE(bad.shows("C}C:*.*/LD/BE8801")) << bad.result.dump;
    EXPECT_TRUE(bad.shows("X24-Invalid date or time")) << bad.result.dump;
}

TEST_F(Menus, TheMathExpressionForm) {
    const std::string math = "{Left}{Left}{Down}{Down}{Down}{Down}{Down}{Ins}";
    const MenuRun form = run(math);
    EXPECT_TRUE(form.shows("\u2551 Result base: ")) << form.result.dump;
    EXPECT_EQ(form.row(25), kFormLegend + kEnter + " 10");
    const MenuRun hex = run(math + "16{Enter}100+20{Enter}");
    EXPECT_TRUE(hex.has_row("C}100+20/MA16")) << hex.result.dump;
    EXPECT_TRUE(hex.has_row("78"));
    const MenuRun decimal = run(math + "{Enter}{Enter}7*6{Enter}");
    EXPECT_TRUE(decimal.has_row("C}7*6/MA")) << decimal.result.dump;
    EXPECT_TRUE(decimal.has_row("42"));
}

TEST_F(Menus, F10ShowsTheTopicOfTheEntryTheOptionAndTheField) {
    const std::string text = read_file(fs::path(TUVO_BINARY).parent_path() / "TUVO.HLP");
    MemorySource file(text);
    const HelpIndex index = read_help_index(file);
    struct Case {
        std::string keys;
        int topic;
    };
    const Case cases[] = {
        {"{Left}{F10}", 8},                                                  // Copy
        {"{Left}{Left}{Up}{Up}{F10}", 0},                                    // Help: the topic list
        {kFileCopy + "{F10}", 3},                                            // the first field
        {kFileDisplay + "*.TXT{Enter}{Up}{F10}", 50},                        // Set page length
        {kDirectoryShortList + "{Enter}{Enter}{Down}{Ins}{Enter}{F10}", 4},  // Attr set
        {"{Left}{Left}{Up}{Ins}", 1},                                        // Program info
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const MenuRun help = run(c.keys);
        if (c.topic == 0) {
            EXPECT_TRUE(help.shows(" Esc - done")) << help.result.dump;
        } else {
            EXPECT_TRUE(help.row(25).starts_with(" " + read_help_title(file, index, c.topic)))
                << help.result.dump;
        }
    }
    // Esc leaves the help and the menus go on where they were.
    const MenuRun back = run("{Left}{F10}{Esc}{Down}");
    EXPECT_EQ(back.row(25), kBarLegend) << back.result.dump;
    EXPECT_EQ(back.attribute(5, 5), kMenuBright);
    const MenuRun info = run("{Left}{Left}{Up}{Ins}{Esc}");
    EXPECT_FALSE(info.shows("Exit menu")) << info.result.dump;
    EXPECT_EQ(info.row(3), "C}");
}

TEST_F(Menus, HelpWithoutAHelpFileIsReportedAndTheMenusGoOn) {
    // The program alone, without the help file the build puts beside it.
    TempDir bin;
    fs::copy_file(TUVO_BINARY, bin.path() / "tuvo");
    program_ = (bin.path() / "tuvo").string();
    const MenuRun bar = run("{Left}{F10}{Down}");
    EXPECT_EQ(bar.row(23), "X22-TUVO.HLP not found") << bar.result.dump;
    EXPECT_EQ(bar.attribute(5, 5), kMenuBright);  // Down still moved
    const MenuRun field = run(kFileCopy + "{F10}*.TXT");
    EXPECT_TRUE(field.row(23).starts_with("X22-TUVO.HLP not found")) << field.result.dump;
    EXPECT_TRUE(field.shows("Input filespecs: *.TXT"));
    const MenuRun option = run(kDirectoryShortList + "{Enter}{Enter}{F10}");
    EXPECT_TRUE(option.row(23).starts_with("X22-TUVO.HLP not found")) << option.result.dump;
    EXPECT_TRUE(option.row(25).starts_with("\u2191\u2193 Move"));
    // Program info leaves the menus; the message then stands at the prompt.
    const MenuRun info = run("{Left}{Left}{Up}{Ins}");
    EXPECT_FALSE(info.shows("Exit menu")) << info.result.dump;
    EXPECT_EQ(info.row(3), "X22-TUVO.HLP not found");
    EXPECT_EQ(info.row(4), "C}");
}

TEST_F(Menus, TheMenuAndItsHighlightAreRemembered) {
    const MenuRun again = run("{Left}{Left}{Down}{Down}{Esc}{Right}");
    EXPECT_EQ(again.attribute(32, 1), kMenuReverse) << again.result.dump;
    EXPECT_EQ(again.attribute(34, 6), kMenuBright);  // Stored commands
    EXPECT_EQ(again.attribute(34, 4), kMenuNormal);
}

TEST_F(Menus, OverTheFunctionKeyWindow) {
    const std::string window = "=MENUON{Enter}=MENUL1 First{Enter}";
    // The window stays in sight between the double lines, part of the screen under the menus.
    const MenuRun menus = run(window + "{Left}");
    EXPECT_TRUE(menus.shows("\u2551 F1  First")) << menus.result.dump;
    EXPECT_EQ(menus.row(25), kBarLegend);
    const MenuRun back = run(window + "{Left}{Esc}");
    EXPECT_TRUE(back.shows("\u2551 F1  First")) << back.result.dump;
    EXPECT_EQ(back.row(25), "C}");
    const MenuRun ran = run(window + kDirectoryShortList + "{Enter}{Enter}{Enter}");
    EXPECT_TRUE(ran.shows("C}C:*.*/SD")) << ran.result.dump;
    EXPECT_TRUE(ran.shows("Directory of  C:\\????????.???"));
}

}  // namespace
}  // namespace tuvo::test
