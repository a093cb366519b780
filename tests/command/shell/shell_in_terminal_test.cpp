// A full-screen program started from TUVO's prompt in a real terminal: vi
// edits a file inside TUVO's screen, and TUVO's prompt is back when it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

TEST(ShellInTerminal, ViWorksInsideTuvoAndThePromptComesBack) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    dir.write("notes.txt", "first line\n");
    // The session starts in the test's directory and drive C is mapped to it, so the bare name
    // notes.txt that vi gets and the file read at the end are the same file.
    std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxOptions options;
    // With this setting the prompt reads "C:\}", the text waited for below; the tests that leave
    // PROMPT unset look for "C}" instead.
    options.env = {"PROMPT=$P$G"};
    TmuxSession session(command, options);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("C:\\}", 10s)) << session.capture();
    ASSERT_TRUE(session.send_text("vi -u NONE notes.txt"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    // Keys go out only once vi shows the file's text and its name, since anything typed earlier
    // could arrive before vi is ready for it.
    ASSERT_TRUE(session.wait_for_text("first line", 10s)) << session.capture();
    ASSERT_TRUE(session.wait_for_text("notes.txt", 10s)) << session.capture();
    // "O" opens a line above the cursor, which starts on the first line, so the new text must come
    // before "first line" in the file.
    ASSERT_TRUE(session.send_text("Oadded by vi"));
    ASSERT_TRUE(session.send_keys({"Escape"}));
    ASSERT_TRUE(session.send_text(":wq"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    ASSERT_TRUE(session.wait_for_text("C:\\}", 10s)) << session.capture();
    EXPECT_EQ(dir.read("notes.txt"), "added by vi\nfirst line\n");
    ASSERT_TRUE(session.send_text("2+2/MA"));
    ASSERT_TRUE(session.send_keys({"Enter"}));
    // The line breaks on both sides ask for a row holding nothing but 4, so a 4 within some other
    // text does not count.
    EXPECT_TRUE(session.wait_for_text("\n4\n", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s));
}

// Each line typed here is a command of its own, so finding -isig in what the second one reports
// shows that TUVO carried the mode over from the first.
TEST(ShellInTerminal, CtrlBreakStateLeftByACommandHoldsForTheNextOne) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    std::string command =
        "cd " + dir.path().string() + " && " + TUVO_BINARY + " --drive C=" + dir.path().string();
    TmuxSession session(command);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.wait_for_text("TUVO 6.01", 10s)) << session.capture();
    // Each line is typed at the prompt once the command before it has ended.
    auto run_at_prompt = [&](const std::string& line) {
        // Counted before the line is sent, because the row with the typed line keeps its "C}" and
        // would match at once. With one prompt on the screen, the wait ends when there are two.
        // This relies on no older prompt scrolling off meanwhile.
        std::size_t prompts = 0;
        for (const auto& row : session.capture_rows())
            prompts += row.rfind("C}", 0) == 0;
        ASSERT_TRUE(session.send_text(line));
        ASSERT_TRUE(session.send_keys({"Enter"}));
        ASSERT_TRUE(wait_until(
            [&] {
                std::size_t now = 0;
                for (const auto& row : session.capture_rows())
                    now += row.rfind("C}", 0) == 0;
                return now > prompts;
            },
            10s))
            << session.capture();
    };
    run_at_prompt("stty -isig");
    // "|" would split the line into TUVO commands: the modes go to a file.
    run_at_prompt("stty -a >" + (dir.path() / "modes.txt").string());
    // stty puts a minus before a mode that is off; a search for "isig" alone would match in either
    // state.
    EXPECT_NE(dir.read("modes.txt").find("-isig"), std::string::npos) << dir.read("modes.txt");
    run_at_prompt("stty isig");
    ASSERT_TRUE(session.send_keys({"M-F10"}));
    EXPECT_TRUE(session.wait_for_exit(10s));
}

// TUVO at its prompt in a tmux pane, in a directory of the test's files.
class TuvoAtPrompt {
  public:
    // The tests declare their TempDir before this object, so the session is destroyed first and
    // the directory outlasts the program using it.
    explicit TuvoAtPrompt(const TempDir& dir)
        : session_("cd " + dir.path().string() + " && " + TUVO_BINARY +
                   " --drive C=" + dir.path().string()) {}

    const TmuxSession& session() const { return session_; }

    bool start() const { return session_.started() && session_.wait_for_text("TUVO 6.01", 10s); }

    // Returns as soon as the keys are sent, not when the command ends; callers wait for its output
    // themselves.
    bool run(const std::string& line) const {
        return session_.send_text(line) && session_.send_keys({"Enter"});
    }

    // Whether a row of the pane begins with text.
    bool row_begins(const std::string& text) const {
        // Looks again for up to ten seconds. Rows already on the screen count too, among them a
        // typed line behind its "C}" prompt.
        return wait_until(
            [&] {
                for (const std::string& row : session_.capture_rows()) {
                    if (row.rfind(text, 0) == 0) return true;
                }
                return false;
            },
            10s);
    }

    bool leave() const { return session_.send_keys({"M-F10"}) && session_.wait_for_exit(10s); }

  private:
    TmuxSession session_;
};

TEST(ShellInTerminal, LessScrollsWithTheArrowKeys) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    std::string lines;
    for (int n = 1; n <= 200; ++n)
        lines += "line " + std::to_string(n) + "\n";
    dir.write("long.txt", lines);
    TuvoAtPrompt tuvo(dir);
    ASSERT_TRUE(tuvo.start()) << tuvo.session().capture();
    ASSERT_TRUE(tuvo.run("less long.txt"));
    ASSERT_TRUE(tuvo.session().wait_for_text("line 24", 10s)) << tuvo.session().capture();
    ASSERT_TRUE(tuvo.session().send_keys({"Down", "Down"}));
    EXPECT_TRUE(wait_until([&] { return tuvo.session().capture_rows()[0] == "line 3"; }, 10s))
        << tuvo.session().capture();
    ASSERT_TRUE(tuvo.session().send_keys({"Up"}));
    EXPECT_TRUE(wait_until([&] { return tuvo.session().capture_rows()[0] == "line 2"; }, 10s))
        << tuvo.session().capture();
    ASSERT_TRUE(tuvo.session().send_keys({"q"}));
    ASSERT_TRUE(tuvo.row_begins("C}")) << tuvo.session().capture();
    EXPECT_TRUE(tuvo.leave());
}

