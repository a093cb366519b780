// The text-screen model every display of TUVO draws through: an 80-column grid
// of 25 or 43 rows, a current window with a cursor counted from 1 inside it, the
// current attribute and fill cell, output modes, frames and dividing lines drawn
// from descriptor strings, and four whole-screen save areas. It knows nothing of
// terminals: a backend shows the grid, the keyboard layer feeds keys.
//
// Text written here is code page 437; every byte is stored as the Unicode
// character it shows. Carriage return, line feed, bell and backspace act as on
// the PC display unless raw output is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cell.h"

namespace tuvo {

// The window state that a save area keeps beside the cells.
struct WindowState {
    int origin_col = 1;  // screen column of the window's top-left cell
    int origin_row = 1;
    int width = 80;
    int height = 25;
    int col = 1;  // cursor, relative to the window
    int row = 1;
    std::uint8_t fg = 7;  // the colour pair set last
    std::uint8_t bg = 0;
    bool reverse = false;
    bool bright = false;
    bool blink = false;
    std::uint8_t fill_char = ' ';  // 0: clear operations recolour only
};

// What an edge of a box or a line is made of: six code page 437 characters.
struct BoxStyle {
    std::array<std::uint8_t, 6> chars;
};

// The seven box-character styles, numbered from 1 (a number outside 1-7 gives style 6).
const BoxStyle& box_style(int style);

class Screen {
  public:
    static constexpr int kColumns = 80;
    static constexpr int kMaxRows = 43;
    static constexpr int kSaveAreas = 4;
    static constexpr std::size_t kScrollbackLimit = 100000;

    // A blank screen of 25 or 43 rows, the full screen its window.
    explicit Screen(int rows = 25);

    // --- geometry -----------------------------------------------------------
    // The screen height: 25 or 43.
    int rows() const { return rows_; }
    // Switches between 25 and 43 rows; the window becomes the full screen.
    void set_rows(int rows);
    // A cell of the display, in screen coordinates from 1.
    const Cell& cell(int col, int row) const;
    // A cell of the display to write, for backends that write cells (a child's output).
    Cell& cell_at(int col, int row);

    // --- windows and cursor -------------------------------------------------
    // The window, cursor, attribute and fill in force.
    const WindowState& state() const { return state_; }
    // Opens a window of width x height with its origin at the cursor, clamped to the
    // screen (0 counts as 1); the cursor goes to the new window's (1, 1).
    void open_window(int width, int height);
    // Puts the cursor at (col, row) of the current window and opens a window there.
    void open_window_at(int col, int row, int width, int height);
    // Makes the whole screen the window (80 x rows), cursor at (1, 1).
    void full_window();
    // Moves the cursor to (col, row) of the window, clamped to the window.
    void move_to(int col, int row);
    // The cursor, relative to the window.
    int col() const { return state_.col; }
    int row() const { return state_.row; }
    // The size of the window (several screens find their last rows from the height).
    int window_height() const { return state_.height; }
    int window_width() const { return state_.width; }

    // --- output ---------------------------------------------------------------
    // Writes code page 437 text at the cursor; CR, LF, BEL and BS act, other
    // control codes show their glyphs.
    void write(std::string_view text);
    // Writes every byte as its glyph, control codes included.
    void write_raw(std::string_view text);
    // Writes one Unicode character at the cursor (output of child programs); the
    // control codes act as in write().
    void write_char32(char32_t ch);
    // A text variable of a fixed capacity: its first capacity characters, then blanks
    // to the capacity; in trimmed mode its trailing blanks are left out and nothing is added.
    void write_item(std::string_view value, std::size_t capacity);
    // Carriage return and line feed.
    void newline();
    // Cursor to column 1.
    void carriage_return();
    // Cursor one row down; on the window's last row the window scrolls up one row.
    void line_feed();
    // Counts a bell; the backend that shows the screen sounds it.
    void bell() { ++bells_; }
    // Bells rung so far.
    std::uint64_t bells() const { return bells_; }
    // Trimmed mode: items show without trailing blanks; field entries end when full.
    void set_trimmed(bool on) { trimmed_ = on; }
    // Whether trimmed mode is on.
    bool trimmed() const { return trimmed_; }
    // Vertical mode: the cursor moves down after each character instead of right.
    void set_vertical(bool on) { vertical_ = on; }
    // Whether vertical mode is on.
    bool vertical() const { return vertical_; }
    // Long rows, for a run whose rows are printed rather than shown: text written past
    // the right edge of a full-width window is kept beyond the row's last column instead
    // of landing in it, and whole_row_text() and the rows that scroll off carry it.
    void set_long_rows(bool on) { long_rows_ = on; }

