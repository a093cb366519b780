// Pseudo-terminal children on Linux: posix_openpt, fork, a new session with the
// terminal as controlling terminal, execve. A close-on-exec pipe carries an exec
// failure back to the parent, so that a missing interpreter is a status and not
// a child that prints an error and exits.
#include "platform/pty.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tuvo::platform {
namespace {

// Shells that understand the wrapper which reports the final directory; busybox
// needs its sh applet named first.
struct PosixShell {
    std::string_view name;
    // An extra first argument for the program; empty when the shell needs none.
    std::string_view applet;
};
constexpr std::array<PosixShell, 12> kPosixShells = {{
    {"sh", ""},
    {"bash", ""},
    {"dash", ""},
    {"zsh", ""},
    {"ksh", ""},
    {"ksh93", ""},
    {"mksh", ""},
    {"lksh", ""},
    {"oksh", ""},
    {"ash", ""},
    {"yash", ""},
    {"busybox", "sh"},
}};

// Runs the command text ($1) exactly as typed, with descriptor 3 closed for it, and
// reports the directory the shell ends in; the command's status is kept.
constexpr std::string_view kDirectoryWrapper =
    "eval \"$1\" 3>&-; tuvo_status=$?; pwd -P >&3; exit $tuvo_status";
// Becomes $0 of the wrapper, so that the command text after it lands in $1.
constexpr std::string_view kWrapperName = "tuvo-shell";
// Tested before each append, so the kept text can pass this limit by part of one chunk.
constexpr std::size_t kDirectoryTextLimit = 65536;

// The first matching entry wins. The size test keeps the index of the '=' in range, and the '='
// test stops PATH from matching PATHS=x. An entry such as "PATH=" gives an empty string, which is
// different from nothing.
std::optional<std::string> lookup(const std::vector<std::string>& environment,
                                  std::string_view name) {
    for (const std::string& entry : environment) {
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
            entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

std::string_view base_name(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Only filters the PATH search; execve has the last word, and its error travels back through the
// error pipe.
bool is_executable_file(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

// The file execve is given: a name with a slash as it is, else the first match on PATH.
std::optional<std::string> resolve_program(const std::string& program,
                                           const std::vector<std::string>& environment) {
    if (program.empty()) return std::nullopt;
    // Not checked here: a missing file shows up later as the child's execve failure.
    if (program.find('/') != std::string::npos) return program;
    // The default serves only when PATH is absent; a PATH that is set but empty is searched as one
    // empty element.
    std::string path = lookup(environment, "PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t start = 0;
    // The bound includes path.size() so that an empty last element counts: for "/bin:" the second
    // round starts at 5, finds an empty directory and tries ".".
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (is_executable_file(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Drops every inherited TERM before adding one, since a duplicate would leave it to the reader of
// the environment which value counts.
std::vector<std::string> child_environment(const std::vector<std::string>& environment) {
    std::vector<std::string> result;
    result.reserve(environment.size() + 1);
    for (const std::string& entry : environment) {
        if (entry.rfind("TERM=", 0) != 0) result.push_back(entry);
    }
    result.emplace_back("TERM=xterm");
    return result;
}

// The result points into the strings themselves, so the vector passed in must stay alive and
// unchanged until execve has used it. The closing null is the end mark execve requires.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// A negative number means "not open" throughout, so callers need no test of their own.
void close_quietly(int fd) {
    if (fd >= 0) close(fd);
}

void set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Every descriptor from first up is closed when the child execs.
void mark_close_on_exec_from(int first) {
#ifdef SYS_close_range
    // Marking instead of closing keeps the error pipe usable until execve succeeds. A kernel
    // without this call or flag returns an error, and the loop below does the work.
    if (syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return;
    }
#endif
    // The limit may be unknown (-1) or huge; the cap keeps the number of fcntl calls bounded.
    long limit = sysconf(_SC_OPEN_MAX);
    if (limit < 0 || limit > 65536) limit = 65536;
    for (int fd = first; fd < limit; ++fd)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// The child side of the fork: only async-signal-safe calls from here on.
[[noreturn]] void become_child(int slave_fd, int directory_fd, int error_fd, const char* program,
                               char* const* argv, char* const* envp, const char* directory) {
    int error = 0;
    struct sigaction default_action {};
    // Ignored signals stay ignored across execve, so without this reset the program would inherit
    // whatever TUVO ignores. The calls for SIGKILL and SIGSTOP fail, which does no harm.
    default_action.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        sigaction(sig, &default_action, nullptr);
    // The signal mask also survives execve; a signal blocked in TUVO would stay blocked in the
    // program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    // Keep the descriptors out of the way of 0 to 3 before they are put there.
    slave_fd = fcntl(slave_fd, F_DUPFD_CLOEXEC, 10);
    error_fd = fcntl(error_fd, F_DUPFD_CLOEXEC, 10);
    if (directory_fd >= 0) directory_fd = fcntl(directory_fd, F_DUPFD_CLOEXEC, 10);

    // setsid has to come first: only a session leader without a controlling terminal can take one
    // with TIOCSCTTY. It also makes the child the leader of a new process group, which
    // PtyProcess::kill relies on.
    if (setsid() < 0 || ioctl(slave_fd, TIOCSCTTY, 0) < 0) {
        error = errno;
    } else if (dup2(slave_fd, 0) < 0 || dup2(slave_fd, 1) < 0 || dup2(slave_fd, 2) < 0 ||
               (directory_fd >= 0 && dup2(directory_fd, 3) < 0)) {
        error = errno;
    } else if (chdir(directory) < 0) {
        error = errno;
    } else {
        // dup2 leaves close-on-exec off on its copies, so 0 to 2 survive execve, and so does 3
        // when it carries the directory. Everything higher goes, including the error pipe, whose
        // closing tells the parent that execve worked.
        mark_close_on_exec_from(directory_fd >= 0 ? 4 : 3);
        execve(program, argv, envp);
        error = errno;
    }
    // Reached only on failure. The parent reads the same int from the other end; if this write
    // fails, there is no other way to report it.
    ssize_t ignored = write(error_fd, &error, sizeof error);
    static_cast<void>(ignored);
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(127);
}

// An exit code of 3 stays 3, while death by SIGKILL (9) gives 137. The last return covers a status
// that is neither.
int shell_status(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return 255;
}

std::string error_text(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// Owns the descriptors while a start is under way, so each early return closes what was opened so
// far. A member set to -1 has been closed or handed on. In the child the destructor does not run,
// because become_child never returns.
struct Descriptors {
    int master = -1;
    int slave = -1;
    int directory_read = -1;
    int directory_write = -1;
    int error_read = -1;
    int error_write = -1;

    ~Descriptors() {
        for (int fd : {master, slave, directory_read, directory_write, error_read, error_write}) {
            close_quietly(fd);
        }
    }
};

// Opens the terminal pair with the size and modes the child starts with.
std::string open_terminal(const PtyOptions& options, Descriptors& fds) {
    // O_NOCTTY keeps the new terminal from becoming TUVO's own controlling terminal; the child
    // claims it after its setsid.
    fds.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fds.master < 0) return error_text("posix_openpt", errno);
    // The slave side stays locked until unlockpt, so both calls must precede opening it.
    if (grantpt(fds.master) < 0 || unlockpt(fds.master) < 0) return error_text("grantpt", errno);
    std::array<char, 128> name{};
    if (ptsname_r(fds.master, name.data(), name.size()) != 0) return error_text("ptsname", errno);
    fds.slave = open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fds.slave < 0) return error_text(name.data(), errno);

    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    // Set before the fork, so the program finds the right size from its first query. A failure is
    // not treated as an error.
    ioctl(fds.slave, TIOCSWINSZ, &size);

    struct termios modes {};
    if (tcgetattr(fds.slave, &modes) == 0) {
        // Flags are added to the existing ones, leaving the rest as the system set them. Return
        // arrives as a newline, a newline goes out as CR LF, and IUTF8 lets line editing erase a
        // whole UTF-8 character instead of one byte.
        modes.c_iflag |= ICRNL | IUTF8;
        modes.c_oflag |= OPOST | ONLCR;
        modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
        if (options.signals) {
            modes.c_lflag |= ISIG;
        } else {
            modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        }
        modes.c_cc[VERASE] = options.erase_character;
        tcsetattr(fds.slave, TCSANOW, &modes);
    }
    return {};
}

}  // namespace

std::string choose_interpreter(const std::vector<std::string>& environment) {
    for (std::string_view name : {"COMSPEC", "SHELL"}) {
        std::optional<std::string> value = lookup(environment, name);
        // A variable that is set but empty counts as unset, and the search goes on.
        if (value && !value->empty()) return *value;
    }
    return "/bin/sh";
}

ShellInvocation shell_invocation(const std::string& interpreter, std::string_view text) {
    ShellInvocation invocation;
    invocation.argv.push_back(interpreter);
    if (text.empty()) return invocation;
    std::string_view name = base_name(interpreter);
    // Compares the last path component exactly: /usr/bin/bash matches "bash", but a name with a
    // version suffix such as bash-5 does not.
    auto shell = std::find_if(kPosixShells.begin(), kPosixShells.end(),
                              [name](const PosixShell& s) { return s.name == name; });
    // An unknown interpreter may not understand the wrapper's syntax, so it gets the bare text and
    // reports_directory stays false.
    if (shell == kPosixShells.end()) {
        invocation.argv.emplace_back("-c");
        invocation.argv.emplace_back(text);
        return invocation;
    }
    // For busybox the arguments become: busybox, sh, -c, the wrapper, tuvo-shell, the text.
    if (!shell->applet.empty()) invocation.argv.emplace_back(shell->applet);
    invocation.argv.emplace_back("-c");
    invocation.argv.emplace_back(kDirectoryWrapper);
    invocation.argv.emplace_back(kWrapperName);
    invocation.argv.emplace_back(text);
    // The wrapper writes to descriptor 3, so the PtyOptions for this command must have
    // reports_directory set too; start_in_pty makes the pipe only then.
    invocation.reports_directory = true;
    return invocation;
}

// Opens the terminal and pipes, forks, then waits on the error pipe until the child has either
// executed the program or failed. On success the master and the directory pipe pass to the
// PtyProcess; on failure process stays null and error is filled in.
PtyStart start_in_pty(const PtyOptions& options) {
    PtyStart result;
    if (options.argv.empty()) {
        result.error = "no program to run";
        return result;
    }
    // Searches the PATH of the child's environment, not TUVO's own. The program still sees argv[0]
    // as the caller gave it.
    std::optional<std::string> program = resolve_program(options.argv.front(), options.environment);
    if (!program) {
        result.error = error_text(options.argv.front(), ENOENT);
        return result;
    }

    Descriptors fds;
    result.error = open_terminal(options, fds);
    if (!result.error.empty()) return result;
    std::array<int, 2> pipe_fds{};
    // Close-on-exec is what makes this pipe work: a successful execve closes the child's end, and
    // the parent's read returns 0.
    if (pipe2(pipe_fds.data(), O_CLOEXEC) < 0) {
        result.error = error_text("pipe", errno);
        return result;
    }
    fds.error_read = pipe_fds[0];
    fds.error_write = pipe_fds[1];
    if (options.reports_directory) {
        if (pipe2(pipe_fds.data(), O_CLOEXEC) < 0) {
            result.error = error_text("pipe", errno);
            return result;
        }
        fds.directory_read = pipe_fds[0];
        fds.directory_write = pipe_fds[1];
    }

    // Everything the child needs is built before the fork.
    std::vector<std::string> argv = options.argv;
    std::vector<std::string> envp = child_environment(options.environment);
    // argv and envp must not change from here on, since these arrays point into their strings.
    std::vector<char*> argv_pointers = pointers_to(argv);
    std::vector<char*> envp_pointers = pointers_to(envp);
    std::string directory = options.directory.empty() ? std::string(".") : options.directory;

    pid_t pid = fork();
    if (pid < 0) {
        result.error = error_text("fork", errno);
        return result;
    }
    if (pid == 0) {
        become_child(fds.slave, fds.directory_write, fds.error_write, program->c_str(),
                     argv_pointers.data(), envp_pointers.data(), directory.c_str());
    }

    // The parent has to drop its copies of the child's ends. With error_write open the read below
    // would never see the end of the pipe, and with the slave open read_output would never report
    // that the terminal is closed.
    close_quietly(fds.slave);
    fds.slave = -1;
    close_quietly(fds.error_write);
    fds.error_write = -1;
    close_quietly(fds.directory_write);
    fds.directory_write = -1;

    int child_error = 0;
    ssize_t got;
    do {
        // Blocks until the child reaches execve or reports an error; 0 bytes mean the program is
        // running.
        got = read(fds.error_read, &child_error, sizeof child_error);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        int ignored_status;
        // The failed child has exited or is about to; waiting for it here keeps it from remaining
        // as a zombie.
        while (waitpid(pid, &ignored_status, 0) < 0 && errno == EINTR) {
        }
        result.error = error_text(options.argv.front(), child_error);
        return result;
    }

    // Done only now, so that PtyProcess can read and write without waiting; the error pipe above
    // had to block.
    set_nonblocking(fds.master);
    if (fds.directory_read >= 0) set_nonblocking(fds.directory_read);
    // The constructor is private and std::make_unique could not reach it. Setting the members to
    // -1 afterwards hands over ownership; otherwise Descriptors would close what the process now
    // uses.
    result.process.reset(new PtyProcess(pid, fds.master, fds.directory_read));
    fds.master = -1;
    fds.directory_read = -1;
    return result;
}

PtyProcess::PtyProcess(int pid, int master_fd, int directory_fd)
    : pid_(pid), master_fd_(master_fd), directory_fd_(directory_fd) {}

PtyProcess::~PtyProcess() {
    // Without a known status the child may still run. It is killed first, since wait_exit blocks
    // until it ends.
    if (!status_) {
        kill(PtySignal::kill);
        wait_exit();
    }
    close_quietly(master_fd_);
    close_quietly(directory_fd_);
}

std::ptrdiff_t PtyProcess::read_output(std::span<char> buffer) {
    for (;;) {
        ssize_t got = read(master_fd_, buffer.data(), buffer.size());
        if (got > 0) return got;
        if (got == 0) return kClosed;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return kClosed;  // EIO: no process holds the terminal any more
    }
}

// May take only part of the bytes; the caller has to offer the rest again. An empty span returns
// before the system call.
std::ptrdiff_t PtyProcess::write_input(std::span<const char> bytes) {
    if (bytes.empty()) return 0;
    for (;;) {
        ssize_t put = write(master_fd_, bytes.data(), bytes.size());
        if (put >= 0) return put;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return kClosed;
    }
}

PtyReadiness PtyProcess::wait(int timeout_ms, bool want_input_room, int other_fd, int wakeup_fd) {
    std::array<pollfd, 3> fds{};
    fds[0].fd = master_fd_;
    // Room for input is asked for only on request: a terminal that can take input would otherwise
    // end each wait at once.
    fds[0].events = static_cast<short>(POLLIN | (want_input_room ? POLLOUT : 0));
    fds[1].fd = other_fd;  // poll passes over a negative descriptor
    fds[1].events = POLLIN;
    fds[2].fd = wakeup_fd;
    fds[2].events = POLLIN;
    PtyReadiness ready;
    if (poll(fds.data(), fds.size(), timeout_ms) <= 0) return ready;  // a timeout or EINTR
    // poll reports a hang-up or an error unasked. Both count as readable, so that the caller goes
    // on to read and learns of the end there.
    constexpr short kReadable = POLLIN | POLLHUP | POLLERR;
    ready.output = (fds[0].revents & kReadable) != 0;
    ready.input = (fds[0].revents & POLLOUT) != 0;
    ready.other = (fds[1].revents & kReadable) != 0;
    ready.wakeup = (fds[2].revents & kReadable) != 0;
    return ready;
}

bool PtyProcess::resize(int rows, int columns) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // Set through the master, the size applies to the terminal the child sees.
    return ioctl(master_fd_, TIOCSWINSZ, &size) == 0;
}

bool PtyProcess::set_signals(bool on) {
    struct termios modes {};
    // Reads the current modes first, so that changes the child made to other flags are kept. On
    // Linux the master gives access to the modes of the child's side.
    if (tcgetattr(master_fd_, &modes) != 0) return false;
    if (on) {
        modes.c_lflag |= ISIG;
    } else {
        modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    }
    return tcsetattr(master_fd_, TCSANOW, &modes) == 0;
}

std::optional<bool> PtyProcess::signals() const {
    struct termios modes {};
    if (tcgetattr(master_fd_, &modes) != 0) return std::nullopt;
    return (modes.c_lflag & ISIG) != 0;
}

// The first status found is stored and returned from then on, because a reaped child cannot be
// waited for again. While the child runs, waitpid gives 0 and the result stays empty.
std::optional<int> PtyProcess::poll_exit() {
    if (status_) return status_;
    int wait_status = 0;
    pid_t done;
    do {
        done = waitpid(pid_, &wait_status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == pid_) status_ = shell_status(wait_status);
    if (done < 0) status_ = 255;  // not our child any more: nothing left to wait for
    return status_;
}

int PtyProcess::wait_exit() {
    if (status_) return *status_;
    int wait_status = 0;
    pid_t done;
    do {
        done = waitpid(pid_, &wait_status, 0);
    } while (done < 0 && errno == EINTR);
    // If waitpid fails for good, 255 is stored, as in poll_exit, so that exited() turns true and
    // no later call waits again.
    status_ = done == pid_ ? shell_status(wait_status) : 255;
    return *status_;
}

void PtyProcess::kill(PtySignal signal) {
    // Once the child is reaped, its process id may be given to an unrelated process, which must
    // not get the signal.
    if (status_) return;
    int number = signal == PtySignal::hang_up     ? SIGHUP
                 : signal == PtySignal::interrupt ? SIGINT
                                                  : SIGKILL;
    // The child leads its own process group; before its setsid it is only itself.
    if (::kill(-pid_, number) < 0) ::kill(pid_, number);
}

// Collects the pipe's text in directory_text_ across calls, so asking again after the pipe has
// ended gives the same answer.
std::optional<std::string> PtyProcess::final_directory() {
    if (directory_fd_ < 0) return std::nullopt;
    std::array<char, 4096> chunk{};
    for (;;) {
        ssize_t got = read(directory_fd_, chunk.data(), chunk.size());
        if (got > 0) {
            // Past the limit the bytes are still read but dropped, so the pipe is emptied either
            // way.
            if (directory_text_.size() < kDirectoryTextLimit) {
                directory_text_.append(chunk.data(), static_cast<std::size_t>(got));
            }
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // Reached at the end of the pipe, when nothing is waiting, or on an error; the text so far
        // is then judged by its form.
        break;
    }
    // pwd ends its line; a directory name itself may hold newlines.
    if (directory_text_.size() < 2 || directory_text_.back() != '\n' ||
        directory_text_.front() != '/') {
        return std::nullopt;
    }
    // Only the final newline goes: "/tmp\n" gives /tmp, and the shortest accepted text, "/\n",
    // gives the root directory.
    return directory_text_.substr(0, directory_text_.size() - 1);
}

std::ptrdiff_t read_available(int fd, std::span<char> buffer) {
    if (fd < 0) return PtyProcess::kClosed;
    // The descriptor may be a blocking one, so poll with a zero timeout asks first. Its flags stay
    // untouched, as they would change for everyone sharing the open file.
    pollfd ready{fd, POLLIN, 0};
    for (;;) {
        int n = poll(&ready, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        break;
    }
    for (;;) {
        ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got > 0) return got;
        if (got == 0) return PtyProcess::kClosed;
        if (errno == EINTR) continue;
        // The bytes poll saw may have been taken by another reader in the meantime; that counts as
        // nothing waiting.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return PtyProcess::kClosed;
    }
}

}  // namespace tuvo::platform
