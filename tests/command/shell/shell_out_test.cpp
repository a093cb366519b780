// Shell commands run inside TUVO's screen: output in place at the cursor,
// scrolling into the transcript, the screen kept exactly where the child did not
// write, colours, keys from the script and from the user, start failures, and
// children that write junk or megabytes.
#include "command/shell/shell_out.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo {
namespace {

// Shows nothing; counts the flushes and offers a user's keyboard when given one.
class RecordingBackend final : public Backend {
  public:
    void flush(const Screen&) override { ++flushes; }
    std::optional<Key> read_key(int) override { return std::nullopt; }
    bool interactive() const override { return user_fd >= 0; }
    int max_rows() const override { return Screen::kMaxRows; }
    int input_fd() const override { return user_fd; }
    bool screen_visible() const override { return visible; }
    void finish(const Screen&) override {}

    int flushes = 0;
    int user_fd = -1;
    bool visible = true;
};

class ShellOut : public ::testing::Test {
  protected:
    ShellOutcome run(std::string_view command, std::vector<std::string> extra_environment = {},
                     bool break_checking = true) {
        ShellRequest request;
        request.command = command;
        request.host_directory = home_.path().string();
        request.environment = {"PATH=/usr/bin:/bin", "SHELL=/bin/sh",
                               "HOME=" + request.host_directory};
        for (std::string& entry : extra_environment)
            request.environment.push_back(entry);
        request.break_checking = break_checking;
        request.erase_character = erase_character_;
        return run_shell_out(screen_, keyboard_, backend_, request);
    }

    void script(std::string_view keys) {
        std::vector<ScriptKey> parsed;
        std::string error;
        ASSERT_TRUE(parse_key_script(keys, parsed, error)) << error;
        keyboard_.set_script(std::move(parsed));
    }

    // Writes lines of text from the top of the screen, leaving the cursor below them.
    void fill_rows(int count, std::string_view prefix) {
        for (int row = 1; row <= count; ++row) {
            screen_.write(std::string(prefix) + std::to_string(row));
            screen_.newline();
        }
    }

    std::vector<std::string> row_attrs(int row) const {
        std::vector<std::string> attrs;
        for (int col = 1; col <= Screen::kColumns; ++col) {
            attrs.push_back(std::to_string(screen_.cell(col, row).attr));
        }
        return attrs;
    }

