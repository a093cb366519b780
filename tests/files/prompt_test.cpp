// The prompt through the real program: the line reader's editing, ending,
// function and empty-line keys, insert mode, the keyboard lock, the clock, the
// function-key window, the stored-commands screen, and command files run with
// /XC and at start (STD.TVC only when it is the user's own).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Runs TUVO interactively with drive C: on the directory, which is also current.
RunResult run_keys(const TempDir& c, const std::string& keys) {
    RunOptions options = drive_c_options(c);
    options.keys = keys;
    return run_tuvo(options);
}

// Runs one command line once (the command tail).
RunResult run_once(const TempDir& c, const std::string& command, const std::string& keys = "") {
    RunOptions options;
    // The command follows the drive mapping as the last argument; with it the run ends after that
    // one command instead of waiting at the prompt.
    options.args = {"--drive", "C=" + c.path().string(), command};
    options.keys = keys;
    options.cwd = c.path();
    return run_tuvo(options);
}

// The last row that starts with the prompt "C}".
std::string last_prompt_row(const RunResult& result) {
    // Later matches overwrite earlier ones, so the lowest prompt on the screen wins. The result is
    // empty when no row starts with the prompt.
    std::string found;
    for (const std::string& row : result.rows()) {
        if (row.rfind("C}", 0) == 0) found = row;
    }
    return found;
}

// Compares whole rows, so the text must be the complete row; blanks at the end of a row are
// trimmed and must be left out.
bool has_row(const RunResult& result, const std::string& text) {
    const std::vector<std::string> rows = result.rows();
    return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// Matches only from the first column. It serves for rows whose right part may hold something else,
// such as the function-key window.
bool has_row_starting(const RunResult& result, const std::string& text) {
    const std::vector<std::string> rows = result.rows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.rfind(text, 0) == 0; });
}

// Searches the whole screen dump, wherever the text stands in a row. Use the row helpers when the
// position matters.
bool shows(const RunResult& result, const std::string& text) {
    return result.dump.find(text) != std::string::npos;
}

TEST(LineReader, SeventySevenCharactersThenTheEndState) {
    TempDir c;
    // 80 characters: the last three are ignored; Backspace deletes the 77th, b replaces it.
    const RunResult result = run_keys(c, std::string(80, 'a') + "{Backspace}b");
    EXPECT_EQ(last_prompt_row(result), "C}" + std::string(76, 'a') + "b") << result.dump;
    // No key asks the program to end; running out of scripted keys must still give status 0.
    EXPECT_EQ(result.exit_code, 0);
}

TEST(LineReader, EditingKeysChangeTheLineInPlace) {
    struct Case {
        const char* keys;
        const char* line;
    };
    // Typing overwrites unless Ins is on, and a second Ins turns it off again: 12 over ABC gives
    // 12C, but 12ABC when inserted. Ctrl+Home deletes up to and including the cursor character:
    // four steps right of A is E, so FGH stays. Ctrl+End deletes from the cursor on: three steps
    // left of the end is F, so ABCDE stays. In the last case Backspace and Left do nothing at the
    // first position, so Z overwrites A.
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
    // 76 times x and Z fill the 77 positions. Q inserted in front pushes everything one to the
    // right, and Z falls off the end.
    const RunResult result = run_keys(c, std::string(76, 'x') + "Z{Home}{Ins}Q");
    EXPECT_EQ(last_prompt_row(result), "C}Q" + std::string(76, 'x')) << result.dump;
    // row() counts from 1, so this is the top row, while rows() is indexed from 0.
    EXPECT_EQ(result.row(1), " Insert");
}

TEST(LineReader, FunctionKeyRunsItsCommandOnlyAtTheFirstPosition) {
    TempDir c;
    // The bar does not end the definition: the key holds both commands, and F3 later runs the two
    // in turn.
    const std::string define = "=FNKEY3=MENUHD Hi|=MENUON{Enter}";
    // The line still holds abc here. What counts is the cursor at the first position, not an empty
    // line, and the key's text takes the place of abc.
    const RunResult at_start = run_keys(c, define + "abc{Home}{F3}");
    EXPECT_TRUE(has_row_starting(at_start, "C}=MENUHD Hi|=MENUON ")) << at_start.dump;
    // The command ran: the function-key window is up, its heading centred in reverse.
    EXPECT_EQ(at_start.row(3).substr(22), "╔═══            Hi            ═══╗") << at_start.dump;

    const RunResult elsewhere = run_keys(c, define + "abc{F3}");
    EXPECT_EQ(last_prompt_row(elsewhere), "C}abc") << elsewhere.dump;
    // The row that defined the key starts with C}=FNKEY3, so this prefix cannot match it by
    // mistake.
    EXPECT_FALSE(has_row_starting(elsewhere, "C}=MENUHD Hi|=MENUON "));
}

