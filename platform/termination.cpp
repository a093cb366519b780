// Termination signals through an atomic flag and a self-pipe. The flag and
// the pipe are the one place of process-wide state: a signal handler can reach
// nothing else, and the handler does no more than two async-signal-safe stores
// and one write.
#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tuvo::platform {
namespace {

volatile sig_atomic_t caught_signal = 0;
int wakeup_pipe[2] = {-1, -1};

constexpr std::array<int, 4> kTerminationSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void on_termination_signal(int number) {
    const int saved_errno = errno;
    if (caught_signal == 0) caught_signal = number;
    if (wakeup_pipe[1] >= 0) {
        const char byte = 1;
        (void)!write(wakeup_pipe[1], &byte, 1);
    }
    errno = saved_errno;
}

}  // namespace

void catch_termination_signals() {
    if (wakeup_pipe[0] < 0 && pipe2(wakeup_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakeup_pipe[0] = wakeup_pipe[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for keys or for a child returns at once to look at the flag.
    // SA_RESETHAND: the same signal once more ends the program at once, should it not.
    action.sa_flags = SA_RESETHAND;
    for (const int number : kTerminationSignals) {
        struct sigaction previous {};
        // A signal the user's shell ignores (nohup, a background job) stays ignored.
        if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        (void)sigaction(number, &action, nullptr);
    }
    (void)signal(SIGXFSZ, SIG_IGN);
}

int termination_signal() {
    return caught_signal;
}

int termination_wakeup_fd() {
    return wakeup_pipe[0];
}

}  // namespace tuvo::platform