    // --- specials ---------------------------------------------------------------
    // The clear operations write the fill cell; with fill character 0 they only recolour.
    // The shifting operations bring in the fill cell too, a blank when the fill character is 0.
    // From the cursor to the window's right edge.
    void clear_to_eol();
    // From the cursor to the end of its row, then every row below it in the window.
    void clear_to_end_of_window();
    // The whole window; the cursor goes to (1, 1).
    void clear_window();
    // Rows from the cursor row down move one down (the last is lost); the cursor row is filled.
    void insert_line();
    // Rows below the cursor row move one up; the window's bottom row is filled.
    void delete_line();
    // The rest of the row moves one right (its last cell is lost); the cursor cell is filled.
    void insert_blank();
    // The rest of the row moves one left; the fill cell enters at the window's right edge.
    void delete_char();
    // Reverse video: the last colour pair with foreground and background exchanged.
    void set_reverse(bool on);
    // Bright: attribute bit 3.
    void set_bright(bool on);
    // Blink: attribute bit 7.
    void set_blink(bool on);
    // Sets the colour pair: replaces attribute bits 0-6 (reverse and bright end), keeps blink.
    void set_colour(int fg, int bg);
    // The character the clear operations write; 0: recolour only.
    void set_fill_char(std::uint8_t ch);
    // A monochrome display ignores colour requests: the pair stays 7 on 0.
    void set_monochrome(bool on);
    // Whether the display is monochrome.
    bool monochrome() const { return monochrome_; }
    // The attribute byte that output is written in.
    std::uint8_t attribute() const;

    // --- frames -----------------------------------------------------------------
    // Draws a box from a descriptor (column, row, height, width, style, keep
    // interior, keep window, reverse); short descriptors read missing fields as 0
    // or off, a style of 00 or above 7 reuses the style drawn last.
    void draw_box(std::string_view descriptor);
    // Draws a line from a descriptor (column, row, length, style, orientation, reverse).
    void draw_line(std::string_view descriptor);

    // --- save areas (numbered 1 to 4; other numbers are ignored) ------------------
    // Copies the display and the window state (window, cursor, attribute, fill) into an area.
    void save(int area);
    // Puts an area's cells on the display and its window state back in force.
    void restore(int area);
    // Directs output into a save area's copy of the screen, until direct_to_display();
    // the hardware cursor does not follow output meanwhile.
    void direct_to(int area);
    // Output goes to the display again.
    void direct_to_display();
    // The area output goes to; 0: the display.
    int directed_area() const { return directed_area_; }

    // --- cursor tracking ----------------------------------------------------------
    // With tracking off output leaves the hardware cursor alone; turning it on moves
    // the hardware cursor to the layer's cursor.
    void set_tracking(bool on);
    // Whether the hardware cursor follows output.
    bool tracking() const { return tracking_; }
    // The shown cursor, in screen coordinates.
    int hardware_col() const { return hw_col_; }
    int hardware_row() const { return hw_row_; }

    // --- whole-screen views -------------------------------------------------------
    // Rows scrolled off the top of the screen (by a full-width window at row 1), oldest
    // first, as UTF-8 without trailing blanks; the oldest go beyond kScrollbackLimit.
    const std::deque<std::string>& scrolled_off() const { return scrolled_off_; }
    // Hands each row that scrolls off the top of the screen to a receiver as it leaves,
    // instead of keeping it in scrolled_off(): a headless run prints it then, whatever its
    // number. An empty receiver: rows are kept again.
    void set_scroll_receiver(std::function<void(std::string_view)> receiver);
    // Puts back a transcript of scrolled-off rows (the screen carried across a chain).
    void set_scrolled_off(std::deque<std::string> lines);
    // Puts back a window state (the screen carried across a chain); the window is clamped.
    void set_state(const WindowState& state);
    // Every row as UTF-8 text, trailing blanks removed, one line per row.
    std::string dump_text() const;
    // Every row's attribute bytes as two hexadecimal digits per cell.
    std::string dump_attrs() const;
    // One row as UTF-8, trailing blanks removed.
    std::string row_text(int row) const;
    // One row as row_text() gives it, followed by the text kept beyond its last column.
    std::string whole_row_text(int row) const;
    // A counter that changes whenever a cell of the display changes (for backends).
    std::uint64_t generation() const { return generation_; }