TEST(LineReader, EndRecallsTheNewestLineAndEnterReplacesIt) {
    TempDir c;
    // End brings =TIMEON back on the empty line, Enter runs it a second time, and Esc opens the
    // stored commands to show the history.
    const RunResult result = run_keys(c, "=TIMEON{Enter}{End}{Enter}{Esc}");
    EXPECT_TRUE(shows(result, "Last 10 commands")) << result.dump;
    EXPECT_EQ(result.row(12), "J│=TIMEON");
    // The slot above the newest is empty, which shows that running the recalled line did not add a
    // second entry.
    EXPECT_EQ(result.row(11), "I│");
}

TEST(LineReader, EscOpensStoredCommandsOnlyOnAnEmptyLine) {
    TempDir c;
    // With text on the line Esc neither opens the screen nor clears what was typed.
    const RunResult typed = run_keys(c, "ab{Esc}");
    EXPECT_EQ(last_prompt_row(typed), "C}ab");
    EXPECT_FALSE(shows(typed, "Which command?"));

    const RunResult empty = run_keys(c, "{Esc}");
    EXPECT_TRUE(shows(empty, "Which command?")) << empty.dump;
    EXPECT_TRUE(shows(empty, "0-9, A-J - enter/edit/execute command"));
}

TEST(LineReader, EmptyLineKeysRunDirectoryCommandsAndPgDnShowsX40) {
    TempDir c;
    // The x after PgDn shows that the message is followed by a fresh prompt that takes keys again.
    const RunResult result = run_keys(c, "{PgDn}x");
    EXPECT_TRUE(has_row(result, "X40-No more directories")) << result.dump;
    EXPECT_EQ(last_prompt_row(result), "C}x");

    const RunResult left = run_keys(c, "{Left}");
    EXPECT_TRUE(has_row_starting(left, "   File    Directory    Disk    Misc")) << left.dump;
}

TEST(LineReader, AltF10OnAnEmptyLineEndsTheProgram) {
    TempDir c;
    // The text after Alt+F10 would be echoed at the prompt if the program were still reading keys.
    const RunResult result = run_keys(c, "{Alt+F10}typed after the end");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(shows(result, "typed after the end")) << result.dump;
}

TEST(LineReader, KeyboardLockLetsOnlyFunctionKeysActUntilUnlocked) {
    TempDir c;
    // F1 has to be defined before the lock, since the lock drops typed characters and Enter. abc
    // and its Enter vanish, F1 runs =LOCKOF, and xyz is then accepted.
    const RunResult locked = run_keys(c, "=FNKEY1=LOCKOF{Enter}=LOCKON{Enter}abc{Enter}{F1}xyz");
    EXPECT_FALSE(shows(locked, "C}abc")) << locked.dump;
    EXPECT_TRUE(has_row(locked, "C}=LOCKOF"));
    EXPECT_EQ(last_prompt_row(locked), "C}xyz");

    // Ctrl+Backspace lifts the lock from the keyboard, without any function key having been
    // defined.
    const RunResult unlocked = run_keys(c, "=LOCKON{Enter}abc{Ctrl+Backspace}xyz");
    EXPECT_FALSE(shows(unlocked, "C}abc")) << unlocked.dump;
    EXPECT_EQ(last_prompt_row(unlocked), "C}xyz");
}

TEST(LineReader, ClockAndDateOnTheTopRowWhileThePromptWaits) {
    TempDir c;
    const RunResult result = run_keys(c, "=CLOKON|=DATEON{Enter}");
    const std::string top = result.row(1);
    // Must be an ASSERT: substr(60) below throws on a row shorter than 60. The pattern covers 19
    // characters (a blank, 8 for the date, 2 blanks, 8 for the time), and 60 + 19 = 79.
    ASSERT_EQ(top.size(), 79u) << result.dump;  // the blank after the time is trimmed
    EXPECT_TRUE(std::regex_match(top.substr(60), std::regex(R"( \d\d/\d\d/\d\d  \d\d:\d\d:\d\d)")))
        << top;
}

