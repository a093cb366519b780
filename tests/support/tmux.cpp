// The tmux test helper: runs the tmux client with fork and exec, on a socket
// inside the session's temporary directory, so that it goes with the directory.
#include "tests/support/tmux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tuvo::test {
namespace {

// Runs argv[0] from PATH; its standard output in out, its exit status returned (-1: not run).
int run_program(const std::vector<std::string>& args, std::string* out) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) return -1;
    // The child sends its standard output into the pipe and turns standard input and error to
    // /dev/null, so tmux's error messages reach neither the test log nor the captured text.
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        unsetenv("TMUX");  // tests may themselves run inside tmux
        // The pointers refer to the strings of args, which stay alive in the child's copy of
        // memory until execvp replaces it; execvp needs the null pointer at the end.
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached when execvp fails. _exit leaves out the exit handlers and buffered output that
        // fork copied from the test program; 127 is the shell's status for a command not found.
        _exit(127);
    }
    // The parent has to drop its own write end, or read would never report the end of the output.
    close(pipe_fds[1]);
    std::string text;
    char buffer[4096];
    // The output is read to its end before waitpid: a child that filled the pipe would otherwise
    // block in its write while the parent waited for it to exit.
    for (;;) {
        ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (out != nullptr) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes text one word for a POSIX shell. A quote inside closes the string, adds an escaped quote
// and opens it again: it's becomes 'it'\''s', and empty text becomes ''.
std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

constexpr const char* kTarget = "probe";

}  // namespace

bool tmux_installed() {
    return run_program({"tmux", "-V"}, nullptr) == 0;
}

// The condition is tried before the clock is looked at, so it runs at least once even with a zero
// timeout. A slow condition can carry the wait past the deadline.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TmuxSession::TmuxSession(const std::string& command, const TmuxOptions& options) {
    expect_test_kind({"tmux"});
    socket_ = (dir_.path() / "tmux.socket").string();
    // No status line (the pane is the whole window); the pane stays to be read
    // after its command ends.
    std::string settings =
        "set -g status off\n"
        "set -g remain-on-exit on\n"
        "set -g history-limit 0\n";
    // The caller's lines follow the fixed ones, so a later "set -g" of the same option wins.
    for (const std::string& line : options.settings)
        settings += line + "\n";
    std::string config = dir_.write("tmux.conf", settings).string();
    // The pane's colours are those of its TERM alone, whatever terminal runs the tests.
    std::string line = "exec env -u COLORTERM";
    for (const std::string& e : options.env)
        line += " " + shell_quote(e);
    // The command is quoted as a single argument of the inner sh. Since exec and env replace the
    // process without forking, the pane's process is that sh, which pane_child() relies on.
    line += " sh -c " + shell_quote(command);
    // The session is detached and has no terminal to take a size from, hence -x and -y. A failure
    // is kept in started_, not thrown.
    started_ = run_program({"tmux", "-u", "-S", socket_, "-f", config, "new-session", "-d", "-s",
                            kTarget, "-x", std::to_string(options.columns), "-y",
                            std::to_string(options.rows), line},
                           nullptr) == 0;
}

// This body runs before dir_ is destroyed, so the socket is still there for kill-server.
TmuxSession::~TmuxSession() {
    if (started_) tmux({"kill-server"});
}

bool TmuxSession::tmux(const std::vector<std::string>& args, std::string* out) const {
    std::vector<std::string> full = {"tmux", "-u", "-S", socket_};
    full.insert(full.end(), args.begin(), args.end());
    return run_program(full, out) == 0;
}

bool TmuxSession::send_keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args = {"send-keys", "-t", kTarget};
    args.insert(args.end(), keys.begin(), keys.end());
    return tmux(args);
}

// With -l tmux looks up no key names: "Enter" is typed as five letters, where send_keys() would
// press the key.
bool TmuxSession::send_text(const std::string& text) const {
    return tmux({"send-keys", "-t", kTarget, "-l", text});
}

std::string TmuxSession::capture(bool with_attributes) const {
    std::string out;
    std::vector<std::string> args = {"capture-pane", "-p", "-t", kTarget};
    if (with_attributes) args.push_back("-e");
    tmux(args, &out);
    return out;
}

std::vector<std::string> TmuxSession::capture_rows() const {
    std::vector<std::string> rows;
    std::istringstream in(capture());
    std::string line;
    while (std::getline(in, line))
        rows.push_back(line);
    return rows;
}

// The search goes over the whole capture with its line ends, so text that wraps onto a second row
// is not found.
bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) const {
    return wait_until([&] { return capture().find(text) != std::string::npos; }, timeout);
}

bool TmuxSession::wait_for_exit(std::chrono::milliseconds timeout) const {
    // The answer begins with 1 once the command has ended; remain-on-exit keeps the pane there to
    // be asked.
    return wait_until(
        [&] {
            std::string out;
            tmux({"display-message", "-p", "-t", kTarget, "#{pane_dead}"}, &out);
            return out.rfind("1", 0) == 0;
        },
        timeout);
}

std::string TmuxSession::pane_tty() const {
    std::string out;
    tmux({"display-message", "-p", "-t", kTarget, "#{pane_tty}"}, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

bool TmuxSession::resize(int columns, int rows) const {
    return tmux({"resize-window", "-t", kTarget, "-x", std::to_string(columns), "-y",
                 std::to_string(rows)});
}

std::string TmuxSession::format(const std::string& text) const {
    std::string out;
    tmux({"display-message", "-p", "-t", kTarget, text}, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

int TmuxSession::pane_child() const {
    const std::string shell = format("#{pane_pid}");
    if (shell.empty()) return 0;
    // Linux lists a thread's child processes here, separated by blanks. If the file can't be
    // opened or is empty, the extraction leaves child at 0.
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int child = 0;
    children >> child;
    return child;
}

}  // namespace tuvo::test
