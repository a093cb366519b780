// Child programs in pseudo-terminals: the platform side of running a shell
// command inside TUVO's screen. It picks the command interpreter, starts it in a
// new session with a pseudo-terminal of a given size as its controlling
// terminal, moves bytes to and from the terminal without ever blocking, and
// reports how the child ended and, for POSIX shells, the directory it ended in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::platform {

// The program that runs shell commands: COMSPEC when set, else SHELL, else /bin/sh.
std::string choose_interpreter(const std::vector<std::string>& environment);

// How a command text is handed to an interpreter.
struct ShellInvocation {
    std::vector<std::string> argv;   // argv[0] is the interpreter as named
    bool reports_directory = false;  // the child writes its final directory to descriptor 3
};

// The arguments that run text with interpreter: "-c" and the text, or no arguments
// for an empty text (an interactive shell). A POSIX shell runs the text through a
// wrapper that reports the shell's final working directory.
ShellInvocation shell_invocation(const std::string& interpreter, std::string_view text);

struct PtyOptions {
    std::vector<std::string> argv;  // argv[0]: a path, or a name looked up on the child's PATH
    std::string directory;          // the child's working directory
    std::vector<std::string> environment;  // NAME=VALUE; TERM is set to xterm
    int rows = 25;
    int columns = 80;
    bool signals = true;                  // the terminal turns Ctrl+C into SIGINT (ISIG)
    std::uint8_t erase_character = 0x7F;  // VERASE: what the user's Backspace key sends
    bool reports_directory = false;       // descriptor 3 of the child is a pipe to TUVO
};

enum class PtySignal { hang_up, interrupt, kill };

// What one wait for the child's terminal found.
struct PtyReadiness {
    bool output = false;  // output (or the terminal's end) can be read
    bool input = false;   // the terminal takes more input
    bool other = false;   // the other descriptor has bytes
    bool wakeup = false;  // the wakeup descriptor has bytes
};

class PtyProcess {
  public:
    // Outcome of read_output and write_input when the terminal is gone for good.
    static constexpr std::ptrdiff_t kClosed = -1;

    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;
    // Kills a child still running and reaps it.
    ~PtyProcess();

    // Reads what the child wrote, without waiting: the bytes read, 0 when none are
    // there now, kClosed once every holder of the terminal has closed it and all is read.
    std::ptrdiff_t read_output(std::span<char> buffer);
    // Writes to the child's input without waiting: the bytes taken (0 when the
    // terminal is full), kClosed when the terminal is gone.
    std::ptrdiff_t write_input(std::span<const char> bytes);
    // Waits up to timeout_ms for output, for room for input (when want_input_room)
    // or for bytes on other_fd or wakeup_fd (each when >= 0).
    PtyReadiness wait(int timeout_ms, bool want_input_room, int other_fd, int wakeup_fd = -1);

    // Changes the terminal's size; the child gets SIGWINCH.
    bool resize(int rows, int columns);
    // Turns the terminal's signal characters on or off.
    bool set_signals(bool on);
    // Whether the terminal's signal characters are on now (the child may have changed it).
    std::optional<bool> signals() const;

    // The child's status as the shell reports it ($?: the exit code, or 128 + the
    // signal), once it has ended; never waits.
    std::optional<int> poll_exit();
    // Waits for the child to end and returns its status.
    int wait_exit();
    bool exited() const { return status_.has_value(); }
    // Sends a signal to the child's process group.
    void kill(PtySignal signal);

    // After the child ended: the directory it reported on descriptor 3, if any.
    std::optional<std::string> final_directory();

    friend struct PtyStart start_in_pty(const PtyOptions& options);

  private:
    PtyProcess(int pid, int master_fd, int directory_fd);

    int pid_;
    int master_fd_;
    int directory_fd_;  // -1 when the child does not report its directory
    std::optional<int> status_;
    std::string directory_text_;
};

struct PtyStart {
    std::unique_ptr<PtyProcess> process;  // null when the child could not be started
    std::string error;                    // why, when it could not
};

// Starts a program in a new pseudo-terminal.
PtyStart start_in_pty(const PtyOptions& options);

// Reads the bytes already waiting on a descriptor (the user's keyboard), without
// waiting: the bytes read, 0 when none, PtyProcess::kClosed at its end or on error.
std::ptrdiff_t read_available(int fd, std::span<char> buffer);

}  // namespace tuvo::platform