TEST(FunctionKeyWindow, ListsOnlyTheDefinedMenuLines) {
    TempDir c;
    const RunResult result =
        run_keys(c, "=MENUL7Seven{Enter}=MENUL2Two{Enter}=MENUHD Keys{Enter}=MENUON{Enter}");
    const std::vector<std::string> rows = result.rows();
    // Stops the test before the fixed indexes up to rows[6] can run past the end; the eighth row
    // is the prompt checked last.
    ASSERT_GE(rows.size(), 8u) << result.dump;
    EXPECT_EQ(rows[2].substr(22), "╔═══           Keys           ═══╗");
    EXPECT_EQ(rows[3].substr(22), "║                                ║");
    EXPECT_EQ(rows[4].substr(22), "║ F2  Two                        ║");
    EXPECT_EQ(rows[5].substr(22), "║ F7  Seven                      ║");
    EXPECT_EQ(rows[6].substr(22), "╚════════════════════════════════╝");
    EXPECT_EQ(rows.back(), "C}");
}

TEST(FunctionKeyWindow, EnterPutsTheScreenBackAndShowsTheLineAtTheBottom) {
    TempDir c;
    // The second command is typed while the window is up, so the missing corner proves that the
    // window was taken off the screen again.
    const RunResult result = run_keys(c, "=MENUON{Enter}=MENUOF{Enter}");
    EXPECT_FALSE(shows(result, "╔")) << result.dump;
    EXPECT_TRUE(has_row(result, "C}=MENUOF"));
}

TEST(StoredCommands, ZeroEditsTheTenthFunctionKeyAndJTheNewestLine) {
    TempDir c;
    // Digits pick function-key slots and letters pick history lines. Keys 1 to 9 stand in rows 3
    // to 11 and 0, the tenth, in row 12; the chosen text is put on the edit line in row 16.
    const RunResult slot_ten = run_keys(c, "=FNKEY0=TIMEON{Enter}{Esc}0");
    EXPECT_EQ(slot_ten.row(1).substr(31), " Stored commands") << slot_ten.dump;
    EXPECT_EQ(slot_ten.row(12), "0│=TIMEON");
    EXPECT_EQ(slot_ten.row(16), "C}=TIMEON");

    // Editing starts at the first position, so End is needed before X to append it. Esc leaves the
    // edit, and slot J then shows the changed text.
    const RunResult newest = run_keys(c, "=TIMEON{Enter}{Esc}J{End}X{Esc}");
    EXPECT_EQ(newest.row(12), "J│=TIMEONX") << newest.dump;
}

TEST(StoredCommands, TabMovesTheEditedLineAndKeepsTheFirstSlot) {
    TempDir c;
    // Del removes the equals sign, so the edited line is TIMEON. Tab and 3 put that text in slot
    // 3, while slot 0 keeps its old one.
    const RunResult result = run_keys(c, "=FNKEY0=TIMEON{Enter}{Esc}0{Del}{Tab}3");
    EXPECT_EQ(result.row(5), "3│TIMEON") << result.dump;
    EXPECT_EQ(result.row(12), "0│=TIMEON");
}

TEST(StoredCommands, EnterRunsTheEditedLineWithoutRecordingIt) {
    TempDir c;
    // =MENUON is the last line typed at the prompt, which makes it the newest history entry. The
    // edit then changes the heading in slot 2 from Ran to RanX and runs it with the window already
    // up.
    const std::string edit = "=FNKEY2=MENUHD Ran{Enter}=MENUON{Enter}{Esc}2{End}X{Enter}";
    const RunResult result = run_keys(c, edit);
    EXPECT_TRUE(has_row_starting(result, "C}=MENUHD RanX ")) << result.dump;
    EXPECT_NE(result.row(3).find(" RanX "), std::string::npos);

    // Reopened: the newest history line is still the one typed before, and the
    // edit is stored back in its slot.
    const RunResult history = run_keys(c, edit + "{Esc}");
    EXPECT_EQ(history.row(12), "J│=MENUON") << history.dump;
    // The reopened screen starts with the history lines; Left switches it to the function-key
    // slots.
    const RunResult slots = run_keys(c, edit + "{Esc}{Left}");
    EXPECT_EQ(slots.row(4), "2│=MENUHD RanX") << slots.dump;
}

