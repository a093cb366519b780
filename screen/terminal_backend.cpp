// The terminal backend: shows the screen grid on an xterm-compatible terminal,
// on the alternate screen at the terminal's top-left, and reads the user's keys
// raw from the terminal through the key decoder (not through terminfo's key
// names, which many TERM entries lack).
//
// The terminal's description comes from terminfo; what is drawn is sent by the
// painter, which keeps what the terminal shows and sends only the cells that
// differ, in the CGA colours as near as the terminal can show them (direct
// colour, 256 colours, or its 16 colours).
//
// While TUVO runs, the terminal is in keypad-transmit mode (as terminfo gives
// it), xterm's metaSendsEscape is on (so that Alt+letter arrives as ESC letter;
// the user's setting is saved first and put back at exit), and the cursor takes
// the colour of the text under it, as on the PC, where a terminal's own cursor
// colour may match TUVO's black; at exit the terminal's cursor colour comes back
// (st, which takes no reset of it, gets the colour it answered at start).
//
// The terminal must have at least 80 columns and 25 rows when TUVO starts;
// otherwise the backend is not made and the error says so. When the terminal
// later shrinks below the screen's size, a message asks for a larger one and
// the keys typed meanwhile are ignored, except those that leave (Alt+F10 and
// Ctrl+C), so that nothing is done unseen; the screen comes back as it was once
// the terminal has grown again. A resize wakes every wait at once.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resize_signal.h"
#include "platform/termination.h"
#include "platform/tty.h"
#include "screen/backend.h"
#include "screen/cga_palette.h"
#include "screen/key_parser.h"
#include "screen/screen.h"
#include "screen/terminal_colours.h"
#include "screen/terminal_painter.h"
#include "screen/terminfo.h"

namespace tuvo {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

constexpr int kColumns = Screen::kColumns;
static_assert(TerminalPainter::kColumns == Screen::kColumns &&
              TerminalPainter::kMaxRows == Screen::kMaxRows);
constexpr Milliseconds kEscTimeout(KeyParser::kEscTimeoutMs);

// xterm's metaSendsEscape (private mode 1036): save, set, restore (XTSAVE, DECSET, XTRESTORE).
constexpr const char* kSaveMetaSendsEscape = "\x1b[?1036s";
constexpr const char* kSetMetaSendsEscape = "\x1b[?1036h";
constexpr const char* kRestoreMetaSendsEscape = "\x1b[?1036r";
// The terminal's own cursor colour back (OSC 112).
constexpr const char* kResetCursorColour = "\x1b]112\x07";
// A query of the cursor's colour (OSC 12), and of the device's attributes, which
// every terminal answers, after it: its answer says no colour answer is coming.
constexpr const char* kQueryCursorColour = "\x1b]12;?\x07\x1b[c";
constexpr Milliseconds kAnswerTimeout(500);
// The alternate screen, where terminfo names none (xterm's).
constexpr const char* kEnterAlternateScreen = "\x1b[?1049h";
constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";
constexpr const char* kShowCursor = "\x1b[?25h";
// How often a wait for a key looks at the terminal's size besides the resize signal
// (which wakes it at once where its handler could be installed).
constexpr int kResizeCheckMs = 250;

// The keys that leave, acted on even while the terminal is too small to show the screen.
bool leaves(Key key) {
    return key.is_ext(scan::kAltF10) || key.is(ascii::kCtrlC);
}

// st (st-256color and the like) takes no reset of the cursor's colour: its colour
// is asked for at start and given back at exit.
bool cursor_colour_is_asked(std::string_view term) {
    return term == "st" || term.starts_with("st-");
}

// Which colours the terminal takes, from its description and COLORTERM.
ColourMode colour_mode(const Terminfo& terminfo) {
    const char* colorterm = std::getenv("COLORTERM");
    const bool direct = terminfo.flag("RGB") || terminfo.flag("Tc") || terminfo.number("RGB") > 0 ||
                        terminfo.text("RGB").has_value();
    return choose_colour_mode(terminfo.number("colors"), direct,
                              colorterm != nullptr ? colorterm : "");
}

class TerminalBackend final : public Backend {
  public:
    TerminalBackend(std::unique_ptr<platform::Tty> tty, std::unique_ptr<Terminfo> terminfo,
                    platform::TerminalSize size, bool ask_cursor_colour)
        : tty_(std::move(tty)),
          terminfo_(std::move(terminfo)),
          painter_(colour_mode(*terminfo_), terminfo_->flag("bce")),
          parser_(tty_->erase_byte()),
          size_(size) {
        out_ += terminfo_->text("smcup").value_or(kEnterAlternateScreen);
        out_ += terminfo_->text("cnorm").value_or(kShowCursor);
        set_modes();
        painter_.clear(out_);
        send();
        if (ask_cursor_colour) learn_cursor_colour();
    }

