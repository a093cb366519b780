// SIGWINCH through a self-pipe. A signal handler can reach nothing but
// process-wide state, so the pipe is kept here, as the termination signals keep
// theirs; the handler does one async-signal-safe write.
#include "platform/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tuvo::platform {
namespace {

int resize_pipe[2] = {-1, -1};

void on_resize_signal(int) {
    const int saved_errno = errno;
    const char byte = 1;
    (void)!write(resize_pipe[1], &byte, 1);  // a full pipe already tells of a resize
    errno = saved_errno;
}

}  // namespace

void catch_resize_signal() {
    if (resize_pipe[0] >= 0) return;
    if (pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        resize_pipe[0] = resize_pipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = on_resize_signal;
    sigemptyset(&action.sa_mask);
    // Restarted: only the waits, which poll the pipe, need to notice the signal.
    action.sa_flags = SA_RESTART;
    (void)sigaction(SIGWINCH, &action, nullptr);
}

int resize_wakeup_fd() {
    return resize_pipe[0];
}

bool take_resize() {
    if (resize_pipe[0] < 0) return false;
    bool resized = false;
    std::array<char, 64> drained{};
    while (read(resize_pipe[0], drained.data(), drained.size()) > 0)
        resized = true;
    return resized;
}

}  // namespace tuvo::platform