TEST(StoredCommands, EditHelpBoxJoinsItsBars) {
    // The bar character takes several bytes in UTF-8, so std::string(length, c) cannot repeat it
    // and it is appended as a string.
    const auto double_line = [](int length) {
        std::string line;
        for (int i = 0; i < length; ++i)
            line += "═";
        return line;
    };
    TempDir c;
    const RunResult result = run_keys(c, "{Esc}A");
    // Both borders must be equally wide inside: 14 + 1 + 29 + 1 + 29 = 74 above and 14 + 1 + 14 +
    // 1 + 14 + 1 + 29 = 74 below. The lower one has a third joint because the first 29 splits into
    // 14 + 1 + 14.
    EXPECT_EQ(result.row(18),
              "  ╔" + double_line(14) + "╤" + double_line(29) + "╤" + double_line(29) + "╗")
        << result.dump;
    EXPECT_EQ(result.row(23), "  ╚" + double_line(14) + "╧" + double_line(14) + "╧" +
                                  double_line(14) + "╧" + double_line(29) + "╝");
    EXPECT_EQ(result.row(16), "C}");
}

TEST(CommandFiles, DefaultExtensionIsTvcAndAGivenOneIsKept) {
    TempDir c;
    c.write("BATCH.TVC", ";from the tvc file\r\n");
    c.write("BATCH.CMD", ";from the cmd file\r\n");
    // Both files share the base name, so only the extension rule decides which one runs.
    const RunResult tvc = run_once(c, "BATCH/XC");
    EXPECT_TRUE(shows(tvc, "from the tvc file")) << tvc.dump;
    EXPECT_FALSE(shows(tvc, "from the cmd file"));
    const RunResult cmd = run_once(c, "BATCH.CMD/XC");
    EXPECT_TRUE(shows(cmd, "from the cmd file")) << cmd.dump;

    const RunResult missing = run_once(c, "NONE/XC");
    EXPECT_TRUE(shows(missing, "X08-No file matching ")) << missing.dump;
}

TEST(CommandFiles, DirectivesRunToTheEndOneShot) {
    TempDir c;
    c.write("JOBS.TVC",
            ";Now copying\r\n+Title\r\n~Insert disk\r\n!Go on\r\n;after the "
            "question\r\n=FNKEY1A|B\r\n");
    const RunResult result = run_once(c, "JOBS/XC", "xy");
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> rows = result.rows();
    ASSERT_GE(rows.size(), 3u) << result.dump;
    // Title is in the very first row although a comment line ran before it, and Go on follows
    // directly: neither "Now copying" nor "Insert disk" may be left above or between them.
    EXPECT_EQ(rows[0], "Title");
    EXPECT_EQ(rows[1], "Go on");
    EXPECT_EQ(rows[2], "after the question");
}

TEST(CommandFiles, EscAtTheQuestionStopsTheFile) {
    TempDir c;
    c.write("JOBS.TVC", "!Stop here?\r\n;not shown\r\n");
    const RunResult result = run_once(c, "JOBS/XC", "{Esc}");
    // Stopping at the question counts as a normal end, not as a failure.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(shows(result, "not shown")) << result.dump;
}