  private:
    // The cells of a whole screen. Rows are reached through an order table, so that a
    // full-width window scrolls by turning row numbers round instead of moving cells.
    struct Grid {
        Grid();
        Cell* row(int screen_row) {
            return &cells[static_cast<std::size_t>(
                              order[static_cast<std::size_t>(screen_row - 1)]) *
                          kColumns];
        }
        const Cell* row(int screen_row) const {
            return &cells[static_cast<std::size_t>(
                              order[static_cast<std::size_t>(screen_row - 1)]) *
                          kColumns];
        }
        // The text written beyond a row's last column (long rows).
        std::string& beyond(int screen_row) {
            return beyond_rows[order[static_cast<std::size_t>(screen_row - 1)]];
        }
        const std::string& beyond(int screen_row) const {
            return beyond_rows[order[static_cast<std::size_t>(screen_row - 1)]];
        }
        // Rows first..last (screen rows) move up by one; row first comes back as row last.
        void rotate_up(int first, int last);
        // Rows first..last move down by one; row last comes back as row first.
        void rotate_down(int first, int last);

        std::array<Cell, kColumns * kMaxRows> cells{};
        std::array<std::uint8_t, kMaxRows> order{};
        std::array<std::string, kMaxRows> beyond_rows{};
    };
    struct SaveArea {
        Grid cells{};
        WindowState state;
    };
    // A save area made blank the first time it is used, since most runs use none,
    // and copied with the screen.
    class LazySaveArea {
      public:
        LazySaveArea() = default;
        LazySaveArea(const LazySaveArea& other) { *this = other; }
        LazySaveArea& operator=(const LazySaveArea& other) {
            if (this != &other)
                area_ = other.area_ ? std::make_unique<SaveArea>(*other.area_) : nullptr;
            return *this;
        }
        LazySaveArea(LazySaveArea&&) = default;
        LazySaveArea& operator=(LazySaveArea&&) = default;
        ~LazySaveArea() = default;

        SaveArea& get() {
            if (!area_) area_ = std::make_unique<SaveArea>();
            return *area_;
        }

      private:
        std::unique_ptr<SaveArea> area_;
    };

    Grid& target();
    SaveArea& save_area(int number) { return areas_[static_cast<std::size_t>(number - 1)].get(); }
    Cell& target_cell(int screen_col, int screen_row);
    void write_text(std::string_view text, bool raw);
    void put_run(std::string_view run);
    void write_byte(std::uint8_t byte, bool raw);
    void put_glyph(char32_t ch);
    bool long_row() const;
    bool past_the_edge() const;
    void keep_beyond(int screen_row, std::string_view run);
    void backspace();
    void scroll_window_up();
    void fill_cells(int screen_row, int first_col, int last_col);
    Cell shift_fill() const;
    void select_style(int style);
    void settle();
    void settle_after_output();
    void clamp_cursor();

    int rows_;
    Grid display_{};
    std::array<LazySaveArea, kSaveAreas> areas_;
    int directed_area_ = 0;  // 0: the display
    WindowState state_;
    bool trimmed_ = false;
    bool vertical_ = false;
    bool long_rows_ = false;
    // Long rows: the cursor stands past the window's last cell, which this output wrote
    // (wrote_last_cell_, until the output ends) or the output before it (past_edge_,
    // until the cursor moves).
    bool wrote_last_cell_ = false;
    bool past_edge_ = false;
    bool monochrome_ = false;
    bool tracking_ = true;
    int hw_col_ = 1;
    int hw_row_ = 1;
    int current_style_ = 6;
    std::deque<std::string> scrolled_off_;
    std::function<void(std::string_view)> scroll_receiver_;
    std::string scroll_line_;  // the row handed to the receiver; its storage is reused
    std::uint64_t generation_ = 0;
    std::uint64_t bells_ = 0;
};

}  // namespace tuvo
