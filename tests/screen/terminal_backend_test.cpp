// The terminal backend in a real terminal: the key probe runs in a tmux pane,
// tmux types the keys TUVO lives on, and the pane shows what was drawn.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/pty.h"
#include "screen/keys.h"
#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo {
namespace {

using std::chrono::milliseconds;
using test::TmuxOptions;
using test::TmuxSession;

// Types keys into a probe program running in a tmux pane and checks both ways out of it: the key
// names it appends to keys.log and the screen tmux captures. Probe joins the two: it launches the
// pane, start() waits for the first log line, and press() and type() send input and return the
// lines logged after it. Input goes in only after start() has returned, so the ready line is never
// mistaken for a key. The mode test bypasses Probe and reads the raw bytes from a typescript. The
// constant below bounds each wait, so a missing key or text fails a test instead of hanging it.
constexpr milliseconds kPatience(10000);

// A final newline adds no empty entry, so "a\nb\n" gives two lines and empty text gives none. A
// last line without its newline still counts.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The key probe in a tmux pane, with its log of keys. The pane's shell runs in
// the probe's temporary directory.
class Probe {
  public:
    // shell_before and shell_after run in the pane's shell around the probe.
    explicit Probe(TmuxOptions options = {}, const std::string& shell_before = "",
                   const std::string& shell_after = "sleep 600")
        : session_("cd '" + dir_.path().string() + "' && " + shell_before + TUVO_KEY_PROBE +
                       " keys.log; " + shell_after,
                   options) {}

    const TmuxSession& session() const { return session_; }
    const test::TempDir& dir() const { return dir_; }
    // Reads the file afresh on each call. Before the probe has created it, read() gives an empty
    // string and so no lines.
    std::vector<std::string> log() const { return lines_of(dir_.read("keys.log")); }

    // Waits for the probe's first line and returns it.
    std::string start() const {
        // Declared outside the lambda so that the lines of the last poll survive the wait. After a
        // timeout it is still empty, and the placeholder text makes the failed comparison
        // readable.
        std::vector<std::string> lines;
        test::wait_until(
            [&] {
                lines = log();
                return !lines.empty();
            },
            kPatience);
        return lines.empty() ? "(nothing logged)" : lines[0];
    }

    // Sends keys by their tmux names and returns the names of the count keys the probe logs.
    std::vector<std::string> press(const std::vector<std::string>& keys, std::size_t count) const {
        return logged_after([&] { session_.send_keys(keys); }, count);
    }

    // Sends one key and returns the name the probe logs for it.
    std::string press(const std::string& key) const {
        // Any count other than one comes back as text such as "(0 keys)", so a failed comparison
        // shows how many lines arrived.
        std::vector<std::string> got = press(std::vector<std::string>{key}, 1);
        return got.size() == 1 ? got[0] : "(" + std::to_string(got.size()) + " keys)";
    }

    // Types text and returns the names of the count keys the probe logs.
    std::vector<std::string> type(const std::string& text, std::size_t count) const {
        return logged_after([&] { session_.send_text(text); }, count);
    }

  private:
    // Sends input and returns what was logged since. With 3 lines in the log and a count of 2, it
    // waits for 5 lines and returns those from index 3 on. The count is only a minimum for the
    // wait: extra lines already present are returned too, and a timeout returns fewer, so callers
    // must compare the result.
    std::vector<std::string> logged_after(const std::function<void()>& send,
                                          std::size_t count) const {
        // Must be read before sending; a key logged before this count was taken would be skipped
        // as old.
        std::size_t before = log().size();
        send();
        std::vector<std::string> lines;
        test::wait_until(
            [&] {
                lines = log();
                return lines.size() >= before + count;
            },
            kPatience);
        // Keeps the start iterator below from passing the end if the last read gave fewer lines
        // than before.
        if (lines.size() < before) return {};
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before),
                                        lines.end());
    }

    // Must stay above session_: members are built in this order, and the session's command uses
    // the directory's path. Destruction runs in reverse, so the session goes before its directory.
    test::TempDir dir_;
    TmuxSession session_;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave only the helper and the test would run on.
#define SKIP_WITHOUT_TMUX() \
    if (!test::tmux_installed()) GTEST_SKIP() << "tmux is not installed"

