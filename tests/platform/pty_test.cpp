// Child programs in pseudo-terminals: the interpreter choice, the directory
// wrapper, the terminal the child gets, start failures, signals and resizing.
#include "platform/pty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

// The shells find stty and sleep through this PATH. Passing a fixed list keeps the settings of
// whoever runs the tests out of the results.
const std::vector<std::string> kBaseEnvironment = {"PATH=/usr/bin:/bin", "HOME=/nonexistent"};

// Builds what a typed command line would give: shell_invocation turns the text into argv. Its argv
// and its flag have to travel together, because the flag says whether that argv holds the wrapper
// that reports the directory.
PtyOptions shell_options(std::string_view text, const std::string& directory = "/") {
    ShellInvocation invocation = shell_invocation("/bin/sh", text);
    PtyOptions options;
    options.argv = invocation.argv;
    options.reports_directory = invocation.reports_directory;
    options.directory = directory;
    options.environment = kBaseEnvironment;
    return options;
}

// Everything the child writes, until no process holds its terminal any more.
std::string read_to_end(PtyProcess& child) {
    std::string out;
    std::vector<char> buffer(4096);
    // idle counts the waits without output over the whole read and is not reset when output comes.
    // A child that stays silent but keeps its terminal open therefore ends the loop after 200
    // empty waits, and the text so far is returned.
    for (int idle = 0; idle < 200;) {
        PtyReadiness ready = child.wait(50, false, -1);
        if (!ready.output) {
            ++idle;
            continue;
        }
        std::ptrdiff_t got = child.read_output(buffer);
        // kClosed is a marker and no length, so it has to be tested before got is cast to an
        // unsigned count.
        if (got == PtyProcess::kClosed) break;
        out.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return out;
}

// When the child did not start, output stays empty, status stays -1 and directory stays nullopt,
// so the caller's own checks fail on plain values.
struct Finished {
    std::string output;
    int status = -1;
    std::optional<std::string> directory;
};

// The terminal is drained before the wait: a child that writes more than the terminal buffers
// would block and never exit. The directory is asked for last, once the shell has ended.
Finished run_in_pty(const PtyOptions& options) {
    PtyStart start = start_in_pty(options);
    EXPECT_TRUE(start.process) << start.error;
    Finished result;
    // EXPECT_TRUE records a failure and carries on, so this return keeps the lines below from
    // using an empty process. ASSERT_TRUE would not compile in a function that returns a value.
    if (!start.process) return result;
    result.output = read_to_end(*start.process);
    result.status = start.process->wait_exit();
    result.directory = start.process->final_directory();
    return result;
}

// Reads what the child writes until text has appeared; false after timeout.
bool read_until(PtyProcess& child, std::string_view text, std::chrono::milliseconds timeout) {
    // One deadline covers the whole call, however many waits it takes, and a steady clock does not
    // jump when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string out;
    std::vector<char> buffer(4096);
    // All the text so far is searched again after each read, since a read may end inside the word:
    // "rea" followed by "dy" still matches "ready". What is read here is lost to later readers of
    // the same child.
    while (out.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (!child.wait(50, false, -1).output) continue;
        std::ptrdiff_t got = child.read_output(buffer);
        if (got == PtyProcess::kClosed) return false;
        out.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

// The child's status as soon as it has ended; nullopt when it is still running
// after timeout (it is then killed).
std::optional<int> exit_within(PtyProcess& child, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<char> buffer(4096);
    while (!child.poll_exit()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // The killed child is also waited for, so that it does not outlive the test. The
            // nullopt then fails the caller's comparison with the expected status.
            child.kill(PtySignal::kill);
            child.wait_exit();
            return std::nullopt;
        }
        // The output is thrown away but must be read, or a child facing a full terminal would
        // never reach its end.
        if (child.wait(20, false, -1).output) (void)child.read_output(buffer);
    }
    // The loop has already seen the status, so this relies on poll_exit giving it again on a later
    // call.
    return child.poll_exit();
}

// COMSPEC wins even when SHELL stands before it in the list. An empty COMSPEC counts as unset, and
// SHELLX shows that a variable's whole name has to match, not its beginning.
TEST(Interpreter, ComspecThenShellThenBinSh) {
    EXPECT_EQ(choose_interpreter({"SHELL=/bin/bash", "COMSPEC=/usr/bin/zsh"}), "/usr/bin/zsh");
    EXPECT_EQ(choose_interpreter({"COMSPEC=", "SHELL=/bin/bash"}), "/bin/bash");
    EXPECT_EQ(choose_interpreter({"PATH=/bin", "SHELLX=/bin/false"}), "/bin/sh");
}

TEST(Interpreter, PosixShellsGetTheDirectoryWrapper) {
    struct Case {
        std::string interpreter;
        std::vector<std::string> head;  // arguments before the command text
        bool wrapped;
    };
    const std::vector<Case> cases = {
        {"/bin/sh", {"/bin/sh", "-c"}, true},
        {"/usr/bin/bash", {"/usr/bin/bash", "-c"}, true},
        {"dash", {"dash", "-c"}, true},
        {"/bin/busybox", {"/bin/busybox", "sh", "-c"}, true},
        {"/usr/bin/fish", {"/usr/bin/fish", "-c"}, false},
        {"/usr/bin/python3", {"/usr/bin/python3", "-c"}, false},
    };
    for (const Case& c : cases) {
        ShellInvocation invocation = shell_invocation(c.interpreter, "ls -l");
        // This has to stop the test on failure: std::equal below reads as many arguments as head
        // has, and one more is needed for the command text.
        ASSERT_GE(invocation.argv.size(), c.head.size() + 1) << c.interpreter;
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), invocation.argv.begin()))
            << c.interpreter;
        EXPECT_EQ(invocation.argv.back(), "ls -l") << c.interpreter;
        EXPECT_EQ(invocation.reports_directory, c.wrapped) << c.interpreter;
        // Without the wrapper only the text follows the head, so fish gets 2 + 1 = 3 arguments.
        // The wrapper adds two more ahead of the text: 2 + 3 = 5 for /bin/sh, 3 + 3 = 6 for
        // busybox.
        EXPECT_EQ(invocation.argv.size(), c.head.size() + (c.wrapped ? 3 : 1)) << c.interpreter;
    }
    // An empty text asks for an interactive shell: the interpreter alone, with no -c and no
    // wrapper.
    ShellInvocation interactive = shell_invocation("/bin/bash", "");
    EXPECT_EQ(interactive.argv, std::vector<std::string>{"/bin/bash"});
    EXPECT_FALSE(interactive.reports_directory);
}