// Shrunk below TUVO's screen while less runs, the terminal asks to be enlarged and
// drops the keys; grown back it shows less's whole screen at once (less itself
// writes nothing, for its own terminal kept its size), and the keys reach less again.
TEST(ShellInTerminal, AResizeWhileAProgramRunsIsFollowedAtOnce) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    std::string lines;
    for (int n = 1; n <= 200; ++n)
        lines += "line " + std::to_string(n) + "\n";
    dir.write("long.txt", lines);
    TuvoAtPrompt tuvo(dir);
    const TmuxSession& session = tuvo.session();
    ASSERT_TRUE(tuvo.start()) << session.capture();
    ASSERT_TRUE(tuvo.run("less long.txt"));
    ASSERT_TRUE(session.wait_for_text("line 24", 10s)) << session.capture();
    ASSERT_TRUE(session.resize(70, 20));
    ASSERT_TRUE(session.wait_for_text("enlarge this one.", 10s)) << session.capture();
    ASSERT_TRUE(session.send_keys({"Down"}));
    ASSERT_TRUE(session.resize(80, 25));
    auto rows_are = [&](const std::string& first, const std::string& last) {
        return wait_until(
            [&] {
                std::vector<std::string> rows = session.capture_rows();
                // The size is tested first because a capture may hold fewer rows than the index
                // needs, as with 20 rows in the small pane. Index 23 is the last text row above
                // less's prompt.
                return rows.size() >= 24 && rows[0] == first && rows[23] == last;
            },
            10s);
    };
    EXPECT_TRUE(rows_are("line 1", "line 24")) << session.capture();
    EXPECT_EQ(session.capture().find("enlarge"), std::string::npos) << session.capture();
    ASSERT_TRUE(session.send_keys({"Down"}));
    EXPECT_TRUE(rows_are("line 2", "line 25")) << session.capture();
    ASSERT_TRUE(session.send_keys({"q"}));
    ASSERT_TRUE(tuvo.row_begins("C}")) << session.capture();
    EXPECT_TRUE(tuvo.leave());
}

TEST(ShellInTerminal, AProgramInApplicationCursorModeGetsItsArrows) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    // Each arrow key is three bytes, so the first head takes two keys in application mode and the
    // second takes one after the mode is reset. Without -icanon the bytes would wait for Enter,
    // and without -echo they would show among od's output.
    dir.write("keys.sh",
              "printf '\\033[?1h'; stty -echo -icanon; head -c 6 | od -An -tx1; "
              "printf '\\033[?1l'; head -c 3 | od -An -tx1\n");
    TuvoAtPrompt tuvo(dir);
    ASSERT_TRUE(tuvo.start()) << tuvo.session().capture();
    ASSERT_TRUE(tuvo.run("sh keys.sh"));
    // The script prints nothing visible before it reads, so there is no text to wait for; the
    // pause gives it time to set its modes before the arrows are sent.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(tuvo.session().send_keys({"Up", "Left"}));
    EXPECT_TRUE(tuvo.row_begins(" 1b 4f 41 1b 4f 44")) << tuvo.session().capture();
    // Sent only after od has shown the first six bytes, so this key goes to the second head. The
    // same Up now arrives as 1b 5b 41 instead of 1b 4f 41.
    ASSERT_TRUE(tuvo.session().send_keys({"Up"}));
    EXPECT_TRUE(tuvo.row_begins(" 1b 5b 41")) << tuvo.session().capture();
    EXPECT_TRUE(tuvo.leave());
}

TEST(ShellInTerminal, WideCharactersShowAsInAPlainTerminal) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    // Holds three wide characters and an accented e in both forms, as a letter with a combining
    // mark (65 cc 81) and as one character (c3 a9). The row must show the same bytes, with no gap
    // for a wide character's second cell and neither form turned into the other.
    dir.write("cjk.txt", "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97 ok e\xcc\x81t\xc3\xa9\n");
    TuvoAtPrompt tuvo(dir);
    ASSERT_TRUE(tuvo.start()) << tuvo.session().capture();
    ASSERT_TRUE(tuvo.run("cat cjk.txt"));
    EXPECT_TRUE(tuvo.row_begins("\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97 ok e\xcc\x81t\xc3\xa9"))
        << tuvo.session().capture();
    ASSERT_TRUE(tuvo.row_begins("C}")) << tuvo.session().capture();
    EXPECT_TRUE(tuvo.leave());
}

}  // namespace
}  // namespace tuvo::test