// A key as tmux's send-keys spells it, with the event the probe should report for it.
struct TypedKey {
    const char* tmux_name;
    Key key;
};

const TypedKey kTypedKeys[] = {
    {"F1", Key::ext(scan::function_key(1))},
    {"F2", Key::ext(scan::function_key(2))},
    {"F3", Key::ext(scan::function_key(3))},
    {"F4", Key::ext(scan::function_key(4))},
    {"F5", Key::ext(scan::function_key(5))},
    {"F6", Key::ext(scan::function_key(6))},
    {"F7", Key::ext(scan::function_key(7))},
    {"F8", Key::ext(scan::function_key(8))},
    {"F9", Key::ext(scan::function_key(9))},
    {"F10", Key::ext(scan::kF10)},
    {"C-F1", Key::ext(scan::ctrl_function_key(1))},
    {"C-F2", Key::ext(scan::ctrl_function_key(2))},
    {"C-F3", Key::ext(scan::ctrl_function_key(3))},
    {"C-F4", Key::ext(scan::ctrl_function_key(4))},
    {"C-F5", Key::ext(scan::ctrl_function_key(5))},
    {"C-F6", Key::ext(scan::ctrl_function_key(6))},
    {"C-F7", Key::ext(scan::ctrl_function_key(7))},
    {"C-F8", Key::ext(scan::ctrl_function_key(8))},
    {"C-F9", Key::ext(scan::ctrl_function_key(9))},
    {"C-F10", Key::ext(scan::kCtrlF10)},
    {"M-c", Key::ext(scan::kAltC)},
    {"C-Left", Key::ext(scan::kCtrlLeft)},
    {"C-Right", Key::ext(scan::kCtrlRight)},
    {"C-Home", Key::ext(scan::kCtrlHome)},
    {"C-End", Key::ext(scan::kCtrlEnd)},
    {"Home", Key::ext(scan::kHome)},
    {"End", Key::ext(scan::kEnd)},
    {"PgUp", Key::ext(scan::kPgUp)},
    {"PPage", Key::ext(scan::kPgUp)},
    {"PgDn", Key::ext(scan::kPgDn)},
    {"NPage", Key::ext(scan::kPgDn)},
    {"IC", Key::ext(scan::kIns)},
    {"DC", Key::ext(scan::kDel)},
    {"Up", Key::ext(scan::kUp)},
    {"Down", Key::ext(scan::kDown)},
    {"Left", Key::ext(scan::kLeft)},
    {"Right", Key::ext(scan::kRight)},
    {"BSpace", Key::character(ascii::kBackspace)},
    {"C-h", Key::character(ascii::kCtrlBackspace)},  // what xterm sends for Ctrl+Backspace
    {"Enter", Key::character(ascii::kEnter)},
    {"Escape", Key::character(ascii::kEsc)},
    {"Tab", Key::character(ascii::kTab)},
    {"Space", Key::character(' ')},
    {"x", Key::character('x')},
    {"Z", Key::character('Z')},
    // Keys the terminal's line discipline would take for itself in its usual mode.
    {"C-a", Key::character(1)},
    {"C-c", Key::character(ascii::kCtrlC)},
    {"C-s", Key::character(ascii::kCtrlS)},
    {"C-q", Key::character(17)},
    {"C-z", Key::character(ascii::kCtrlZ)},
    {"C-v", Key::character(22)},
    {"C-o", Key::character(15)},
    {"C-\\", Key::character(28)},
};

// How the pane is set up: the TERM tmux gives its panes or xterm's, and tmux
// reporting modified keys in its extended form.
struct PaneSetup {
    // Becomes the last part of the test's name, so it must be unique among the setups and hold
    // only letters, digits and underscores.
    const char* name;
    TmuxOptions options;
};

class TerminalKeys : public testing::TestWithParam<PaneSetup> {};