    test::TempDir home_;
    std::uint8_t erase_character_ = 0x7F;
    Screen screen_{25};
    RecordingBackend backend_;
    Keyboard keyboard_{backend_, screen_};
};

TEST_F(ShellOut, OutputAppearsAtTheCursorAndTheCursorEndsBelowIt) {
    screen_.set_colour(2, 0);
    fill_rows(2, "listing ");
    std::vector<std::string> second_row = row_attrs(2);
    screen_.set_colour(14, 1);
    screen_.write("C:\\>");

    ShellOutcome outcome = run("echo hello");

    EXPECT_TRUE(outcome.started) << outcome.error;
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(screen_.row_text(1), "listing 1");
    EXPECT_EQ(screen_.row_text(2), "listing 2");
    EXPECT_EQ(row_attrs(2), second_row);
    EXPECT_EQ(screen_.row_text(3), "C:\\>hello");
    EXPECT_EQ(screen_.cell(5, 3).attr, 0x1E);  // output in the default colours takes TUVO's
    EXPECT_EQ(screen_.col(), 1);
    EXPECT_EQ(screen_.row(), 4);
    EXPECT_GE(backend_.flushes, 1);
}

TEST_F(ShellOut, OutputLongerThanTheScreenScrollsIntoTheTranscript) {
    screen_.set_colour(3, 4);
    fill_rows(23, "line ");
    std::vector<std::string> coloured_row = row_attrs(23);
    screen_.set_colour(7, 0);

    ShellOutcome outcome = run("seq 1 40");

    ASSERT_TRUE(outcome.started) << outcome.error;
    std::vector<std::string> expected;
    for (int n = 1; n <= 23; ++n)
        expected.push_back("line " + std::to_string(n));
    for (int n = 1; n <= 16; ++n)
        expected.push_back(std::to_string(n));
    EXPECT_EQ(
        std::vector<std::string>(screen_.scrolled_off().begin(), screen_.scrolled_off().end()),
        expected);
    EXPECT_EQ(screen_.row_text(1), "17");
    EXPECT_EQ(screen_.row_text(24), "40");
    EXPECT_EQ(screen_.row_text(25), "");
    EXPECT_EQ(screen_.row(), 25);

    // A short scroll: the rows that stay move up unchanged, colours and all.
    Screen fresh(25);
    screen_ = fresh;
    screen_.set_colour(3, 4);
    fill_rows(23, "line ");
    screen_.set_colour(7, 0);
    run("seq 1 3");
    EXPECT_EQ(screen_.row_text(21), "line 23");
    EXPECT_EQ(row_attrs(21), coloured_row);
    EXPECT_EQ(screen_.row_text(24), "3");
}

TEST_F(ShellOut, FullScreenProgramLeavesTheScreenAsItWas) {
    screen_.set_colour(15, 1);
    screen_.write("\xC9\xCD\xCD\xBB \x01\x02\x03 boxed");  // code page 437 glyphs
    screen_.newline();
    screen_.set_colour(0, 7);
    fill_rows(2, "reverse ");
    std::string before = screen_.dump_text();
    std::string attrs_before = screen_.dump_attrs();
    screen_.set_colour(7, 0);

    run("printf '\\033[?1049h\\033[2J\\033[HFULL SCREEN\\033[?1049l'");

    EXPECT_EQ(screen_.dump_text(), before);
    EXPECT_EQ(screen_.dump_attrs(), attrs_before);
}

TEST_F(ShellOut, ColoursBecomeAttributeBytes) {
    screen_.set_colour(14, 1);
    run("printf '\\033[31;44mR\\033[0m\\033[1;32mG\\033[0m\\033[7mV\\033[0mD"
        "\\033[38;5;196mX\\033[0m\\033[5mB\\033[0m\\n'");
    EXPECT_EQ(screen_.row_text(1), "RGVDXB");
    const std::uint8_t expected[] = {
        0x14,  // red on blue: libvterm's ANSI order becomes CGA order
        0x1A,  // bold green is bright green, on the default background
        0x61,  // reverse of the default colours
        0x1E,  // the default colours are TUVO's
        0x14,  // a 256-colour red comes out as the nearest CGA colour
        0x9E,  // blink
    };
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(screen_.cell(col, 1).attr, expected[col - 1]) << "column " << col;
    }
}

TEST_F(ShellOut, ReportsFinalDirectoryStatusAndBreakState) {
    ShellOutcome moved = run("cd /tmp");
    EXPECT_EQ(moved.final_directory, "/tmp");
    EXPECT_EQ(moved.exit_status, 0);
    EXPECT_EQ(moved.break_checking, true);

    ShellOutcome exited = run("exit 3", {}, false);
    EXPECT_EQ(exited.exit_status, 3);
    EXPECT_EQ(exited.final_directory, std::nullopt);
    EXPECT_EQ(exited.break_checking, false);

    ShellOutcome changed = run("stty isig", {}, false);
    EXPECT_EQ(changed.break_checking, true);  // the state the command left in force
}

TEST_F(ShellOut, MissingInterpreterIsReportedAndTheScreenIsLeftAlone) {
    fill_rows(3, "row ");
    std::string before = screen_.dump_text();
    ShellOutcome outcome = run("dir", {"COMSPEC=/nonexistent/COMMAND.COM"});
    EXPECT_FALSE(outcome.started);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(screen_.dump_text(), before);
    EXPECT_EQ(screen_.row(), 4);
}

