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

// The seven box-character styles, numbered from 1.
const BoxStyle& box_style(int style);

class Screen {
  public:
    static constexpr int kColumns = 80;
    static constexpr int kMaxRows = 43;
    static constexpr int kSaveAreas = 4;
    static constexpr std::size_t kScrollbackLimit = 100000;

    explicit Screen(int rows = 25);

    // --- geometry -----------------------------------------------------------
    int rows() const { return rows_; }
    // Switches between 25 and 43 rows; the window becomes the full screen.
    void set_rows(int rows);
    const Cell& cell(int col, int row) const;  // screen coordinates from 1
    Cell& cell_at(int col, int row);           // for backends that write cells (the shell's output)

    // --- windows and cursor -------------------------------------------------
    const WindowState& state() const { return state_; }
    // Opens a window of width x height with its origin at the cursor, clamped to the screen.
    void open_window(int width, int height);
    // Puts the cursor at (col, row) of the current window and opens a window there.
    void open_window_at(int col, int row, int width, int height);
    void full_window();
    void move_to(int col, int row);  // relative to the window, clamped
    int col() const { return state_.col; }
    int row() const { return state_.row; }
    int window_height() const { return state_.height; }
    int window_width() const { return state_.width; }

    // --- output ---------------------------------------------------------------
    // Writes code page 437 text at the cursor; CR, LF, BEL and BS act, other
    // control codes show their glyphs.
    void write(std::string_view text);
    // Writes every byte as its glyph, control codes included.
    void write_raw(std::string_view text);
    // Writes one Unicode character at the cursor (output of child programs).
    void write_char32(char32_t ch);
    // A text variable: its characters, then blanks to its capacity unless trimmed.
    void write_item(std::string_view value, std::size_t capacity);
    void newline();  // carriage return and line feed
    void carriage_return();
    void line_feed();
    void bell();
    void set_trimmed(bool on) { trimmed_ = on; }
    bool trimmed() const { return trimmed_; }
    void set_vertical(bool on) { vertical_ = on; }

    // --- specials ---------------------------------------------------------------
    void clear_to_eol();
    void clear_to_end_of_window();
    void clear_window();
    void insert_line();
    void delete_line();
    void insert_blank();
    void delete_char();
    void set_reverse(bool on);
    void set_bright(bool on);
    void set_blink(bool on);
    void set_colour(int fg, int bg);
    void set_fill_char(std::uint8_t ch);  // 0: recolour only
    void set_monochrome(bool on) { monochrome_ = on; }
    std::uint8_t attribute() const;

    // --- frames -----------------------------------------------------------------
    // Draws a box from a descriptor (column, row, height, width, style, keep
    // interior, keep window, reverse); short descriptors read missing fields as 0.
    void draw_box(std::string_view descriptor);
    // Draws a line from a descriptor (column, row, length, style, orientation, reverse).
    void draw_line(std::string_view descriptor);

    // --- save areas (numbered 1 to 4) -------------------------------------------
    void save(int area);
    void restore(int area);
    // Directs output into a save area's copy of the screen, until direct_to_display().
    void direct_to(int area);
    void direct_to_display();

    // --- cursor tracking ----------------------------------------------------------
    void set_tracking(bool on);
    bool tracking() const { return tracking_; }
    int hardware_col() const { return hw_col_; }  // screen coordinates of the shown cursor
    int hardware_row() const { return hw_row_; }

    // --- whole-screen views -------------------------------------------------------
    // Rows scrolled off the top of the full screen, oldest first, as UTF-8 without trailing blanks.
    const std::deque<std::string>& scrolled_off() const { return scrolled_off_; }
    // Every row as UTF-8 text, trailing blanks removed, one line per row.
    std::string dump_text() const;
    // Every row's attribute bytes as two hexadecimal digits per cell.
    std::string dump_attrs() const;
    // One row as UTF-8, trailing blanks removed.
    std::string row_text(int row) const;
    // A counter that changes whenever a cell of the display changes (for backends).
    std::uint64_t generation() const { return generation_; }

  private:
    using Grid = std::array<Cell, kColumns * kMaxRows>;
    struct SaveArea {
        Grid cells{};
        WindowState state;
        bool trimmed = false;
    };

    Grid& target();
    void put_glyph(char32_t ch);
    void scroll_window_up();
    Cell fill_cell() const;
    void sync_hardware_cursor();
    void clamp_cursor();

    int rows_;
    Grid display_{};
    std::array<SaveArea, kSaveAreas> areas_{};
    int directed_area_ = 0;  // 0: the display
    WindowState state_;
    bool trimmed_ = false;
    bool vertical_ = false;
    bool monochrome_ = false;
    bool tracking_ = true;
    int hw_col_ = 1;
    int hw_row_ = 1;
    int current_style_ = 6;
    std::deque<std::string> scrolled_off_;
    std::uint64_t generation_ = 0;
};

}  // namespace tuvo
