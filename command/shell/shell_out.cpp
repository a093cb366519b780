// The run of one shell command: one loop moves the child's output into its
// terminal, the user's keys (decoded and encoded again in the child's modes) and
// the script's eager keys to the child, and shows
// the screen at most once a frame, so that a child writing megabytes is read in
// big chunks and never waits for the display. Every descriptor is non-blocking
// and every buffer bounded; the run ends when the child has ended and its output
// is drained.
#include "command/shell/shell_out.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "command/shell/child_terminal.h"
#include "platform/pty.h"
#include "platform/resize_signal.h"
#include "platform/termination.h"

namespace tuvo {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kReadBudget = 4 * 1024 * 1024;  // per turn of the loop, then keys and display
constexpr milliseconds kFrame{17};                    // at most 60 screens a second
constexpr milliseconds kIdlePoll{50};
// A child that ended while something it started still holds the terminal: its
// output is read until it pauses, or for a limited time.
constexpr milliseconds kDrainPause{50};
constexpr milliseconds kDrainLimit{500};
constexpr char kEndOfInput = 0x04;
constexpr char kInterrupt = 0x03;
constexpr milliseconds kEscTimeout{KeyParser::kEscTimeoutMs};

int milliseconds_until(Clock::time_point when, Clock::time_point now) {
    if (when <= now) return 0;
    return static_cast<int>(std::chrono::duration_cast<milliseconds>(when - now).count()) + 1;
}

class ChildRun {
  public:
    ChildRun(platform::PtyProcess& child, ChildTerminal& terminal, Screen& screen,
             Keyboard& keyboard, Backend& backend)
        : child_(child),
          terminal_(terminal),
          screen_(screen),
          keyboard_(keyboard),
          backend_(backend),
          user_fd_(backend.input_fd()),
          buffer_(kReadChunk),
          last_show_(Clock::now()) {}

    void run() {
        for (;;) {
            // Ended from outside: the child loses its terminal as at a hang-up, and
            // goes with TUVO (the process's end kills what is left of it).
            if (platform::termination_signal() != 0) {
                child_.kill(platform::PtySignal::hang_up);
                return;
            }
            // Lines a headless run printed go to their reader while the child works.
            backend_.between_units();
            pass_script_keys();
            write_pending_input();
            Clock::time_point now = Clock::now();
            int timeout = static_cast<int>(kIdlePoll.count());
            if (terminal_.changed()) timeout = milliseconds_until(last_show_ + kFrame, now);
            if (exited_at_) timeout = std::min(timeout, static_cast<int>(kDrainPause.count()));
            if (terminal_.typing_pending())
                timeout = std::min(timeout, milliseconds_until(last_typed_ + kEscTimeout, now));
            bool want_room = output_open_ && !terminal_.pending_input().empty();
            platform::PtyReadiness ready =
                child_.wait(timeout, want_room, user_fd_, platform::resize_wakeup_fd());
            // Output first: a key typed after it is sent in the modes it set.
            if (ready.output) read_output();
            // A resize is shown before the keys are read: whether they reach the child
            // depends on whether the terminal can show its screen now.
            if (ready.wakeup && platform::take_resize()) show(Clock::now());
            if (ready.other) read_user_keys();
            now = Clock::now();
            if (terminal_.typing_pending() && now >= last_typed_ + kEscTimeout)
                terminal_.typing_timed_out();
            if (terminal_.changed() && now >= last_show_ + kFrame) show(now);
            if (!output_open_) break;
            if (!exited_at_ && child_.poll_exit()) exited_at_ = now;
            if (exited_at_ && drained(now)) break;
        }
        child_.wait_exit();
        show(Clock::now());
    }

  private:
    // The child has ended but the terminal is still held open: its output is over
    // once it has paused, and in any case after a limit.
    bool drained(Clock::time_point now) const {
        bool paused = now - *exited_at_ >= kDrainPause && now - last_output_ >= kDrainPause;
        return paused || now - *exited_at_ >= kDrainLimit;
    }