TEST(Pty, ChildGetsTerminalOfTheGivenSizeTermAndDirectory) {
    test::TempDir dir;
    PtyOptions options = shell_options("echo \"$TERM\"; pwd; stty size", dir.path().string());
    // This entry must lose: the child is expected to see xterm, whatever TERM the given
    // environment holds.
    options.environment.push_back("TERM=dumb");
    options.rows = 43;
    Finished done = run_in_pty(options);
    // The terminal turns each newline of the child into \r\n. stty prints rows before columns; 80
    // is the default, as only rows was set.
    EXPECT_EQ(done.output, "xterm\r\n" + dir.path().string() + "\r\n43 80\r\n");
    EXPECT_EQ(done.status, 0);
}

TEST(Pty, WrapperRunsTextAsTypedAndReportsFinalDirectory) {
    // Each part would change if the text were quoted or expanded once too often: the two inner
    // blanks, the $HOME in single quotes and the backquotes.
    Finished done = run_in_pty(shell_options("echo \"a  b\" '$HOME' `echo c`; cd /tmp; false"));
    EXPECT_EQ(done.output, "a  b $HOME c\r\n");
    EXPECT_EQ(done.status, 1);  // the command's own status survives the wrapper
    EXPECT_EQ(done.directory, "/tmp");
}

