// TUVO ended from outside, in a real terminal: a termination signal ends the
// work in progress as Ctrl+C does (an append cut back, no output left), puts
// the terminal back and exits with 128 plus the signal, unless the shell that
// started TUVO ignores that signal; a kill -9 in the middle of a copy leaves
// nothing under the output's name that was not there before.
//
// A copy is held in the middle deterministically: the keys "x" and Ctrl+S are
// typed with the command, the check before the file drops the "x", and the
// copy's first look at the keyboard, after one transfer, finds Ctrl+S and
// pauses for a key. The test waits until the output holds exactly that one
// transfer, then signals.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One transfer of the copy engine: 16 blocks of 61,440 bytes.
constexpr std::uint64_t kOneTransfer = 16 * 61440;
constexpr auto kWait = 30s;

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (const char ch : text) {
        if (ch == '\'') {
            quoted += "'\\''";
        } else {
            quoted += ch;
        }
    }
    return quoted + "'";
}

// Whether a process holds an open regular file of exactly `size` bytes (a file
// being written without a name is seen only this way).
bool holds_file_of_size(int pid, std::uint64_t size) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(fds.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        const std::string path = fds + "/" + entry->d_name;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uint64_t>(st.st_size) == size) {
            found = true;
        }
    }
    closedir(dir);
    return found;
}

bool file_size_is(const fs::path& path, std::uint64_t size) {
    std::error_code ec;
    return fs::file_size(path, ec) == size && !ec;
}

bool nameless_files_supported(const fs::path& directory) {
    const int fd = open(directory.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// TUVO at its prompt in a tmux pane, with drive C: on `c`; after it ends the
// pane's shell shows its exit code and the terminal's mode.
class TuvoInTerminal {
  public:
    // `before` runs in the pane's shell first ("trap '' HUP").
    explicit TuvoInTerminal(const TempDir& c, const std::string& before = "true")
        : session_(before + "; cd " + shell_quote(c.path().string()) + " && " +
                       shell_quote(TUVO_BINARY) + " --drive C=" + shell_quote(c.path().string()) +
                       "; echo EXIT=$?; stty -a",
                   TmuxOptions{80, 25, {"TERM=xterm"}, {}}) {}

    bool started() { return session_.started() && session_.wait_for_text("Alt-F10", kWait); }
    // Types a command line followed by "x" and Ctrl+S, which hold the copy after one transfer.
    void run_held(const std::string& command) {
        session_.send_keys({command, "Enter", "x", "C-s"});
    }
    int pid() const { return session_.pane_child(); }
    bool send(int signal) const {
        const int process = pid();
        return process > 0 && ::kill(process, signal) == 0;
    }
    bool ended_with(int code) const {
        return session_.wait_for_text("EXIT=" + std::to_string(code), kWait);
    }
    // Whether the terminal is back on the normal screen in the user's (canonical, echoing) mode.
    bool terminal_restored() const {
        const std::string text = session_.capture();
        return session_.format("#{alternate_on}") == "0" &&
               text.find(" icanon") != std::string::npos &&
               text.find(" echo ") != std::string::npos;
    }
    const TmuxSession& session() const { return session_; }

  private:
    TmuxSession session_;
};

#define SKIP_WITHOUT_TMUX() \
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed"

TEST(Termination, HangUpQuitAndTermAtThePromptRestoreTheTerminal) {
    SKIP_WITHOUT_TMUX();
    for (const int signal : {SIGHUP, SIGQUIT, SIGTERM}) {
        TempDir c;
        TuvoInTerminal tuvo(c);
        ASSERT_TRUE(tuvo.started()) << tuvo.session().capture();
        ASSERT_TRUE(tuvo.send(signal));
        ASSERT_TRUE(tuvo.ended_with(128 + signal)) << signal << "\n" << tuvo.session().capture();
        EXPECT_TRUE(tuvo.terminal_restored()) << signal << "\n" << tuvo.session().capture();
    }
}

// A signal the starting shell ignores (nohup, a job started after trap '' HUP) stays
// ignored: TUVO goes on taking keys, and the next signal it does not ignore ends it.
TEST(Termination, ASignalTheShellIgnoresStaysIgnored) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    TuvoInTerminal tuvo(c, "trap '' HUP");
    ASSERT_TRUE(tuvo.started()) << tuvo.session().capture();
    ASSERT_TRUE(tuvo.send(SIGHUP));
    tuvo.session().send_keys({"6*7/MA", "Enter"});
    ASSERT_TRUE(tuvo.session().wait_for_text("42", kWait)) << tuvo.session().capture();
    ASSERT_TRUE(tuvo.send(SIGTERM));
    EXPECT_TRUE(tuvo.ended_with(128 + SIGTERM)) << tuvo.session().capture();
}

// The scrolling display looks for keys without waiting for one: a signal still ends it.
TEST(Termination, ASignalDuringAScrollingDisplayEndsIt) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    c.write("LONG.TXT", text);
    TuvoInTerminal tuvo(c);
    ASSERT_TRUE(tuvo.started());
    tuvo.session().send_keys({"LONG.TXT", "Enter"});
    ASSERT_TRUE(tuvo.session().wait_for_text("line 100", kWait)) << tuvo.session().capture();
    ASSERT_TRUE(tuvo.send(SIGTERM));
    ASSERT_TRUE(tuvo.ended_with(128 + SIGTERM)) << tuvo.session().capture();
    EXPECT_TRUE(tuvo.terminal_restored()) << tuvo.session().capture();
}