    // Script keys written {~Name} go to the child. Without a user at a keyboard no
    // other key can come, so the child then gets the end of its input rather than
    // waiting for ever.
    void pass_script_keys() {
        while (std::optional<Key> key = keyboard_.take_eager())
            terminal_.send_key(*key);
        if (user_fd_ < 0 && !end_of_input_sent_) {
            terminal_.send_bytes(std::span<const char>(&kEndOfInput, 1));
            end_of_input_sent_ = true;
        }
    }

    void write_pending_input() {
        const std::string& pending = terminal_.pending_input();
        if (pending.empty()) return;
        if (!output_open_) {
            terminal_.consume_input(pending.size());
            return;
        }
        std::ptrdiff_t put = child_.write_input(pending);
        if (put == platform::PtyProcess::kClosed) {
            terminal_.consume_input(pending.size());
        } else if (put > 0) {
            terminal_.consume_input(static_cast<std::size_t>(put));
        }
    }

    void read_user_keys() {
        std::ptrdiff_t got = platform::read_available(user_fd_, buffer_);
        if (got == platform::PtyProcess::kClosed) {
            user_fd_ = -1;
        } else if (got > 0) {
            std::span<const char> typed(buffer_.data(), static_cast<std::size_t>(got));
            if (!backend_.screen_visible()) {
                // Unseen, only the interrupt goes to the program.
                for (char byte : typed) {
                    if (byte == kInterrupt) terminal_.send_bytes(std::span<const char>(&byte, 1));
                }
                return;
            }
            terminal_.type(typed);
            last_typed_ = Clock::now();
        }
    }

    void read_output() {
        std::size_t total = 0;
        while (total < kReadBudget) {
            std::ptrdiff_t got = child_.read_output(buffer_);
            if (got == platform::PtyProcess::kClosed) {
                output_open_ = false;
                return;
            }
            if (got == 0) return;
            auto length = static_cast<std::size_t>(got);
            terminal_.feed(std::span<const char>(buffer_.data(), length));
            total += length;
            last_output_ = Clock::now();
            if (last_output_ >= last_show_ + kFrame) return;
        }
    }

    void show(Clock::time_point now) {
        terminal_.update_screen();
        backend_.flush(screen_);
        last_show_ = now;
    }

    platform::PtyProcess& child_;
    ChildTerminal& terminal_;
    Screen& screen_;
    Keyboard& keyboard_;
    Backend& backend_;
    int user_fd_;
    std::vector<char> buffer_;
    Clock::time_point last_show_;
    Clock::time_point last_output_{};
    Clock::time_point last_typed_{};
    std::optional<Clock::time_point> exited_at_;
    bool output_open_ = true;
    bool end_of_input_sent_ = false;
};

}  // namespace

ShellOutcome run_shell_out(Screen& screen, Keyboard& keyboard, Backend& backend,
                           const ShellRequest& request) {
    ShellOutcome outcome;
    platform::ShellInvocation invocation = platform::shell_invocation(
        platform::choose_interpreter(request.environment), request.command);
    platform::PtyOptions options;
    options.argv = std::move(invocation.argv);
    options.directory = request.host_directory;
    options.environment = request.environment;
    options.rows = screen.rows();
    options.columns = Screen::kColumns;
    options.signals = request.break_checking;
    options.erase_character = request.erase_character;
    options.reports_directory = invocation.reports_directory;

    platform::PtyStart start = platform::start_in_pty(options);
    if (!start.process) {
        outcome.error = std::move(start.error);
        return outcome;
    }
    outcome.started = true;
    platform::PtyProcess& child = *start.process;
    ChildTerminal terminal(screen, request.erase_character);
    backend.suspend();
    ChildRun(child, terminal, screen, keyboard, backend).run();
    backend.resume(screen);

    outcome.exit_status = child.wait_exit();
    outcome.final_directory = child.final_directory();
    outcome.break_checking = child.signals();
    return outcome;
}

}  // namespace tuvo