TEST_F(ShellOut, EagerScriptKeysReachTheChild) {
    script("{~h}{~i}{~Enter}x");
    run("read x; echo got $x");
    EXPECT_EQ(screen_.row_text(1), "hi");  // the terminal's echo
    EXPECT_EQ(screen_.row_text(2), "got hi");
    EXPECT_EQ(keyboard_.take_eager(), std::nullopt);
    EXPECT_TRUE(keyboard_.script_pending());  // the plain key waits for TUVO's next read
}

TEST_F(ShellOut, KeysAreSentAsAnXtermSendsThem) {
    struct Case {
        const char* keys;
        const char* bytes;  // as od -An -tx1 shows them
    };
    const Case cases[] = {
        {"{~F1}", "1b 4f 50"},
        {"{~F5}", "1b 5b 31 35 7e"},
        {"{~Ctrl+F5}", "1b 5b 31 35 3b 35 7e"},
        {"{~Alt+F10}", "1b 5b 32 31 3b 33 7e"},
        {"{~Up}", "1b 5b 41"},
        {"{~Ctrl+Left}", "1b 5b 31 3b 35 44"},
        {"{~Del}", "1b 5b 33 7e"},
        {"{~Alt+C}", "1b 63"},
        {"{~Ctrl+A}{~Tab}", "01 09"},
        {"{~a}{~b}{~Backspace}{~c}", "61 63"},  // Backspace is the terminal's erase character
    };
    for (const Case& c : cases) {
        screen_ = Screen(25);
        script(std::string(c.keys) + "{~Enter}");
        run("IFS= read -r x; printf '%s' \"$x\" | od -An -tx1");
        EXPECT_NE(screen_.dump_text().find(c.bytes), std::string::npos) << c.keys << "\n"
                                                                        << screen_.dump_text();
    }

    // A terminal whose Backspace sends 08h: the child's terminal erases with that.
    erase_character_ = 0x08;
    screen_ = Screen(25);
    script("{~a}{~b}{~Backspace}{~c}{~Ctrl+Backspace}{~Enter}");
    run("IFS= read -r x; printf '%s' \"$x\" | od -An -tx1");
    EXPECT_NE(screen_.dump_text().find("61 63 7f"), std::string::npos) << screen_.dump_text();
}

TEST_F(ShellOut, UserKeysPassRawAndAChildWithoutKeysGetsEndOfInput) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "typed\r", 6), 6);
    backend_.user_fd = fds[0];
    run("read x; echo got $x");
    EXPECT_NE(screen_.dump_text().find("got typed"), std::string::npos) << screen_.dump_text();
    close(fds[0]);
    close(fds[1]);

    backend_.user_fd = -1;
    screen_ = Screen(25);
    ShellOutcome outcome = run("cat; echo after");
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(screen_.row_text(1), "after");
}

