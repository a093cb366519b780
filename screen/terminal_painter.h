// What the terminal backend sends to show the screen's grid: it keeps what the
// terminal shows and sends only the cells that differ, each run of them after
// one cursor move, a blank end of a row as one erase, and the SGR sequence of a
// cell only where its look differs from the one before. The grid is 80 columns
// at the terminal's top-left; the sequences are xterm's.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cell.h"
#include "screen/terminal_colours.h"

namespace tuvo {

class TerminalPainter {
  public:
    static constexpr int kColumns = 80;
    static constexpr int kMaxRows = 43;

    // erase_in_colour: the terminal erases in the current background (terminfo's bce).
    TerminalPainter(ColourMode mode, bool erase_in_colour);

    ColourMode mode() const { return mode_; }

    // Appends what clears the terminal; all of it shows blanks in CGA's light grey on black.
    void clear(std::string& out);
    // Appends what makes rows 1 to rows of the terminal show cells (kColumns cells a row).
    void paint(std::string& out, std::span<const Cell> cells, int rows);
    // Appends what erases the terminal below row rows (after a switch from 43 rows to 25).
    void erase_below(std::string& out, int rows);
    // Appends what clears the terminal and shows lines, from its top, in its own look;
    // every cell is painted again afterwards.
    void show_lines(std::string& out, const std::vector<std::string>& lines);
    // Appends the cursor's move to a column and row (from 1).
    void move_cursor(std::string& out, int col, int row);
    // Appends what gives the terminal its own look back.
    void reset_look(std::string& out);

  private:
    struct Shown {
        Cell cell;
        bool known = false;
    };

    Shown& shown(int col, int row);
    void forget_all();
    void set_look(std::string& out, std::uint8_t attribute);
    void paint_run(std::string& out, std::span<const Cell> row_cells, int row, int first, int last);
    // The first of the rows at the end that are to show only blanks of one attribute
    // that an erase shows (rows + 1: none).
    int blank_rows_from(std::span<const Cell> cells, int rows) const;
    // Erases those rows from the first that differs, if one does.
    template <typename Differs>
    void erase_blank_end(std::string& out, std::span<const Cell> cells, int rows, int first_blank,
                         const Differs& differs);
    // The first column of the blank end of a row that an erase shows (kColumns + 1: none).
    int blank_tail(std::span<const Cell> row_cells) const;
    // Whether an erase shows blanks of this attribute.
    bool erasable(std::uint8_t attribute) const;

    ColourMode mode_;
    bool erase_in_colour_;
    std::array<Shown, static_cast<std::size_t>(kColumns* kMaxRows)> shown_{};
    std::optional<Look> look_;  // the terminal's current look (nullopt: not known)
    int cursor_col_ = 0;        // 0: not known
    int cursor_row_ = 0;
};

}  // namespace tuvo