TEST(Pty, CommandCannotWriteIntoTheDirectoryReport) {
    // Only the directory is checked, so it does not matter here whether the shell complains about
    // descriptor 3. No junk may stand in front of /usr.
    Finished done = run_in_pty(shell_options("echo junk >&3; cd /usr"));
    EXPECT_EQ(done.directory, "/usr");
}

TEST(Pty, CommandThatExitsReportsNoDirectory) {
    // exit ends the shell before the wrapper gets to its report, so the cd leaves no trace, while
    // status 7 still comes through.
    Finished done = run_in_pty(shell_options("cd /tmp; exit 7"));
    EXPECT_EQ(done.status, 7);
    EXPECT_EQ(done.directory, std::nullopt);
}

TEST(Pty, StartFailuresAreReported) {
    struct Case {
        std::vector<std::string> argv;
        std::string directory;
    };
    const std::vector<Case> cases = {
        {{"/nonexistent/command.com", "-c", "dir"}, "/"},
        {{"no-such-interpreter-anywhere", "-c", "dir"}, "/"},
        {{"/etc/passwd", "-c", "dir"}, "/"},              // not executable
        {{"/bin/sh", "-c", "true"}, "/nonexistent/dir"},  // working directory gone
    };
    for (const Case& c : cases) {
        PtyOptions options;
        options.argv = c.argv;
        options.directory = c.directory;
        options.environment = kBaseEnvironment;
        PtyStart start = start_in_pty(options);
        // A failed start has to show as a missing process with an error text, not as a child that
        // starts and then ends with some status.
        EXPECT_FALSE(start.process) << c.argv.front();
        EXPECT_FALSE(start.error.empty()) << c.argv.front();
    }
}

TEST(Pty, SignalCharactersFollowTheFlag) {
    for (bool on : {true, false}) {
        PtyOptions options = shell_options("stty -a");
        options.signals = on;
        Finished done = run_in_pty(options);
        std::istringstream words(done.output);
        // The flags are compared as whole words, because "-isig" contains "isig" and a substring
        // search would succeed in both rounds.
        std::vector<std::string> flags{std::istream_iterator<std::string>(words), {}};
        EXPECT_NE(std::find(flags.begin(), flags.end(), on ? "isig" : "-isig"), flags.end())
            << done.output;
    }

    // Ctrl+C once the shell waits in a builtin: a signal that came while it
    // was still starting a program would wait for that program to end.
    PtyStart start = start_in_pty(shell_options("echo ready; read line"));
    ASSERT_TRUE(start.process);
    // The next steps need this default: with signal characters off, the byte 3 would reach the
    // shell as ordinary input and interrupt nothing.
    EXPECT_EQ(start.process->signals(), true);
    ASSERT_TRUE(read_until(*start.process, "ready", std::chrono::seconds(10)));
    ASSERT_TRUE(start.process->write_input(std::string_view("\x03")) == 1);
    // A shell ended by a signal counts as 128 plus its number, here 128 + 2. The time limit makes
    // a lost signal fail the test instead of hanging it.
    EXPECT_EQ(exit_within(*start.process, std::chrono::seconds(10)), 130);  // SIGINT
}

TEST(Pty, ResizeReachesTheChildAndKillEndsIt) {
    PtyStart start = start_in_pty(shell_options("read x; stty size"));
    ASSERT_TRUE(start.process);
    // read x holds the child back until the \r below, so stty runs after the resize. Without it
    // stty could still print the old size.
    EXPECT_TRUE(start.process->resize(30, 100));
    start.process->write_input(std::string_view("\r"));
    EXPECT_NE(read_to_end(*start.process).find("30 100"), std::string::npos);

    PtyStart sleeper = start_in_pty(shell_options("sleep 30"));
    ASSERT_TRUE(sleeper.process);
    EXPECT_EQ(sleeper.process->poll_exit(), std::nullopt);
    sleeper.process->kill(PtySignal::kill);
    // 128 + 9, the number of SIGKILL.
    EXPECT_EQ(sleeper.process->wait_exit(), 137);
}

}  // namespace
}  // namespace tuvo::platform