TEST_P(TerminalKeys, EveryKeyArrivesAsItsKeyEvent) {
    SKIP_WITHOUT_TMUX();
    Probe probe(GetParam().options);
    ASSERT_TRUE(probe.session().started());
    ASSERT_EQ(probe.start(), "ready rows=25 break=on");
    // One probe serves the whole table, and each key is awaited before the next is sent, so a
    // failure points at a single name.
    for (const TypedKey& typed : kTypedKeys) {
        EXPECT_EQ(probe.press(typed.tmux_name), key_name(typed.key)) << typed.tmux_name;
    }
    // The letter is two bytes in UTF-8 but must arrive as one key, carrying its code page 437
    // value 0x82.
    EXPECT_EQ(probe.type("é", 1), std::vector<std::string>{key_name(Key::character(0x82))});
    // Kept out of the table and sent last because Alt+F10 ends the probe.
    EXPECT_EQ(probe.press("M-F10"), key_name(Key::ext(scan::kAltF10)));
}

// The options are given as columns, rows, environment entries and tmux commands; empty braces
// leave the defaults in place.
INSTANTIATE_TEST_SUITE_P(
    Panes, TerminalKeys,
    testing::Values(PaneSetup{"TmuxTerm", {}}, PaneSetup{"Xterm", {80, 25, {"TERM=xterm"}, {}}},
                    PaneSetup{"ExtendedKeys", {80, 25, {}, {"set -g extended-keys always"}}}),
    [](const testing::TestParamInfo<PaneSetup>& param) { return param.param.name; });

TEST(TerminalBackend, CtrlBackspaceArrivesWhenTmuxReportsItInItsExtendedForm) {
    SKIP_WITHOUT_TMUX();
    Probe probe(TmuxOptions{80, 25, {}, {"set -g extended-keys always"}});
    ASSERT_EQ(probe.start(), "ready rows=25 break=on");
    EXPECT_EQ(probe.press("C-BSpace"), key_name(Key::character(ascii::kCtrlBackspace)));
    // Plain Backspace must stay distinct from the Ctrl form in the same pane.
    EXPECT_EQ(probe.press("BSpace"), key_name(Key::character(ascii::kBackspace)));
}

TEST(TerminalBackend, KeysTypedAheadInOneBurstArriveInOrder) {
    SKIP_WITHOUT_TMUX();
    Probe probe;
    ASSERT_EQ(probe.start(), "ready rows=25 break=on");
    // Same order as the tmux names in the press() call below. Alt+F10 has to be last, since the
    // probe ends on it.
    const std::vector<Key> expected = {Key::ext(scan::function_key(5)),
                                       Key::ext(scan::ctrl_function_key(5)),
                                       Key::ext(scan::kAltC),
                                       Key::ext(scan::kUp),
                                       Key::character('x'),
                                       Key::ext(scan::kCtrlHome),
                                       Key::character(ascii::kEnter),
                                       Key::ext(scan::kAltF10)};
    std::vector<std::string> names;
    for (Key key : expected)
        names.push_back(key_name(key));
    // All eight names go in one send, so later keys may be waiting before the first is read. The
    // whole list is compared, which catches lost, doubled and swapped keys alike.
    EXPECT_EQ(
        probe.press({"F5", "C-F5", "M-c", "Up", "x", "C-Home", "Enter", "M-F10"}, expected.size()),
        names);
}

TEST(TerminalBackend, TheTerminalsEraseCharacterIsBackspace) {
    SKIP_WITHOUT_TMUX();
    // The text is put directly in front of the probe's command, so it needs its own closing
    // semicolon and space.
    Probe probe({}, "stty erase ^H; ");
    ASSERT_EQ(probe.start(), "ready rows=25 break=on");
    // With ^H as the erase character the two results are the reverse of those in kTypedKeys: C-h
    // is now Backspace, and tmux's BSpace is Ctrl+Backspace.
    EXPECT_EQ(probe.press("C-h"), key_name(Key::character(ascii::kBackspace)));
    EXPECT_EQ(probe.press("BSpace"), key_name(Key::character(ascii::kCtrlBackspace)));
}

