// Standard output for headless runs (see standard_output.h).
#include "platform/standard_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace tuvo::platform {
namespace {

constexpr std::size_t kGatherLimit = 64 * 1024;
// How long a line may wait for others before it goes to a reader.
constexpr std::chrono::milliseconds kLineLatency{5};

// The reader of the pipe is gone: the program ends as the default action of
// SIGPIPE ends it, also when the signal was ignored or blocked by whoever started it.
[[noreturn]] void end_at_closed_pipe() {
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);
}

}  // namespace

StandardOutput::StandardOutput() {
    struct stat info {};
    line_by_line_ = ::fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode);
}

StandardOutput::~StandardOutput() {
    flush();
}

void StandardOutput::write_line(std::string_view text) {
    if (pending_.empty()) pending_since_ = std::chrono::steady_clock::now();
    pending_.append(text);
    pending_.push_back('\n');
    if (pending_.size() >= kGatherLimit) {
        flush();
        return;
    }
    flush_if_due();
}

void StandardOutput::flush_if_due() {
    if (!line_by_line_ || pending_.empty()) return;
    if (std::chrono::steady_clock::now() - pending_since_ >= kLineLatency) flush();
}

bool StandardOutput::flush() {
    if (pending_.empty()) return !failed_;
    const bool written = write_out(pending_);
    pending_.clear();
    if (!written) failed_ = true;
    return !failed_;
}

bool StandardOutput::write_out(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) end_at_closed_pipe();
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace tuvo::platform