// An append is written to a new file that begins with the old bytes: a signal, even
// SIGKILL, leaves the old output exactly and nothing beside it.
TEST(Termination, ASignalOrAKillDuringAnAppendLeavesTheOldBytesExactly) {
    SKIP_WITHOUT_TMUX();
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        TempDir c;
        if (!nameless_files_supported(c.path())) GTEST_SKIP() << "no O_TMPFILE here";
        const std::string old("old bytes\x1A", 10);
        c.write("OLD.BIN", old);
        c.write("HUGE.BIN", std::string(3 * kOneTransfer, 'h'));
        TuvoInTerminal tuvo(c);
        ASSERT_TRUE(tuvo.started());
        tuvo.run_held("OLD.BIN=HUGE.BIN/CC");
        ASSERT_TRUE(wait_until(
            [&] { return holds_file_of_size(tuvo.pid(), old.size() + kOneTransfer); }, kWait))
            << tuvo.session().capture();
        ASSERT_TRUE(tuvo.send(signal));
        ASSERT_TRUE(tuvo.ended_with(128 + signal)) << tuvo.session().capture();
        EXPECT_EQ(c.read("OLD.BIN"), old) << signal;
        EXPECT_EQ(names_in(c.path()), (std::vector<std::string>{"HUGE.BIN", "OLD.BIN"})) << signal;
        if (signal != SIGKILL) {
            EXPECT_TRUE(tuvo.terminal_restored()) << tuvo.session().capture();
        }
    }
}