    ~TerminalBackend() override { release(); }

    void flush(const Screen& screen) override {
        check_size();
        int rows = std::clamp(screen.rows(), 1, Screen::kMaxRows);
        const bool switched = shown_valid_ && rows != shown_rows_;
        for (int row = 1; row <= rows; ++row) {
            const bool covered = row == overlay_row_;
            for (int col = 1; col <= kColumns; ++col)
                shown_cell(col, row) =
                    covered ? overlay_[static_cast<std::size_t>(col - 1)] : screen.cell(col, row);
        }
        shown_rows_ = rows;
        shown_valid_ = true;
        if (fits(rows)) {
            shown_message_.clear();
            if (switched) painter_.erase_below(out_, rows);
            painter_.paint(out_, shown_, rows);
        }
        cursor_col_ = screen.hardware_col();
        cursor_row_ = screen.hardware_row();
        if (screen.bells() != bells_) {
            bells_ = screen.bells();
            out_ += terminfo_->text("bel").value_or("\a");
        }
        show();
    }

    std::optional<Key> read_key(int timeout_ms) override {
        const bool unlimited = timeout_ms < 0;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            // A termination signal ends every wait: the keyboard reads it as the end of the keys.
            if (platform::termination_signal() != 0) return std::nullopt;
            while (std::optional<Key> key = parser_.next()) {
                if (fits(shown_rows_) || leaves(*key)) return key;
            }
            if (closed_) return std::nullopt;  // the terminal is gone, and the keyboard with it
            check_size();
            const Clock::time_point now = Clock::now();
            if (parser_.pending() && now >= last_byte_ + kEscTimeout) {
                parser_.timeout_elapsed();
                continue;
            }
            const bool expired = !unlimited && now >= deadline;
            Milliseconds wait(kResizeCheckMs);
            if (expired) {
                wait = Milliseconds(0);
            } else if (!unlimited) {
                wait = std::min(wait, std::chrono::ceil<Milliseconds>(deadline - now));
            }
            if (parser_.pending()) {
                wait =
                    std::min(wait, std::chrono::ceil<Milliseconds>(last_byte_ + kEscTimeout - now));
            }
            read_bytes(static_cast<int>(wait.count()));
            if (expired) {
                while (std::optional<Key> key = parser_.next()) {
                    if (fits(shown_rows_) || leaves(*key)) return key;
                }
                return std::nullopt;
            }
        }
    }

    void set_overlay(int row, std::span<const Cell> cells) override {
        overlay_row_ = row;
        overlay_.fill(Cell{});
        std::copy_n(cells.begin(), std::min(cells.size(), overlay_.size()), overlay_.begin());
    }
    void clear_overlay() override { overlay_row_ = 0; }
    bool overlay_shown() const override { return overlay_row_ != 0; }

    bool interactive() const override { return true; }
    int max_rows() const override { return size_.rows >= Screen::kMaxRows ? Screen::kMaxRows : 25; }

    // The child's output is drawn into the screen by TUVO and its keys are read
    // raw from input_fd(), so the terminal keeps TUVO's mode and screen; the
    // user's Ctrl-Break state goes to the child's own pseudo-terminal instead.
    void suspend() override { send(); }

    void resume(const Screen& screen) override {
        tty_->enter_raw_mode();
        if (!modes_set_) set_modes();
        flush(screen);
    }

    int terminal_rows() const override { return size_.rows; }
    int input_fd() const override { return tty_->fd(); }
    bool screen_visible() const override { return fits(shown_rows_); }
    bool break_checking() const override { return tty_->isig_enabled(); }
    void set_break_checking(bool on) override { tty_->set_user_isig(on); }
    std::uint8_t erase_character() const override { return tty_->erase_byte(); }

    // The program that takes over sets the terminal's modes for itself, saving
    // the user's own: they are put back first.
    void hand_over() override {
        restore_modes();
        send();
        tty_->restore_user_mode();
    }