TEST(CommandFiles, MalformedFilesRunWithoutCrashOrHang) {
    std::string binary;
    for (int i = 0; i < 1200; ++i) {
        // Gives only values from 128 to 255, and as 37 is odd all 128 of them occur: i = 1 gives
        // 165, i = 2 gives 202. Every 50th byte is NUL instead. The data thus holds no line end,
        // no semicolon and no Ctrl+Z.
        const int byte = 128 + (i * 37) % 128;
        binary += static_cast<char>(i % 50 == 0 ? 0 : byte);
    }
    // Every piece of the long line starts with ";", so it shows as comments.
    std::string long_line;
    for (int piece = 0; piece < 5; ++piece)
        long_line += ";" + std::string(76, static_cast<char>('a' + piece));
    struct Case {
        const char* name;
        std::string bytes;
        std::string expect;
        bool ends_with_shell_command;  // the run then ends with the shell's status
    };
    // The NUL case passes its length, 6, because a plain C string would end at the NUL. The last
    // case puts Ctrl+Z before the same binary data: status 0 shows that nothing after it was run.
    const std::vector<Case> cases = {
        {"overlong line", long_line + "\r\n;end\r\n", std::string(76, 'e'), false},
        {"nul bytes", std::string(";A\0B\r\n", 6), "A B", false},
        {"no line ends", ";the only line", "the only line", false},
        {"lf only", ";one\n;two\n", "two", false},
        {"binary", binary, "", true},
        {"ctrl-z in binary", ";before\x1A" + binary, "before", false},
    };
    for (const Case& bad : cases) {
        TempDir c;
        c.write("BAD.TVC", bad.bytes);
        const RunResult result = run_once(c, "BAD/XC");
        if (bad.ends_with_shell_command) {
            // A shell reports a command killed by a signal as 128 or more, so this range accepts
            // an ordinary failure but not a crash.
            EXPECT_TRUE(result.exit_code > 0 && result.exit_code < 128) << bad.name << result.err;
        } else {
            EXPECT_EQ(result.exit_code, 0) << bad.name << result.err;
        }
        EXPECT_TRUE(shows(result, bad.expect)) << bad.name << "\n" << result.dump;
    }
}

TEST(StartupFile, RunsOnlyTheUsersOwnStdTvc) {
    struct Case {
        fs::perms perms;
        bool runs;
    };
    // Mode 0644 runs; 0602 and 0620 do not. Write permission for others or for the group is enough
    // on its own to have the file passed over.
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
    // The current directory holds no STD.TVC, so PATH is the only place left that leads to one.
    options.env = {"PATH=" + elsewhere.path().string()};
    const RunResult result = run_tuvo(options);
    EXPECT_TRUE(shows(result, "from path")) << result.dump;
}

TEST(StartupFile, ACommandFileThatRunsItselfEndsAtCtrlC) {
    // STD.TVC runs itself through a second file; Ctrl+C between two lines ends it and the
    // prompt takes the next command.
    TempDir c;
    // STD and AGAIN call each other without end, so the run can finish only through Ctrl+C.
    fs::permissions(c.write("STD.TVC", ";round\r\n/XC AGAIN\r\n"),
                    fs::perms::owner_read | fs::perms::owner_write);
    c.write("AGAIN.TVC", "/XC STD\r\n");
    const RunResult result = run_keys(c, "{~x}{~x}{~x}{~Ctrl+C};after{Enter}");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(has_row(result, "^C")) << result.dump;
    EXPECT_TRUE(has_row(result, "round")) << result.dump;
    // The prompt has to survive the cancelled file and accept the next line.
    EXPECT_TRUE(has_row_starting(result, "C};after")) << result.dump;

    // Keys typed while a command file runs wait for the prompt.
    TempDir quick;
    fs::permissions(quick.write("STD.TVC", "\r\n\r\n\r\n"),
                    fs::perms::owner_read | fs::perms::owner_write);
    const RunResult typed = run_keys(quick, "{~;}{~b}{Enter}");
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
    // PATH leads to a valid file in all three cases, so "from path" would mean a wrong order. In
    // the first case both configuration files exist and XDG_CONFIG_HOME wins over HOME.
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
    // HOME points nowhere, so once the file under XDG_CONFIG_HOME is rejected the search must go
    // on to PATH instead of giving up.
    options.env = {"XDG_CONFIG_HOME=" + config.path().string(), "HOME=/nonexistent",
                   "PATH=" + on_path.path().string()};
    const RunResult result = run_tuvo(options);
    EXPECT_FALSE(shows(result, "from xdg config")) << result.dump;
    EXPECT_TRUE(shows(result, "from path")) << result.dump;
}

TEST(StartupFile, NotReadInOneShotMode) {
    TempDir c;
    // These permissions would let the file run at an interactive start, so only the one-shot mode
    // can be what keeps it out.
    fs::permissions(c.write("STD.TVC", ";std.tvc ran\r\n"),
                    fs::perms::owner_read | fs::perms::owner_write);
    c.write("ONE.TVC", ";one ran\r\n");
    const RunResult result = run_once(c, "ONE/XC");
    EXPECT_TRUE(shows(result, "one ran")) << result.dump;
    EXPECT_FALSE(shows(result, "std.tvc ran"));
}

}  // namespace
}  // namespace tuvo::test
