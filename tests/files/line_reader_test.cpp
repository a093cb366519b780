// The line reader through the real program: the 77-character line and its
// editing keys, insert mode, the function keys, recalling the newest line, the
// ending keys, the keys of an empty line and the keyboard lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/interactive_run.h"

namespace tuvo::test {
namespace {

TEST(LineReader, SeventySevenCharactersThenTheEndState) {
    // The 77 characters kept are what Backspace works on: 76 a's stay and the b makes 77 again.
    // Had the line held all 80, the b would stand after 79 a's.
    TempDir c;
    // 80 characters: the last three are ignored; Backspace deletes the 77th, b replaces it.
    const RunResult result = run_keys(c, std::string(80, 'a') + "{Backspace}b");
    EXPECT_EQ(last_prompt_row(result), "C}" + std::string(76, 'a') + "b") << result.dump;
    EXPECT_EQ(result.exit_code, 0);
}

TEST(LineReader, EditingKeysChangeTheLineInPlace) {
    struct Case {
        const char* keys;
        const char* line;
    };
    // Each line is traced from the cursor. In the first case Home and four Rights put it on E, and
    // Ctrl+Home deletes up to and including E, leaving FGH. In the second, three Lefts put it on
    // F, and Ctrl+End deletes from F on. A second Ins goes back to overtyping, so 12 replaces AB.
    // In the last case Backspace and Left at the first position leave the line and the cursor
    // alone.
    const std::vector<Case> cases = {
        {"ABCDEFGH{Home}{Right}{Right}{Right}{Right}{Ctrl+Home}", "C}FGH"},
        {"ABCDEFGH{Left}{Left}{Left}{Ctrl+End}", "C}ABCDE"},
        {"ABCDEFGH{Home}{Del}{End}{Backspace}", "C}BCDEFG"},
        {"ABC{Ctrl+X}XY", "C}XY"},
        {"ABC{Home}{Ins}12", "C}12ABC"},
        {"ABC{Home}{Ins}{Ins}12", "C}12C"},
        {"ABC{Home}{Backspace}{Left}Z", "C}ZBC"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const RunResult result = run_keys(dir, c.keys);
        EXPECT_EQ(last_prompt_row(result), c.line) << c.keys << "\n" << result.dump;
    }
}

TEST(LineReader, InsertModeDropsTheSeventySeventhCharacter) {
    TempDir c;
    // The line is full with 76 x's and the Z. Inserting Q at the front pushes the Z to position
    // 78, so it is the Z that goes and not the Q.
    const RunResult result = run_keys(c, std::string(76, 'x') + "Z{Home}{Ins}Q");
    EXPECT_EQ(last_prompt_row(result), "C}Q" + std::string(76, 'x')) << result.dump;
    EXPECT_EQ(result.row(1), " Insert");
}

TEST(LineReader, FunctionKeyRunsItsCommandOnlyAtTheFirstPosition) {
    TempDir c;
    // The Enter belongs to the definition line and not to the key's text. The key holds both
    // commands, with the bar between them.
    const std::string define = "=FNKEY3=MENUHD Hi|=MENUON{Enter}";
    // The line is not empty here: the cursor's position alone decides, and the key's text takes
    // the place of abc.
    const RunResult at_start = run_keys(c, define + "abc{Home}{F3}");
    EXPECT_TRUE(has_row_starting(at_start, "C}=MENUHD Hi|=MENUON ")) << at_start.dump;
    // The command ran: the function-key window is up, its heading centred in reverse.
    EXPECT_EQ(at_start.row(3).substr(22), "╔═══            Hi            ═══╗") << at_start.dump;

    const RunResult elsewhere = run_keys(c, define + "abc{F3}");
    EXPECT_EQ(last_prompt_row(elsewhere), "C}abc") << elsewhere.dump;
    EXPECT_FALSE(has_row_starting(elsewhere, "C}=MENUHD Hi|=MENUON "));
}

TEST(LineReader, EndRecallsTheNewestLineAndEnterReplacesIt) {
    TempDir c;
    const RunResult result = run_keys(c, "=TIMEON{Enter}{End}{Enter}{Esc}");
    EXPECT_TRUE(shows(result, "Last 10 commands")) << result.dump;
    EXPECT_EQ(result.row(12), "J│=TIMEON");
    // The same line was entered twice yet fills one slot, J, the newest. A second copy would show
    // in I.
    EXPECT_EQ(result.row(11), "I│");
}

TEST(LineReader, EscOpensStoredCommandsOnlyOnAnEmptyLine) {
    TempDir c;
    const RunResult typed = run_keys(c, "ab{Esc}");
    EXPECT_EQ(last_prompt_row(typed), "C}ab");
    EXPECT_FALSE(shows(typed, "Which command?"));

    const RunResult empty = run_keys(c, "{Esc}");
    EXPECT_TRUE(shows(empty, "Which command?")) << empty.dump;
    EXPECT_TRUE(shows(empty, "0-9, A-J - enter/edit/execute command"));
}

TEST(LineReader, EmptyLineKeysRunDirectoryCommandsAndPgDnShowsX40) {
    TempDir c;
    // The fresh drive has no directories, so there is no next one to go to. The x shows that a new
    // prompt takes keys after the message.
    const RunResult result = run_keys(c, "{PgDn}x");
    EXPECT_TRUE(has_row(result, "X40-No more directories")) << result.dump;
    EXPECT_EQ(last_prompt_row(result), "C}x");

    const RunResult left = run_keys(c, "{Left}");
    EXPECT_TRUE(has_row_starting(left, "   File    Directory    Disk    Misc")) << left.dump;
}

TEST(LineReader, AltF10OnAnEmptyLineEndsTheProgram) {
    TempDir c;
    const RunResult result = run_keys(c, "{Alt+F10}typed after the end");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(shows(result, "typed after the end")) << result.dump;
}

TEST(LineReader, KeyboardLockLetsOnlyFunctionKeysActUntilUnlocked) {
    TempDir c;
    // F1 must be defined before the lock, since typed characters and Enter are ignored under it.
    // F1 then runs =LOCKOF, and xyz is taken again.
    const RunResult locked = run_keys(c, "=FNKEY1=LOCKOF{Enter}=LOCKON{Enter}abc{Enter}{F1}xyz");
    EXPECT_FALSE(shows(locked, "C}abc")) << locked.dump;
    EXPECT_TRUE(has_row(locked, "C}=LOCKOF"));
    EXPECT_EQ(last_prompt_row(locked), "C}xyz");

    const RunResult unlocked = run_keys(c, "=LOCKON{Enter}abc{Ctrl+Backspace}xyz");
    EXPECT_FALSE(shows(unlocked, "C}abc")) << unlocked.dump;
    // The abc typed under the lock is lost, not held back: otherwise the row would read C}abcxyz.
    EXPECT_EQ(last_prompt_row(unlocked), "C}xyz");
}

}  // namespace
}  // namespace tuvo::test