    void finish(const Screen& screen) override {
        if (released_) return;
        release();
        int last = screen.rows();
        while (last > 0 && screen.row_text(last).empty())
            --last;
        std::string text;
        for (int row = 1; row <= last; ++row) {
            text += screen.row_text(row);
            text += '\n';
        }
        tty_->write(text);
    }

  private:
    // Asks for the terminal's cursor colour and waits briefly for the answer; keys
    // typed meanwhile are kept.
    void learn_cursor_colour() {
        parser_.await_colour_answer();
        tty_->write(kQueryCursorColour);
        const Clock::time_point deadline = Clock::now() + kAnswerTimeout;
        while (!parser_.colour_answer() && !parser_.device_attributes_answered() && !closed_) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline || platform::termination_signal() != 0) break;
            read_bytes(static_cast<int>(std::chrono::ceil<Milliseconds>(deadline - now).count()));
        }
        parser_.stop_awaiting_colour_answer();
        terminal_cursor_colour_ = parser_.colour_answer();
    }

    // Leaves the alternate screen and puts the user's mode back.
    void release() {
        if (released_) return;
        released_ = true;
        restore_modes();
        painter_.reset_look(out_);
        out_ += terminfo_->text("rmcup").value_or(kLeaveAlternateScreen);
        send();
        tty_->restore_user_mode();
    }

    // Sends what was gathered, in one write.
    void send() {
        if (out_.empty()) return;
        tty_->write(out_);
        out_.clear();
    }

    // Keypad-transmit and metaSendsEscape on (the user's metaSendsEscape was saved at
    // start); the cursor colour is set when the cursor is shown.
    void set_modes() {
        if (std::optional<std::string> keypad_on = terminfo_->text("smkx")) out_ += *keypad_on;
        out_ += kSetMetaSendsEscape;
        cursor_colour_ = -1;
        modes_set_ = true;
    }

    void restore_modes() {
        if (!modes_set_) return;
        if (cursor_colour_ >= 0) {
            out_ += kResetCursorColour;
            if (terminal_cursor_colour_) out_ += "\x1b]12;" + *terminal_cursor_colour_ + "\x1b\\";
        }
        if (std::optional<std::string> keypad_off = terminfo_->text("rmkx")) out_ += *keypad_off;
        out_ += kRestoreMetaSendsEscape;
        cursor_colour_ = -1;
        modes_set_ = false;
    }

    // The cursor takes the colour of the character under it (OSC 12), sent only when it changes.
    void colour_cursor(const Cell& under) {
        const int colour =
            painter_.mode() == ColourMode::eight ? under.attr & 0x07 : under.attr & 0x0F;
        if (colour == cursor_colour_) return;
        cursor_colour_ = colour;
        const Rgb& rgb = kCgaPalette[static_cast<std::size_t>(colour)];
        std::array<char, 32> sequence{};
        std::snprintf(sequence.data(), sequence.size(), "\x1b]12;rgb:%02x/%02x/%02x\x07", rgb.red,
                      rgb.green, rgb.blue);
        out_ += sequence.data();
    }

    Cell& shown_cell(int col, int row) {
        return shown_[static_cast<std::size_t>((row - 1) * kColumns + (col - 1))];
    }

    bool fits(int rows) const { return size_.rows >= rows && size_.columns >= kColumns; }

    void show() {
        if (!fits(shown_rows_)) {
            show_too_small();
            return;
        }
        int row = std::clamp(cursor_row_, 1, shown_rows_);
        int col = std::clamp(cursor_col_, 1, kColumns);
        colour_cursor(shown_cell(col, row));
        painter_.move_cursor(out_, col, row);
        send();
    }

    // The request for a larger terminal, its words wrapped to the terminal's width.
    void show_too_small() {
        std::string message = "TUVO needs a terminal of at least 80 columns and " +
                              std::to_string(shown_rows_) + " lines. Please enlarge this one.";
        // Shown once for each size: the frames of a running program do not send it again.
        if (message == shown_message_) return;
        shown_message_ = message;
        const auto width = static_cast<std::size_t>(std::max(size_.columns, 1));
        std::vector<std::string> lines;
        std::string line;
        std::size_t at = 0;
        while (at < message.size() && static_cast<int>(lines.size()) < size_.rows) {
            std::size_t end = std::min(message.find(' ', at), message.size());
            std::string word = message.substr(at, end - at);
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines.push_back(line.substr(0, width));
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            at = end + 1;
        }
        if (!line.empty() && static_cast<int>(lines.size()) < size_.rows)
            lines.push_back(line.substr(0, width));
        painter_.show_lines(out_, lines);
        send();
    }

    // Follows a change of the terminal's size: the screen is drawn afresh.
    void check_size() {
        std::optional<platform::TerminalSize> now = tty_->size();
        if (!now || (now->rows == size_.rows && now->columns == size_.columns)) return;
        size_ = *now;
        shown_message_.clear();
        if (shown_valid_ && fits(shown_rows_)) {
            painter_.clear(out_);
            painter_.paint(out_, shown_, shown_rows_);
        }
        show();
    }

    void read_bytes(int wait_ms) {
        std::array<std::uint8_t, 256> buffer{};
        platform::Tty::ReadResult got = tty_->read(buffer, wait_ms);
        if (got.status == platform::Tty::ReadStatus::closed) {
            closed_ = true;
        } else if (got.status == platform::Tty::ReadStatus::data) {
            for (std::size_t i = 0; i < got.count; ++i)
                parser_.feed(buffer[i]);
            last_byte_ = Clock::now();
        }
    }

    std::unique_ptr<platform::Tty> tty_;
    std::unique_ptr<Terminfo> terminfo_;
    TerminalPainter painter_;
    KeyParser parser_;
    platform::TerminalSize size_;
    std::string out_;  // what goes to the terminal with the next write
    Clock::time_point last_byte_{};
    bool closed_ = false;
    bool released_ = false;

    std::array<Cell, static_cast<std::size_t>(kColumns* Screen::kMaxRows)> shown_{};
    int shown_rows_ = 25;
    bool shown_valid_ = false;
    int cursor_col_ = 1;
    int cursor_row_ = 1;
    std::uint64_t bells_ = 0;    // the screen's bell count when last shown
    std::string shown_message_;  // the request for a larger terminal on show, if any
    int overlay_row_ = 0;        // 0: no overlay
    std::array<Cell, kColumns> overlay_{};

    bool modes_set_ = false;
    int cursor_colour_ = -1;  // the CGA colour last given to the cursor (-1: the terminal's own)
    std::optional<std::string> terminal_cursor_colour_;  // as the terminal answered it
};

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(std::string& error) {
    if (!platform::use_utf8_character_set()) {
        error = "TUVO needs a UTF-8 character set, and none is installed (C.UTF-8).";
        return nullptr;
    }
    std::unique_ptr<platform::Tty> tty = platform::Tty::open(error);
    if (!tty) return nullptr;
    std::optional<platform::TerminalSize> size = tty->size();
    if (!size) {
        error = "TUVO cannot learn the terminal's size.";
        return nullptr;
    }
    if (size->rows < 25 || size->columns < kColumns) {
        error = "TUVO needs a terminal of at least 80 columns and 25 lines; this one has " +
                std::to_string(size->columns) + " columns and " + std::to_string(size->rows) +
                " lines.";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        error = "TUVO needs to know the terminal's type, and TERM is not set.";
        return nullptr;
    }
    std::unique_ptr<Terminfo> terminfo = Terminfo::load(term);
    if (!terminfo) {
        error = std::string("TUVO does not know the terminal type \"") + term + "\" (TERM).";
        return nullptr;
    }
    // A terminal that cannot place its cursor (TERM=dumb and the like) would show
    // every screen garbled; its description is read before anything is sent to it.
    if (!terminfo->text("cup")) {
        error = std::string("TUVO needs a terminal that can move its cursor; TERM=") + term +
                " cannot.";
        return nullptr;
    }
    if (!tty->enter_raw_mode()) {
        error = "TUVO cannot set up the terminal.";
        return nullptr;
    }
    // Resizes wake the waits through a pipe.
    platform::catch_resize_signal();
    // Saved before the alternate screen is entered: a terminal that knows no
    // XTSAVE may take it for saving the cursor, which leaving it restores.
    tty->write(kSaveMetaSendsEscape);
    return std::make_unique<TerminalBackend>(std::move(tty), std::move(terminfo), *size,
                                             cursor_colour_is_asked(term));
}

}  // namespace tuvo
