// The terminal backend: shows the screen grid on an xterm-compatible terminal
// through ncursesw, on the alternate screen at the terminal's top-left, and
// reads the user's keys raw from the terminal through the key decoder (not
// through ncurses' keypad, whose terminfo names many TERM entries lack).
//
// It keeps a copy of the grid as last shown and repaints only the rows that
// differ. CGA attributes map to the terminal's colours: CGA counts 1 blue and
// 4 red, the terminal the other way round; bright foregrounds use colours 8-15
// where the terminal has 16 colours and bold where it has 8; the blink bit
// blinks. Colour pairs are set up the first time a combination is shown.
//
// While TUVO runs, the terminal is in keypad-transmit mode (as terminfo gives
// it), xterm's metaSendsEscape is on (so that Alt+letter arrives as ESC letter;
// the user's setting is saved first and put back at exit), and the cursor takes
// the colour of the text under it, as on the PC, where a terminal's own cursor
// colour may match TUVO's black; at exit the terminal's cursor colour comes back.
//
// The terminal must have at least 80 columns and 25 rows when TUVO starts;
// otherwise the backend is not made and the error says so. When the terminal
// later shrinks below the screen's size, a message asks for a larger one and
// the keys typed meanwhile are ignored, except those that leave (Alt+F10 and
// Ctrl+C), so that nothing is done unseen; the screen comes back as it was once
// the terminal has grown again.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/cp437.h"
#include "platform/termination.h"
#include "platform/tty.h"
#include "screen/backend.h"
#include "screen/cga_palette.h"
#include "screen/key_parser.h"
#include "screen/screen.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

namespace tuvo {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

constexpr int kColumns = Screen::kColumns;
constexpr Milliseconds kEscTimeout(KeyParser::kEscTimeoutMs);

// xterm's metaSendsEscape (private mode 1036): save, set, restore (XTSAVE, DECSET, XTRESTORE).
constexpr const char* kSaveMetaSendsEscape = "\x1b[?1036s";
constexpr const char* kSetMetaSendsEscape = "\x1b[?1036h";
constexpr const char* kRestoreMetaSendsEscape = "\x1b[?1036r";
// The terminal's own cursor colour back (OSC 112).
constexpr const char* kResetCursorColour = "\x1b]112\x07";
// How often a wait for a key looks whether the terminal was resized.
constexpr int kResizeCheckMs = 250;

// CGA colour number to the terminal's (ANSI) colour number.
constexpr std::array<short, 8> kCgaToTerminal = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                 COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                 COLOR_YELLOW, COLOR_WHITE};

// A terminfo string capability of the terminal in use, if it has one.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
    return value;
}

// The keys that leave, acted on even while the terminal is too small to show the screen.
bool leaves(Key key) {
    return key.is_ext(scan::kAltF10) || key.is(ascii::kCtrlC);
}

// What a character looks like on the terminal in a cell of its own: one column, printable.
char32_t displayable(char32_t ch) {
    if (ch == 0) return U' ';
    return platform::character_columns(ch) == 1 ? ch : U'?';
}

class TerminalBackend final : public Backend {
  public:
    TerminalBackend(std::unique_ptr<platform::Tty> tty, SCREEN* terminal,
                    platform::TerminalSize size)
        : tty_(std::move(tty)), terminal_(terminal), parser_(tty_->erase_byte()), size_(size) {
        setup_colours();
        set_modes();
    }

    ~TerminalBackend() override { release(); }