TEST(TerminalBackend, TheUsersModeIsSavedAndPutBackAtExit) {
    SKIP_WITHOUT_TMUX();
    // The mode is changed from the usual one first, so a probe that merely restored common
    // defaults would not match. The second stty runs only once the probe has ended.
    Probe probe({}, "stty -isig -echo; stty -g > before; ", "stty -g > after; sleep 600");
    // With isig turned off beforehand the ready line reports break=off, where the other tests see
    // break=on.
    ASSERT_EQ(probe.start(), "ready rows=25 break=off");
    EXPECT_EQ(probe.press("M-F10"), key_name(Key::ext(scan::kAltF10)));
    // Waits for content and not for the file itself, because the shell creates the file empty
    // before stty writes to it.
    ASSERT_TRUE(test::wait_until([&] { return !probe.dir().read("after").empty(); }, kPatience));
    std::string before = probe.dir().read("before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(probe.dir().read("after"), before);
}

TEST(TerminalBackend, ShowsBoxCharactersInCgaColours) {
    SKIP_WITHOUT_TMUX();
    // CGA blue (1) is the terminal's colour 4, or the 256 colours' nearest; bright
    // white is bold white with 8 colours, or the 256 colours' white.
    struct Case {
        const char* term;
        const char* blue;
        const char* white;
    };
    for (const Case& c : {Case{"TERM=xterm", "\x1b[44m", "\x1b[1m\x1b[37m"},
                          Case{"TERM=tmux-256color", "\x1b[48;5;19m", "\x1b[38;5;231m"}}) {
        SCOPED_TRACE(c.term);
        Probe probe(TmuxOptions{80, 25, {c.term}, {}});
        ASSERT_EQ(probe.start(), "ready rows=25 break=on");
        std::vector<std::string> rows = probe.session().capture_rows();
        ASSERT_GE(rows.size(), 15u);
        EXPECT_EQ(
            rows[0], "╔" + [] {
                std::string edge;
                for (int i = 0; i < 78; ++i)
                    edge += "═";
                return edge;
            }() + "╗");
        EXPECT_EQ(rows[1].rfind("║ TUVO key probe ═ Alt+F10 ends", 0), 0u) << rows[1];
        EXPECT_EQ(rows[14].rfind("╚═", 0), 0u) << rows[14];
        EXPECT_EQ(rows[15], "");
        std::string coloured = probe.session().capture(true);
        EXPECT_NE(coloured.find(c.blue), std::string::npos) << coloured.substr(0, 80);
        EXPECT_NE(coloured.find(c.white), std::string::npos) << coloured.substr(0, 80);
    }
}

TEST(TerminalBackend, RepaintsOnlyTheRowsThatChanged) {
    SKIP_WITHOUT_TMUX();
    Probe probe;
    ASSERT_EQ(probe.start(), "ready rows=25 break=on");
    {
        // Something else draws on row 5 of the terminal, behind TUVO's back.
        std::ofstream tty(probe.session().pane_tty());
        // The text is wrapped in cursor save and restore, so the cursor ends where the probe left
        // it. Terminal rows count from 1, so row 5 here is rows[4] in the capture below.
        tty << "\0337\033[5;3HGARBAGE\0338" << std::flush;
    }
    ASSERT_TRUE(probe.session().wait_for_text("GARBAGE", kPatience));
    const std::string x = key_name(Key::character('x'));
    EXPECT_EQ(probe.press("x"), x);
    // The log and the screen are separate outputs, so a logged key does not prove that the pane
    // shows it yet.
    ASSERT_TRUE(probe.session().wait_for_text("Last key: " + x + " ", kPatience));
    std::vector<std::string> rows = probe.session().capture_rows();
    ASSERT_GE(rows.size(), 8u);
    // The stray text serves as a marker: rewriting that row would have wiped it out. The next
    // check shows that the row which did change was drawn.
    EXPECT_NE(rows[4].find("GARBAGE"), std::string::npos) << "an unchanged row was repainted";
    EXPECT_EQ(rows[7].rfind("║ Last key: " + x + " ", 0), 0u) << rows[7];
}

TEST(TerminalBackend, AtExitTheLastScreenStaysOnTheNormalScreen) {
    SKIP_WITHOUT_TMUX();
    // The echo plays the part of the shell prompt that follows the program, so its row shows where
    // the cursor was left.
    Probe probe({}, "", "echo PROMPT; sleep 600");
    ASSERT_EQ(probe.start(), "ready rows=25 break=on");
    // The returned name is not needed; the wait for PROMPT shows that the probe has ended.
    probe.press("M-F10");
    ASSERT_TRUE(probe.session().wait_for_text("PROMPT", kPatience));
    std::vector<std::string> rows = probe.session().capture_rows();
    ASSERT_GE(rows.size(), 16u);
    EXPECT_EQ(rows[0].rfind("╔═", 0), 0u) << rows[0];
    // The key that ends the probe is itself shown, so the screen left behind includes the last
    // update.
    EXPECT_EQ(rows[7].rfind("║ Last key: " + key_name(Key::ext(scan::kAltF10)), 0), 0u) << rows[7];
    EXPECT_EQ(rows[14].rfind("╚═", 0), 0u) << rows[14];
    // The blank rows below the frame are not written: the prompt follows at once.
    EXPECT_EQ(rows[15], "PROMPT");
}

TEST(TerminalBackend, FortyThreeLinesNeedATerminalOfFortyThreeRows) {
    SKIP_WITHOUT_TMUX();
    // The temporary Probe lives until the end of the full expression, so its pane is still there
    // while start() waits.
    EXPECT_EQ(Probe(TmuxOptions{80, 43, {}, {}}).start(), "ready rows=43 break=on");
    // One row short of 43 falls back to 25, and the extra columns do not make up for it.
    EXPECT_EQ(Probe(TmuxOptions{100, 42, {}, {}}).start(), "ready rows=25 break=on");
}

TEST(TerminalBackend, AnUnknownTerminalTypeIsRefusedWithAMessage) {
    SKIP_WITHOUT_TMUX();
    // The refusal is written as the first log line, so start() returns it where the ready line
    // would be.
    EXPECT_EQ(Probe(TmuxOptions{80, 25, {"TERM=no-such-terminal"}, {}}).start(),
              "error: TUVO does not know the terminal type \"no-such-terminal\" (TERM).");
}

TEST(TerminalBackend, ATerminalTooSmallAtStartIsRefusedWithAMessage) {
    SKIP_WITHOUT_TMUX();
    // Each case breaks one limit only: here 79 columns with lines to spare, below 24 lines with
    // columns to spare.
    EXPECT_EQ(Probe(TmuxOptions{79, 30, {}, {}}).start(),
              "error: TUVO needs a terminal of at least 80 columns and 25 lines; this one has 79 "
              "columns and 30 lines.");
    EXPECT_EQ(Probe(TmuxOptions{120, 24, {}, {}}).start(),
              "error: TUVO needs a terminal of at least 80 columns and 25 lines; this one has 120 "
              "columns and 24 lines.");
}

TEST(TerminalBackend, ATerminalShrunkBelowTheScreenShowsAMessageUntilItGrows) {
    SKIP_WITHOUT_TMUX();
    Probe probe;
    ASSERT_EQ(probe.start(), "ready rows=25 break=on");
    ASSERT_TRUE(probe.session().resize(70, 20));
    EXPECT_TRUE(probe.session().wait_for_text(
        "TUVO needs a terminal of at least 80 columns and 25 lines.", kPatience));
    // Keys typed meanwhile would act unseen: they are ignored.
    probe.session().send_keys({"y", "Down", "C-F10"});
    ASSERT_TRUE(probe.session().resize(80, 25));
    // The normal screen must be back before z is sent, or z could be ignored like the keys before
    // it.
    EXPECT_TRUE(probe.session().wait_for_text("TUVO key probe", kPatience));
    const std::string z = key_name(Key::character('z'));
    EXPECT_EQ(probe.press("z"), z);
    // The ready line and z make two; any of the three keys typed while the pane was small would
    // raise the count.
    EXPECT_EQ(probe.log().size(), 2u) << probe.dir().read("keys.log");
    EXPECT_TRUE(probe.session().wait_for_text("Last key: " + z, kPatience));
}

TEST(TerminalBackend, KeysThatLeaveAreTakenWhileTheTerminalIsTooSmall) {
    SKIP_WITHOUT_TMUX();
    for (const char* key : {"C-c", "M-F10"}) {
        SCOPED_TRACE(key);
        Probe probe;
        ASSERT_EQ(probe.start(), "ready rows=25 break=on");
        ASSERT_TRUE(probe.session().resize(70, 20));
        // The resize reaches the program with a delay. Without this wait, x could be taken while
        // the screen still counted as large enough.
        ASSERT_TRUE(probe.session().wait_for_text("at least 80 columns and 25 lines.", kPatience));
        probe.session().send_keys({"x", key});
        ASSERT_TRUE(test::wait_until([&] { return probe.log().size() >= 2; }, kPatience));
        std::vector<std::string> log = probe.log();
        // The ready line and the leaving key make two, which shows that x was dropped although it
        // was sent first.
        EXPECT_EQ(log.size(), 2u);
        EXPECT_EQ(log.back(), std::string(key) == "C-c" ? key_name(Key::character(ascii::kCtrlC))
                                                        : key_name(Key::ext(scan::kAltF10)));
    }
}

// The bytes the backend sends, read from a typescript of the probe's run: the
// user's metaSendsEscape saved before the alternate screen and put back at
// exit, keypad-transmit on and then off, the cursor coloured as the text under
// it (the probe's white on blue) and given back its own colour.
TEST(TerminalBackend, TerminalModesAreSetAtStartAndPutBackAtExit) {
    SKIP_WITHOUT_TMUX();
    test::TempDir dir;
    // script records the bytes the probe writes, before tmux interprets them. Its f option flushes
    // after each write, so the file can be polled while the run goes on.
    TmuxSession session("cd '" + dir.path().string() + "' && script -qfc '" + TUVO_KEY_PROBE +
                        " keys.log' typescript; sleep 600");
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(test::wait_until([&] { return !dir.read("keys.log").empty(); }, kPatience));
    ASSERT_TRUE(session.wait_for_text("TUVO key probe", kPatience));
    session.send_keys({"M-F10"});
    // Leaving the alternate screen marks the probe's exit, so the file is read only after that
    // sequence has appeared.
    ASSERT_TRUE(test::wait_until(
        [&] { return dir.read("typescript").find("\x1b[?1049l") != std::string::npos; },
        kPatience));
    const std::string out = dir.read("typescript");
    // Gives the offset of the first occurrence, or npos; offsets are compared to check the order
    // of sending.
    auto at = [&](const std::string& sequence) { return out.find(sequence); };
    const std::size_t npos = std::string::npos;
    ASSERT_NE(at("\x1b[?1036s"), npos);
    EXPECT_LT(at("\x1b[?1036s"), at("\x1b[?1049h"));
    EXPECT_NE(at("\x1b[?1036h"), npos);
    EXPECT_NE(at("\x1b[?1h\x1b="), npos);  // tmux's keypad-transmit
    EXPECT_NE(at("\x1b]12;rgb:ff/ff/ff\x07"), npos);
    const std::size_t end = at("\x1b]112\x07");
    ASSERT_NE(end, npos);
    EXPECT_GT(end, at("\x1b]12;"));
    // The search starts at the cursor colour reset, so only a keypad sequence sent after it
    // counts. The next line does the same for the restored metaSendsEscape mode.
    EXPECT_GT(out.find("\x1b[?1l\x1b>", end), end);
    EXPECT_NE(out.find("\x1b[?1036r", end), npos);
}

// st takes no reset of the cursor's colour: with TERM=st-256color the backend
// asks the terminal for it at start and gives it back at exit. The test is the
// terminal: it answers the query (or answers only the device attributes) through
// the key probe's pseudo-terminal and reads everything the probe sends.
TEST(TerminalBackend, StsCursorColourIsAskedAtStartAndGivenBackAtExit) {
    test::TempDir dir;
    dir.write("st.ti", "st-256color|st as the test plays it,\n\tuse=xterm-256color,\n");
    const std::string terminfo = (dir.path() / "terminfo").string();
    if (std::system(
            ("tic -x -o '" + terminfo + "' '" + (dir.path() / "st.ti").string() + "' 2>/dev/null")
                .c_str()) != 0) {
        GTEST_SKIP() << "tic cannot compile a terminal description here";
    }
    const std::string query = "\x1b]12;?\x07\x1b[c";
    struct Case {
        const char* answer;
        const char* given_back;  // nullptr: only the reset
    };
    for (const Case& c :
         {Case{"\x1b]12;rgb:1234/5678/9abc\x07\x1b[?6c", "rgb:1234/5678/9abc"},
          Case{"\x1b]12;#ff8000\x1b\\\x1b[?6c", "#ff8000"}, Case{"\x1b[?6c", nullptr}}) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        const std::string log = (dir.path() / "keys.log").string();
        platform::PtyOptions options;
        options.argv = {"/usr/bin/env", "TERM=st-256color", "TERMINFO=" + terminfo, TUVO_KEY_PROBE,
                        log};
        options.directory = dir.path().string();
        options.environment = {"PATH=/usr/bin:/bin"};
        platform::PtyStart start = platform::start_in_pty(options);
        ASSERT_TRUE(start.process) << start.error;
        platform::PtyProcess& probe = *start.process;
        std::string out;
        std::vector<char> buffer(4096);
        auto read_until = [&](const std::function<bool()>& done) {
            const auto deadline = std::chrono::steady_clock::now() + kPatience;
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                if (!probe.wait(50, false, -1).output) continue;
                std::ptrdiff_t got = probe.read_output(buffer);
                if (got == platform::PtyProcess::kClosed) return;
                if (got > 0) out.append(buffer.data(), static_cast<std::size_t>(got));
            }
        };
        read_until([&] { return out.find(query) != std::string::npos; });
        ASSERT_NE(out.find(query), std::string::npos) << testing::PrintToString(out);
        probe.write_input(std::string_view(c.answer));
        read_until([&] { return out.find("Last key: none") != std::string::npos; });
        probe.write_input(std::string_view("\x1b[21;3~"));  // Alt+F10
        read_until([] { return false; });
        EXPECT_EQ(probe.wait_exit(), 0);
        // The answer is no key: the log holds the start and Alt+F10 alone.
        EXPECT_EQ(lines_of(dir.read("keys.log")),
                  (std::vector<std::string>{"ready rows=25 break=on",
                                            key_name(Key::ext(scan::kAltF10))}));
        const std::size_t reset = out.rfind("\x1b]112\x07");
        ASSERT_NE(reset, std::string::npos);
        const std::size_t given_back = out.find("\x1b]12;", reset);
        if (c.given_back == nullptr) {
            EXPECT_EQ(given_back, std::string::npos) << testing::PrintToString(out.substr(reset));
        } else {
            EXPECT_EQ(out.substr(given_back, 5 + std::strlen(c.given_back) + 2),
                      "\x1b]12;" + std::string(c.given_back) + "\x1b\\");
        }
    }
}

