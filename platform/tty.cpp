// The terminal device on Linux: /dev/tty, termios, poll and TIOCGWINSZ.
#include "platform/tty.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/resize_signal.h"
#include "platform/termination.h"

namespace tuvo::platform {

struct Tty::SavedMode {
    termios mode{};
};

bool stdin_is_terminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool stdout_is_terminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

bool use_utf8_character_set() {
    auto is_utf8 = [] { return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0; };
    // The environment's locale is tried first, and C.UTF-8 only when that one is not UTF-8. Just
    // LC_CTYPE changes, so number and date formats keep their locale.
    if (std::setlocale(LC_CTYPE, "") != nullptr && is_utf8()) return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && is_utf8();
}

int character_columns(char32_t ch) {
    // wcwidth follows LC_CTYPE, so use_utf8_character_set must run first. It gives 2 for wide
    // characters, 0 for combining ones and -1 for unprintable ones.
    return ::wcwidth(static_cast<wchar_t>(ch));
}

std::unique_ptr<Tty> Tty::open(std::string& error) {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("TUVO cannot open its terminal (/dev/tty): ") + std::strerror(errno);
        return nullptr;
    }
    auto saved = std::make_unique<SavedMode>();
    if (::tcgetattr(fd, &saved->mode) != 0) {
        error = std::string("TUVO cannot read the terminal's settings: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // Once fdopen succeeds the stream owns the descriptor, and fclose in the destructor closes
    // both. Until then each failure has to close fd itself.
    std::FILE* stream = ::fdopen(fd, "r+");
    if (stream == nullptr) {
        error = std::string("TUVO cannot use its terminal: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<Tty>(new Tty(fd, stream, std::move(saved)));
}

Tty::Tty(int fd, std::FILE* stream, std::unique_ptr<SavedMode> user_mode)
    : fd_(fd),
      stream_(stream),
      user_mode_(std::move(user_mode)),
      user_isig_((user_mode_->mode.c_lflag & ISIG) != 0),
      erase_byte_(user_mode_->mode.c_cc[VERASE]) {}

Tty::~Tty() {
    // The mode goes back first, since fclose closes the descriptor it is set through.
    restore_user_mode();
    std::fclose(stream_);
}

bool Tty::enter_raw_mode() {
    termios raw = user_mode_->mode;
    // With ICANON off bytes arrive without waiting for Enter, and with ISIG off Ctrl+C arrives as
    // a byte. Output flags stay as the user had them.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                          PARMRK | INPCK);
    // A read returns as soon as one byte is there; time limits come from the poll in read.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Buffered output is pushed out under the old mode, and TCSADRAIN waits until it is sent. Keys
    // typed ahead are kept.
    std::fflush(stream_);
    return ::tcsetattr(fd_, TCSADRAIN, &raw) == 0;
}

// Changes only the saved mode; the terminal sees it at the next restore_user_mode. Raw mode clears
// ISIG either way.
void Tty::set_user_isig(bool on) {
    if (on) {
        user_mode_->mode.c_lflag |= ISIG;
    } else {
        user_mode_->mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    }
    user_isig_ = on;
}

bool Tty::restore_user_mode() {
    std::fflush(stream_);
    return ::tcsetattr(fd_, TCSADRAIN, &user_mode_->mode) == 0;
}

Tty::ReadResult Tty::read(std::span<std::uint8_t> buffer, int timeout_ms) {
    // A termination signal wakes the wait, so that the program ends at once, and so does
    // a resize, so that the screen follows the terminal's new size at once.
    pollfd wanted[3] = {
        {fd_, POLLIN, 0}, {termination_wakeup_fd(), POLLIN, 0}, {resize_wakeup_fd(), POLLIN, 0}};
    // poll skips negative descriptors, so a wakeup descriptor of -1 does no harm.
    int ready = ::poll(wanted, 3, timeout_ms < 0 ? -1 : timeout_ms);
    if (ready < 0) {
        return {errno == EINTR ? ReadStatus::nothing : ReadStatus::closed, 0};
    }
    // The flag is tested even when keys are ready, so after a termination signal no more input is
    // delivered.
    if (ready == 0 || termination_signal() != 0) return {ReadStatus::nothing, 0};
    // Keys that came with the resize stay queued for the next call.
    if (wanted[2].revents != 0) {
        take_resize();
        return {ReadStatus::nothing, 0};
    }
    // POLLIN is tested before a hangup counts, so bytes still waiting are read first.
    if ((wanted[0].revents & POLLIN) == 0) {
        return {wanted[0].revents == 0 ? ReadStatus::nothing : ReadStatus::closed, 0};
    }
    ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got > 0) return {ReadStatus::data, static_cast<std::size_t>(got)};
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return {ReadStatus::nothing, 0};
    return {ReadStatus::closed, 0};
}

bool Tty::write(std::string_view bytes) {
    // Text buffered in stream_ goes out first, or it would appear after these bytes.
    std::fflush(stream_);
    while (!bytes.empty()) {
        ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

std::optional<TerminalSize> Tty::size() const {
    winsize ws{};
    // A terminal that does not know its size reports zeros, which count as no size.
    if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return TerminalSize{ws.ws_row, ws.ws_col};
}

}  // namespace tuvo::platform
