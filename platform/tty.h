// The terminal device: the one module that opens the controlling terminal,
// switches it between the user's mode and TUVO's raw mode, reads its bytes
// with a timeout and asks its size. The user's mode is saved when the terminal
// is opened; its signal generation (ISIG) is the user's Ctrl-Break state.
//
// TUVO's raw mode: no echo, no line editing, no signals (Ctrl+C arrives as the
// character 3, Ctrl+Z as 26), no flow control (Ctrl+S and Ctrl+Q arrive), no
// CR/LF translation on input; output processing stays as the user had it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tuvo::platform {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
};

// Whether standard input is a terminal.
bool stdin_is_terminal();
// Whether standard output is a terminal.
bool stdout_is_terminal();

// Takes the character set from the environment, or C.UTF-8 when that is not
// UTF-8 (TUVO's screen speaks UTF-8); false when no UTF-8 character set exists.
bool use_utf8_character_set();

// How many columns a terminal gives a character (-1: not a printable character).
int character_columns(char32_t ch);

class Tty {
  public:
    // What a read brought.
    enum class ReadStatus { data, nothing, closed };
    struct ReadResult {
        ReadStatus status = ReadStatus::nothing;
        std::size_t count = 0;
    };

    // Opens the controlling terminal and saves the user's mode; nullptr with a
    // message in error when there is none.
    static std::unique_ptr<Tty> open(std::string& error);
    // Puts the user's mode back.
    ~Tty();
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    // The terminal's descriptor (for raw reads while a child program runs).
    int fd() const { return fd_; }
    // A stream on the terminal for a screen library's output.
    std::FILE* stream() const { return stream_; }

    // Switches to TUVO's raw mode.
    bool enter_raw_mode();
    // Puts the mode back as the user had it (for programs that take the terminal over, and at
    // exit).
    bool restore_user_mode();
    // Whether the user's mode generates signals from Ctrl+C (the Ctrl-Break state).
    bool isig_enabled() const { return user_isig_; }
    // Makes a Ctrl-Break state the user's own (a shell command may have changed it).
    void set_user_isig(bool on);
    // The user's erase character (08h or 7Fh in practice).
    std::uint8_t erase_byte() const { return erase_byte_; }

    // Reads what has arrived into buffer, waiting up to timeout_ms (negative:
    // no limit). kNothing also when a signal (a resize) cut the wait short.
    ReadResult read(std::span<std::uint8_t> buffer, int timeout_ms);
    // Writes all of bytes; false when the terminal is gone.
    bool write(std::string_view bytes);
    // The terminal's size, if it reports one.
    std::optional<TerminalSize> size() const;

  private:
    struct SavedMode;
    // Takes over an open terminal and its user's saved mode.
    Tty(int fd, std::FILE* stream, std::unique_ptr<SavedMode> user_mode);

    int fd_;
    std::FILE* stream_;
    std::unique_ptr<SavedMode> user_mode_;
    bool user_isig_;
    std::uint8_t erase_byte_;
};

}  // namespace tuvo::platform