// While the terminal is too small, a program that keeps writing changes TUVO's
// screen many times a second; the request for a larger terminal is sent once.
TEST(TerminalBackend, TheRequestForALargerTerminalIsSentOnceWhileAProgramWrites) {
    SKIP_WITHOUT_TMUX();
    test::TempDir dir;
    const std::string typescript = (dir.path() / "typescript").string();
    TmuxSession session("cd '" + dir.path().string() + "' && script -qfc '" + TUVO_BINARY +
                        " --drive C=" + dir.path().string() + "' '" + typescript + "'; sleep 600");
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("File management", kPatience)) << session.capture();
    session.send_text("while :; do echo tick; sleep 0.02; done");
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("tick", kPatience)) << session.capture();
    ASSERT_TRUE(session.resize(70, 20));
    ASSERT_TRUE(session.wait_for_text("enlarge this one.", kPatience)) << session.capture();
    std::this_thread::sleep_for(milliseconds(200));
    const std::size_t before = dir.read("typescript").size();
    std::this_thread::sleep_for(milliseconds(1000));
    EXPECT_LT(dir.read("typescript").size() - before, 100u);
    // Ctrl+C still reaches the program; grown again, TUVO's prompt is back.
    session.send_keys({"C-c"});
    ASSERT_TRUE(session.resize(80, 25));
    EXPECT_TRUE(session.wait_for_text("C}", kPatience)) << session.capture();
    session.send_keys({"M-F10"});
}

