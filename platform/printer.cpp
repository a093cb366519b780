// The printer: a file opened for appending, or a command started with
// posix_spawn and fed through a pipe. A command that stops reading must not
// kill TUVO: SIGPIPE is held back while writing and a broken pipe is a status.
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/environment.h"
#include "platform/text.h"

namespace tuvo::platform {
namespace {

// Chooses where printed text goes, opens that as a single descriptor and feeds it until closed.
// The chosen destination goes to Printer::open, which keeps either a file, with child_ at -1, or
// the writing end of a pipe and the process id of the shell reading it. Writing shows only that
// the file or pipe took the bytes; whether a command succeeded is known only from close, which
// waits for it. Failures travel as DosStatus, and printer_problem turns them into a message.
PrinterDestination parse_destination(std::string_view text) {
    if (!text.empty() && text.front() == '|') {
        // "| lp " gives the command "lp"; a file name, in contrast, is kept exactly as written,
        // blanks included.
        return {PrinterDestination::Kind::command, std::string(trimmed(text.substr(1), " \t"))};
    }
    return {PrinterDestination::Kind::file, std::string(text)};
}

// Writes to a pipe with SIGPIPE held back, so that a reader gone yields EPIPE only.
ssize_t write_without_sigpipe(int fd, const char* data, std::size_t length) {
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was waiting before this write belongs to someone else and must not be
    // swallowed below.
    bool already_pending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    ssize_t n = ::write(fd, data, length);
    // The signal calls that follow may change errno, and the caller needs the write's own value to
    // tell EINTR from EPIPE.
    int saved = errno;
    if (n < 0 && saved == EPIPE && !already_pending) {
        // The failed write left a SIGPIPE pending on this thread. It is taken off before the old
        // mask returns, or it would be delivered at that moment; the zero time keeps the call from
        // waiting.
        timespec no_wait{0, 0};
        (void)sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = saved;
    return n;
}

}  // namespace

PrinterDestination choose_printer_destination(const std::optional<std::string>& option,
                                              const std::optional<std::string>& tuvo_printer,
                                              const std::optional<std::string>& path) {
    // The option comes before the variable, and lp is tried only when neither is given; an empty
    // string counts as not given.
    if (option && !option->empty()) return parse_destination(*option);
    if (tuvo_printer && !tuvo_printer->empty()) return parse_destination(*tuvo_printer);
    if (path && find_program("lp", *path)) return {PrinterDestination::Kind::command, "lp"};
    return {};
}

Printer::Printer(Printer&& other) noexcept : fd_(std::move(other.fd_)), child_(other.child_) {
    // Otherwise both objects would wait for the same process, and the moved-from one could do so
    // in its destructor.
    other.child_ = -1;
}

// The outcome is dropped here, so a caller who needs it calls close first; the second close then
// finds nothing left to do.
Printer::~Printer() {
    (void)close();
}

Result<Printer> Printer::open(const PrinterDestination& destination) {
    if (destination.kind == PrinterDestination::Kind::none || destination.target.empty()) {
        return DosStatus::other;
    }
    if (destination.kind == PrinterDestination::Kind::file) {
        // O_NONBLOCK keeps the open itself from hanging on a named pipe that nobody reads; it
        // fails instead. O_APPEND leaves earlier output in place.
        host::UniqueFd fd(::open(destination.target.c_str(),
                                 O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                                 0666));
        if (!fd.valid()) return status_from_last_error();
        int flags = fcntl(fd.get(), F_GETFL);
        // Waiting writes are restored once the file is open, since write has no handling for
        // EAGAIN.
        if (flags >= 0) (void)fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
        return Printer(std::move(fd), -1);
    }
    int pipe_fds[2];
    // Close-on-exec keeps the command from inheriting the writing end; holding that itself, it
    // would never see the end of its input.
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return status_from_last_error();
    host::UniqueFd read_end(pipe_fds[0]), write_end(pipe_fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made as descriptor 0 does not carry close-on-exec, so it alone of the pipe survives
    // into the shell.
    posix_spawn_file_actions_adddup2(&actions, read_end.get(), 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A copy, because argv takes pointers to writable characters and the destination is const.
    std::string command = destination.target;
    char sh[] = "sh", dash_c[] = "-c";
    char* argv[] = {sh, dash_c, command.data(), nullptr};
    // TUVO ignores SIGXFSZ for itself; the command gets the default back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaulted;
    sigemptyset(&defaulted);
    sigaddset(&defaulted, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaulted);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    int error = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns its error number instead of setting errno. A command the shell cannot
    // find is no error here: it shows as the shell's exit status in close.
    if (error != 0) return status_from_errno(error);
    // The reading end closes on return, leaving the command's side as the only reader; once that
    // is gone, writes fail with EPIPE.
    return Printer(std::move(write_end), child);
}

DosStatus Printer::write(std::string_view text) {
    if (!fd_.valid()) return DosStatus::other;
    while (!text.empty()) {
        // The kind of write depends on child_: only a pipe to a command goes through the function
        // that holds SIGPIPE back.
        ssize_t n = child_ >= 0 ? write_without_sigpipe(fd_.get(), text.data(), text.size())
                                : ::write(fd_.get(), text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EPIPE ? DosStatus::other : status_from_last_error();
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return DosStatus::ok;
}

DosStatus Printer::close() {
    DosStatus status = DosStatus::ok;
    // Must come before the wait: closing the pipe is what tells the command that its input has
    // ended, and without it both sides could wait forever.
    if (fd_.valid() && !fd_.reset()) status = status_from_last_error();
    if (child_ >= 0) {
        int wait_status = 0;
        pid_t waited;
        do {
            waited = waitpid(child_, &wait_status, 0);
        } while (waited < 0 && errno == EINTR);
        // The process id may be reused once waited for, so it is forgotten and a further close
        // does not wait again.
        child_ = -1;
        // A command killed by a signal or ending with anything but 0, such as 127 when the shell
        // cannot find it, counts as failed, whatever the pipe's closing gave.
        if (waited < 0 || !WIFEXITED(wait_status) || WEXITSTATUS(wait_status) != 0) {
            status = DosStatus::other;
        }
    }
    return status;
}

std::string printer_problem(const PrinterDestination& destination, DosStatus status) {
    switch (destination.kind) {
        case PrinterDestination::Kind::none:
            return "No printer: set TUVO_PRINTER to a file or |command, or use --printer";
        case PrinterDestination::Kind::file:
            // Only a file distinguishes a full disk; for the other kinds the status does not
            // change the message.
            if (status == DosStatus::disk_full) return "Printer file full: " + destination.target;
            return "Cannot print to " + destination.target;
        case PrinterDestination::Kind::command:
            return "Printer command failed: " + destination.target;
    }
    return {};
}

}  // namespace tuvo::platform