    void flush(const Screen& screen) override {
        check_size();
        int rows = std::clamp(screen.rows(), 1, Screen::kMaxRows);
        bool repaint_all = !shown_valid_ || rows != shown_rows_;
        for (int row = 1; row <= rows; ++row) {
            bool changed = repaint_all;
            const bool covered = row == overlay_row_;
            for (int col = 1; col <= kColumns; ++col) {
                const Cell& cell =
                    covered ? overlay_[static_cast<std::size_t>(col - 1)] : screen.cell(col, row);
                Cell& shown = shown_cell(col, row);
                if (!(shown == cell)) {
                    shown = cell;
                    changed = true;
                }
            }
            if (changed && fits(rows)) draw_row(row);
        }
        if (repaint_all && fits(rows)) clear_below(rows);
        shown_rows_ = rows;
        shown_valid_ = true;
        cursor_col_ = screen.hardware_col();
        cursor_row_ = screen.hardware_row();
        if (screen.bells() != bells_) {
            bells_ = screen.bells();
            beep();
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
    void suspend() override { std::fflush(tty_->stream()); }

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
        std::fflush(tty_->stream());
        restore_modes();
        tty_->restore_user_mode();
    }

    void finish(const Screen& screen) override {
        if (terminal_ == nullptr) return;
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
    // Leaves the alternate screen and puts the user's mode back.
    void release() {
        if (terminal_ == nullptr) return;
        set_term(terminal_);
        restore_modes();
        endwin();
        delscreen(terminal_);
        terminal_ = nullptr;
        tty_->restore_user_mode();
    }

    // Keypad-transmit and metaSendsEscape on (the user's metaSendsEscape was saved at
    // start); the cursor colour is set when the cursor is shown.
    void set_modes() {
        if (const char* keypad_on = capability("smkx")) tty_->write(keypad_on);
        tty_->write(kSetMetaSendsEscape);
        cursor_colour_ = -1;
        modes_set_ = true;
    }

    void restore_modes() {
        if (!modes_set_) return;
        if (cursor_colour_ >= 0) tty_->write(kResetCursorColour);
        if (const char* keypad_off = capability("rmkx")) tty_->write(keypad_off);
        tty_->write(kRestoreMetaSendsEscape);
        cursor_colour_ = -1;
        modes_set_ = false;
    }

    // The cursor takes the colour of the character under it (OSC 12), sent only when it changes.
    void colour_cursor(const Cell& under) {
        const int colour = colours_ < 16 && colours_ > 0 ? under.attr & 0x07 : under.attr & 0x0F;
        if (colour == cursor_colour_) return;
        cursor_colour_ = colour;
        const Rgb& rgb = kCgaPalette[static_cast<std::size_t>(colour)];
        std::array<char, 32> sequence{};
        std::snprintf(sequence.data(), sequence.size(), "\x1b]12;rgb:%02x/%02x/%02x\x07", rgb.red,
                      rgb.green, rgb.blue);
        tty_->write(sequence.data());
    }

    Cell& shown_cell(int col, int row) {
        return shown_[static_cast<std::size_t>((row - 1) * kColumns + (col - 1))];
    }

    bool fits(int rows) const { return size_.rows >= rows && size_.columns >= kColumns; }

    void setup_colours() {
        if (!has_colors()) return;
        start_color();
        // Pair 0 is CGA's light grey on black, like the rest of the terminal TUVO uses.
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        colours_ = COLORS >= 16 ? 16 : 8;
    }

    // The colour pair and attributes that show a CGA attribute byte.
    void terminal_attribute(std::uint8_t cga, attr_t& attrs, short& pair) {
        int fg = cga & 0x0F;
        int bg = (cga >> 4) & 0x07;
        attrs = (cga & 0x80) ? A_BLINK : A_NORMAL;
        pair = 0;
        if (colours_ == 0) {
            if (bg != 0) attrs |= A_REVERSE;
            if (fg & 0x08) attrs |= A_BOLD;
            return;
        }
        if (colours_ < 16 && (fg & 0x08)) {
            attrs |= A_BOLD;
            fg &= 0x07;
        }
        std::size_t index = static_cast<std::size_t>(bg * 16 + fg);
        if (index == 0x07) return;  // pair 0
        if (pairs_[index] == 0 && next_pair_ < COLOR_PAIRS) {
            short terminal_fg = static_cast<short>(
                kCgaToTerminal[static_cast<std::size_t>(fg & 7)] + ((fg & 8) ? 8 : 0));
            init_pair(next_pair_, terminal_fg, kCgaToTerminal[static_cast<std::size_t>(bg)]);
            pairs_[index] = next_pair_++;
        }
        pair = pairs_[index];
    }

    // A double-width character a child wrote is drawn once across its two
    // cells, its combining marks with it.
    void draw_row(int row) {
        std::array<cchar_t, kColumns> line{};
        int count = 0;
        for (int col = 1; col <= kColumns; ++col) {
            const Cell& cell = shown_cell(col, row);
            const bool wide = col < kColumns && wide_pair(cell, shown_cell(col + 1, row)) &&
                              platform::character_columns(cell.ch) == 2;
            attr_t attrs = A_NORMAL;
            short pair = 0;
            terminal_attribute(cell.attr, attrs, pair);
            std::array<wchar_t, Cell::kMaxMarks + 2> text{};
            text[0] = static_cast<wchar_t>(wide ? cell.ch : displayable(cell.ch));
            std::size_t length = 1;
            for (char32_t mark : cell.marks) {
                if (mark == 0 || platform::character_columns(mark) != 0) break;
                text[length++] = static_cast<wchar_t>(mark);
            }
            setcchar(&line[static_cast<std::size_t>(count++)], text.data(), attrs, pair, nullptr);
            if (wide) ++col;
        }
        mvwadd_wchnstr(stdscr, row - 1, 0, line.data(), count);
    }

    // Blanks the terminal below the grid (after a switch from 43 rows to 25).
    void clear_below(int rows) {
        if (rows < size_.rows) {
            wmove(stdscr, rows, 0);
            wclrtobot(stdscr);
        }
    }

    void show() {
        if (!fits(shown_rows_)) {
            show_too_small();
            return;
        }
        int row = std::clamp(cursor_row_, 1, shown_rows_);
        int col = std::clamp(cursor_col_, 1, kColumns);
        colour_cursor(shown_cell(col, row));
        wmove(stdscr, row - 1, col - 1);
        wrefresh(stdscr);
    }

    // The request for a larger terminal, its words wrapped to the terminal's width.
    void show_too_small() {
        werase(stdscr);
        std::string message = "TUVO needs a terminal of at least 80 columns and " +
                              std::to_string(shown_rows_) + " lines. Please enlarge this one.";
        int row = 0;
        std::string line;
        std::size_t at = 0;
        while (at < message.size() && row < size_.rows) {
            std::size_t end = std::min(message.find(' ', at), message.size());
            std::string word = message.substr(at, end - at);
            if (!line.empty() &&
                line.size() + 1 + word.size() > static_cast<std::size_t>(size_.columns)) {
                mvwaddnstr(stdscr, row++, 0, line.c_str(), size_.columns);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            at = end + 1;
        }
        if (!line.empty() && row < size_.rows)
            mvwaddnstr(stdscr, row, 0, line.c_str(), size_.columns);
        wrefresh(stdscr);
    }

    // Follows a change of the terminal's size: ncurses learns it and the screen is drawn afresh.
    void check_size() {
        std::optional<platform::TerminalSize> now = tty_->size();
        if (!now || (now->rows == size_.rows && now->columns == size_.columns)) return;
        size_ = *now;
        resize_term(size_.rows, size_.columns);
        werase(stdscr);
        clearok(curscr, TRUE);
        if (shown_valid_ && fits(shown_rows_)) {
            for (int row = 1; row <= shown_rows_; ++row)
                draw_row(row);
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
    SCREEN* terminal_;
    KeyParser parser_;
    platform::TerminalSize size_;
    Clock::time_point last_byte_{};
    bool closed_ = false;

    std::array<Cell, static_cast<std::size_t>(kColumns* Screen::kMaxRows)> shown_{};
    int shown_rows_ = 25;
    bool shown_valid_ = false;
    int cursor_col_ = 1;
    int cursor_row_ = 1;
    std::uint64_t bells_ = 0;  // the screen's bell count when last shown
    int overlay_row_ = 0;      // 0: no overlay
    std::array<Cell, kColumns> overlay_{};

    int colours_ = 0;  // 0: monochrome
    bool modes_set_ = false;
    int cursor_colour_ = -1;  // the CGA colour last given to the cursor (-1: the terminal's own)
    std::array<short, 128> pairs_{};
    short next_pair_ = 1;
};

// Whether the terminal type's description has cursor addressing. The
// description is loaded for a screen whose output goes nowhere, so that the
// check itself sends nothing to the terminal.
bool can_address_cursor(const char* term, std::FILE* input) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) return true;
    SCREEN* probe = newterm(term, sink, input);
    bool addressable = true;
    if (probe != nullptr) {
        const char* cursor_address = tigetstr("cup");
        addressable = cursor_address != nullptr && cursor_address != reinterpret_cast<char*>(-1);
        endwin();
        delscreen(probe);
    }
    std::fclose(sink);
    return addressable;
}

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
    // A terminal that cannot place its cursor (TERM=dumb and the like) would show
    // every screen garbled; its description is read before anything is sent to it.
    if (!can_address_cursor(term, tty->stream())) {
        error = std::string("TUVO needs a terminal that can move its cursor; TERM=") + term +
                " cannot.";
        return nullptr;
    }
    // Saved before the alternate screen is entered: a terminal that knows no
    // XTSAVE may take it for saving the cursor, which leaving it restores.
    tty->write(kSaveMetaSendsEscape);
    // The size comes from the terminal itself, never from stale LINES and COLUMNS.
    use_env(TRUE);
    use_tioctl(TRUE);
    SCREEN* terminal = newterm(term, tty->stream(), tty->stream());
    if (terminal == nullptr) {
        tty->write(kRestoreMetaSendsEscape);
        error = std::string("TUVO does not know the terminal type \"") + term + "\" (TERM).";
        return nullptr;
    }
    set_term(terminal);
    resize_term(size->rows, size->columns);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    curs_set(1);
    if (!tty->enter_raw_mode()) {
        endwin();
        tty->write(kRestoreMetaSendsEscape);
        delscreen(terminal);
        error = "TUVO cannot set up the terminal.";
        return nullptr;
    }
    def_prog_mode();
    return std::make_unique<TerminalBackend>(std::move(tty), terminal, *size);
}

}  // namespace tuvo