// The output economy: the bytes TUVO sends for its start screen, the menus and
// the file list, read from a typescript after each step, in each colour mode.
// With 8 and 16 colours the whole is no more than the terminal library that drew
// before sent for the same steps (5,500 and 5,959 bytes); with 256 and direct
// colour every colour is explicit, light grey on black too, and a terminal that
// does not erase in colour (tmux-256color) gets every blank written.
struct EconomyCase {
    const char* name;
    std::vector<std::string> env;
    std::array<std::size_t, 6> limits;  // start, menu, highlight down, menu closed, list, closed
    std::size_t total_limit;
};

class OutputEconomy : public testing::TestWithParam<EconomyCase> {};

TEST_P(OutputEconomy, EachStepSendsNoMoreThanItsFigure) {
    SKIP_WITHOUT_TMUX();
    const EconomyCase& c = GetParam();
    test::TempDir dir;
    dir.write("ALPHA.TXT", "alpha\n");
    dir.write("BETA.TXT", "beta\n");
    TmuxOptions options;
    options.env = c.env;
    const std::string typescript = (dir.path() / "typescript").string();
    TmuxSession session("cd '" + dir.path().string() + "' && script -qfc '" + TUVO_BINARY +
                            " --drive C=" + dir.path().string() + "' '" + typescript +
                            "'; sleep 600",
                        options);
    ASSERT_TRUE(session.started());
    // The typescript's size once the screen shows what a step waits for and nothing
    // more has come for a while.
    auto settled_size = [&](const std::function<bool()>& shown) {
        EXPECT_TRUE(test::wait_until(shown, kPatience)) << session.capture();
        std::size_t size = dir.read("typescript").size();
        for (;;) {
            std::this_thread::sleep_for(milliseconds(400));
            const std::size_t now = dir.read("typescript").size();
            if (now == size) return size;
            size = now;
        }
    };
    auto showing = [&](const char* text, bool shown) {
        return [&session, text, shown] {
            return (session.capture().find(text) != std::string::npos) == shown;
        };
    };
    std::array<std::size_t, 6> sizes{};
    sizes[0] = settled_size(showing("File management", true));
    // The typescript's own first line is no output of TUVO's.
    const std::size_t header = dir.read("typescript").find('\n') + 1;
    session.send_keys({"Right"});
    sizes[1] = settled_size(showing("Esc Exit menu", true));
    const std::string before_down = session.capture(true);
    session.send_keys({"Down"});
    sizes[2] = settled_size([&] { return session.capture(true) != before_down; });
    session.send_keys({"Escape"});
    sizes[3] = settled_size(showing("Esc Exit menu", false));
    session.send_text("/LD");
    session.send_keys({"Enter"});
    sizes[4] = settled_size(showing("Directory of", true));
    session.send_keys({"Escape"});
    sizes[5] = settled_size(showing("Directory of", false));
    std::size_t total = 0;
    std::string figures;
    const char* steps[] = {"start", "menu", "down", "closed", "list", "closed"};
    for (std::size_t step = 0; step < 6; ++step) {
        const std::size_t bytes = sizes[step] - (step == 0 ? header : sizes[step - 1]);
        total += bytes;
        figures += std::string(steps[step]) + " " + std::to_string(bytes) + "  ";
        EXPECT_LE(bytes, c.limits[step]) << steps[step];
    }
    EXPECT_LE(total, c.total_limit);
    std::cout << c.name << ": " << figures << "total " << total << "\n";
    session.send_keys({"M-F10"});
}

// The limits are the figures measured, with a tenth more room.
INSTANTIATE_TEST_SUITE_P(
    Modes, OutputEconomy,
    testing::Values(
        EconomyCase{"Eight", {"TERM=xterm"}, {200, 1600, 60, 135, 3300, 150}, 5500},
        EconomyCase{"Sixteen", {"TERM=rxvt-unicode"}, {200, 1600, 60, 135, 3300, 150}, 5959},
        EconomyCase{"Palette256", {"TERM=xterm-256color"}, {220, 2210, 60, 155, 3450, 150}, 6300},
        EconomyCase{"Direct",
                    {"TERM=xterm-256color", "COLORTERM=truecolor"},
                    {230, 2820, 70, 165, 3550, 150},
                    7000},
        EconomyCase{"Palette256WithoutColourErase",
                    {"TERM=tmux-256color"},
                    {2420, 2270, 75, 810, 3450, 2000},
                    11000}),
    [](const testing::TestParamInfo<EconomyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace tuvo