// The inputs of a concatenation go into one new file, put in the output's place when the
// last is done: a kill in the middle of the second input leaves the output as it was.
TEST(Termination, AKillInTheMiddleOfAConcatenationLeavesTheOutputAsItWas) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    if (!nameless_files_supported(c.path())) GTEST_SKIP() << "no O_TMPFILE here";
    const std::string old = "old bytes";
    c.write("ALL.BIN", old);
    c.write("A.BIN", std::string(1000, 'a'));
    c.write("B.BIN", std::string(3 * kOneTransfer, 'b'));
    TuvoInTerminal tuvo(c);
    ASSERT_TRUE(tuvo.started());
    tuvo.run_held("ALL.BIN=?.BIN/CC");
    ASSERT_TRUE(
        wait_until([&] { return holds_file_of_size(tuvo.pid(), old.size() + 1000); }, kWait))
        << tuvo.session().capture();
    // A key ends the pause in A.BIN; "x" and Ctrl+S hold B.BIN after one transfer.
    tuvo.session().send_keys({"y", "x", "C-s"});
    ASSERT_TRUE(wait_until(
        [&] { return holds_file_of_size(tuvo.pid(), old.size() + 1000 + kOneTransfer); }, kWait))
        << tuvo.session().capture();
    ASSERT_TRUE(tuvo.send(SIGKILL));
    ASSERT_TRUE(tuvo.ended_with(128 + SIGKILL)) << tuvo.session().capture();
    EXPECT_EQ(c.read("ALL.BIN"), old);
    EXPECT_EQ(names_in(c.path()), (std::vector<std::string>{"A.BIN", "ALL.BIN", "B.BIN"}));
}

// An output too large to copy, on a file system that cannot clone, is appended to in
// place and cut back on a catchable signal.
TEST(Termination, ASignalDuringALargeAppendInPlaceCutsItBack) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    const fs::path large = c.path() / "LARGE.BIN";
    {
        std::ofstream out(large, std::ios::binary);
        out << "start";
    }
    const std::uint64_t old_size = (std::uint64_t{256} << 20) + 5;
    fs::resize_file(large, old_size);  // sparse: nearly nothing on disk
    const int probe = open(large.c_str(), O_RDONLY);
    const int clone = open(c.path().c_str(), O_TMPFILE | O_RDWR, 0600);
    const bool clones = probe >= 0 && clone >= 0 && ioctl(clone, FICLONE, probe) == 0;
    if (probe >= 0) close(probe);
    if (clone >= 0) close(clone);
    if (clones) GTEST_SKIP() << "this file system clones: every append is a new file";
    c.write("HUGE.BIN", std::string(3 * kOneTransfer, 'h'));
    TuvoInTerminal tuvo(c);
    ASSERT_TRUE(tuvo.started());
    tuvo.run_held("LARGE.BIN=HUGE.BIN/CC");
    ASSERT_TRUE(wait_until([&] { return file_size_is(large, old_size + kOneTransfer); }, kWait))
        << tuvo.session().capture();
    ASSERT_TRUE(tuvo.send(SIGTERM));
    ASSERT_TRUE(tuvo.ended_with(128 + SIGTERM)) << tuvo.session().capture();
    EXPECT_EQ(fs::file_size(large), old_size);
}

TEST(Termination, KillDuringACopyLeavesNothingUnderTheOutputsName) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    if (!nameless_files_supported(c.path())) GTEST_SKIP() << "no O_TMPFILE here";
    c.write("HUGE.BIN", std::string(3 * kOneTransfer, 'h'));
    c.write("OUT/OLD.BIN", "the old output");
    struct Case {
        std::string command;
        std::vector<std::string> left;  // what the output directory holds after the kill
    };
    for (const Case& test : {Case{"C:\\OUT\\NEW.BIN=HUGE.BIN", {"OLD.BIN"}},
                             Case{"C:\\OUT\\OLD.BIN=HUGE.BIN", {"OLD.BIN"}}}) {
        TuvoInTerminal tuvo(c);
        ASSERT_TRUE(tuvo.started());
        tuvo.run_held(test.command);
        ASSERT_TRUE(wait_until([&] { return holds_file_of_size(tuvo.pid(), kOneTransfer); }, kWait))
            << test.command << "\n"
            << tuvo.session().capture();
        ASSERT_TRUE(tuvo.send(SIGKILL));
        ASSERT_TRUE(tuvo.ended_with(128 + SIGKILL)) << tuvo.session().capture();
        EXPECT_EQ(names_in(c.path() / "OUT"), test.left) << test.command;
        EXPECT_EQ(c.read("OUT/OLD.BIN"), "the old output");
    }
}

}  // namespace
}  // namespace tuvo::test