// The user's terminal sends a key in its own mode (TUVO turns keypad-transmit
// on); the child gets it in the mode it set for itself, typed once it has set it.
TEST_F(ShellOut, TypedKeysFollowTheModesTheChildSet) {
    struct Case {
        const char* modes;  // what the child writes before it reads
        const char* typed;  // what the user's terminal sends
        const char* bytes;  // what the child reads, as od -An -tx1 shows it
    };
    const Case cases[] = {
        {"\\033[?1h", "\x1b[A", "1b 4f 41"},  // application cursor keys
        {"\\033[?1h", "\x1bOA", "1b 4f 41"},
        {"", "\x1bOA", "1b 5b 41"},                       // normal cursor keys
        {"", "\x1b[1;5D", "1b 5b 31 3b 35 44"},           // Ctrl+Left
        {"", "\x1b[1;2D", "1b 5b 31 3b 32 44"},           // Shift+Left keeps its Shift
        {"\\033=", "\x1bOp\x1bOM", "1b 4f 70 1b 4f 4d"},  // application keypad
        {"", "\x1bOp\x1bOk", "30 2b"},                    // numeric keypad
        {"", "\x1b[P", "1b 5b 33 7e"},                    // st's Del outside keypad-transmit
        {"",
         "\x1b"
         "C\x1b"
         "c",
         "1b 43 1b 63"},                                          // Alt keeps the letter's case
        {"", "caf\xc3\xa9 \xd0\x96", "63 61 66 c3 a9 20 d0 96"},  // text passes as typed
        {"", "\x1b", "1b"},                                       // Esc alone, after the timeout
        {"", "\x1b\xd0\x96", "1b d0 96"},  // Alt with a character beyond ASCII
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        backend_.user_fd = fds[0];
        screen_ = Screen(25);
        const std::string typed = c.typed;
        const std::filesystem::path ready = home_.path() / "ready";
        std::filesystem::remove(ready);
        std::thread user([&] {
            test::wait_until([&] { return std::filesystem::exists(ready); },
                             std::chrono::milliseconds(10000));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ASSERT_EQ(write(fds[1], typed.data(), typed.size()),
                      static_cast<ssize_t>(typed.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ASSERT_EQ(write(fds[1], "\r", 1), 1);
        });
        run(std::string("printf '") + c.modes +
            "'; stty -echo; touch ready; IFS= read -r x; printf '%s' \"$x\" | od -An -tx1");
        user.join();
        close(fds[0]);
        close(fds[1]);
        EXPECT_NE(screen_.dump_text().find(c.bytes), std::string::npos) << screen_.dump_text();
    }
    backend_.user_fd = -1;
}

// While the terminal is too small to show the screen, what the user types does
// not reach the program unseen, except the interrupt.
TEST_F(ShellOut, KeysTypedWhileTheScreenCannotBeSeenAreIgnoredButTheInterrupt) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    backend_.user_fd = fds[0];
    backend_.visible = false;
    const std::filesystem::path ready = home_.path() / "ready";
    std::thread user([&] {
        test::wait_until([&] { return std::filesystem::exists(ready); },
                         std::chrono::milliseconds(10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(write(fds[1], "ab\x1b[A\x03", 6), 6);
    });
    run("stty -echo -icanon; touch ready; head -c 1 | od -An -tx1", {}, false);
    user.join();
    close(fds[0]);
    close(fds[1]);
    backend_.user_fd = -1;
    backend_.visible = true;
    EXPECT_NE(screen_.dump_text().find(" 03"), std::string::npos) << screen_.dump_text();
}

TEST_F(ShellOut, TheWindowSizeReportIsAnswered) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    backend_.user_fd = fds[0];  // a user who types nothing: no end of input
    run("stty -echo -icanon; printf '\\033[18t'; head -c 10 | od -An -c");
    close(fds[0]);
    close(fds[1]);
    backend_.user_fd = -1;
    EXPECT_NE(screen_.dump_text().find("033   [   8   ;   2   5   ;   8   0   t"),
              std::string::npos)
        << screen_.dump_text();
}

// Each of these crashes libvterm 0.1.4 or hangs it: an unknown status request, a
// C1 control in UTF-8 split by a control, one split between its two decoders,
// REP after a combining character, and a control sequence of too many parameters.
TEST_F(ShellOut, SequencesThatUpsetTheEmulatorAreHarmless) {
    ShellOutcome outcome =
        run(R"(printf '\033P$qx\033\\\302\r\230\033H\303\251\302\r8\b\177\211\033H'; )"
            R"(printf 'e\314\201\033[5b\033[;;;;;;;;;;;;;;;;;;;;m'; )"
            R"(echo; echo survived)");
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_NE(screen_.dump_text().find("survived"), std::string::npos) << screen_.dump_text();
}

TEST_F(ShellOut, JunkAndMegabytesNeitherHangNorCrash) {
    auto began = std::chrono::steady_clock::now();
    ShellOutcome outcome = run("head -c 20000000 /dev/urandom");
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exit_status, 0);
    // The screen is shown at most once a frame, not once a read.
    auto frames = std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 10;
    EXPECT_LE(backend_.flushes, frames + 3);

    screen_ = Screen(25);
    run("echo still fine");
    EXPECT_EQ(screen_.row_text(1), "still fine");
}

}  // namespace
}  // namespace tuvo
