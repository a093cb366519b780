// The painter: a copy of what the terminal shows, compared cell by cell.
#include "screen/terminal_painter.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/tty.h"

namespace tuvo {
namespace {

// Unchanged cells between two changed ones that are sent again rather than moved
// over: a cursor move costs about as much as a few cells.
constexpr int kJoinGap = 4;
// The shortest blanks within a row sent as an erase of characters (ESC [ n X); the
// blank end of a row is always sent as an erase (ESC [ K).
constexpr int kShortestBlankRun = 6;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;

// What a character looks like on the terminal in a cell of its own: one column, printable.
char32_t displayable(char32_t ch) {
    if (ch == 0) return U' ';
    return platform::character_columns(ch) == 1 ? ch : U'?';
}

bool blank(const Cell& cell) {
    return (cell.ch == U' ' || cell.ch == 0) && cell.marks[0] == 0 && !cell.wide && !cell.wide_tail;
}

// Whether the cell at col starts a double-width character drawn across two cells.
bool starts_wide(std::span<const Cell> row_cells, int col) {
    const Cell& cell = row_cells[static_cast<std::size_t>(col - 1)];
    return col < TerminalPainter::kColumns &&
           wide_pair(cell, row_cells[static_cast<std::size_t>(col)]) &&
           platform::character_columns(cell.ch) == 2;
}

}  // namespace

TerminalPainter::TerminalPainter(ColourMode mode, bool erase_in_colour)
    : mode_(mode), erase_in_colour_(erase_in_colour) {}

TerminalPainter::Shown& TerminalPainter::shown(int col, int row) {
    return shown_[static_cast<std::size_t>((row - 1) * kColumns + (col - 1))];
}

void TerminalPainter::forget_all() {
    for (Shown& cell : shown_)
        cell.known = false;
}

void TerminalPainter::set_look(std::string& out, std::uint8_t attribute) {
    const Look look = look_of(attribute, mode_);
    append_look_change(out, look_, look);
    look_ = look;
}

void TerminalPainter::reset_look(std::string& out) {
    append_look_change(out, look_, Look{});
    look_ = Look{};
}

void TerminalPainter::clear(std::string& out) {
    // Erased in light grey on black where the terminal erases in colour, or where
    // that is its own look; elsewhere every cell is painted again.
    const Look grey = look_of(kLightGreyOnBlack, mode_);
    const bool in_grey = erase_in_colour_ || grey == Look{};
    if (in_grey) {
        set_look(out, kLightGreyOnBlack);
    } else {
        reset_look(out);
    }
    out += "\x1b[H\x1b[2J";
    cursor_col_ = 1;
    cursor_row_ = 1;
    for (Shown& cell : shown_)
        cell = Shown{Cell{}, in_grey};
}

void TerminalPainter::erase_below(std::string& out, int rows) {
    reset_look(out);
    move_cursor(out, 1, rows + 1);
    out += "\x1b[J";
    for (int row = rows + 1; row <= kMaxRows; ++row) {
        for (int col = 1; col <= kColumns; ++col)
            shown(col, row).known = false;
    }
}

void TerminalPainter::show_lines(std::string& out, const std::vector<std::string>& lines) {
    reset_look(out);
    out += "\x1b[H\x1b[2J";
    cursor_col_ = 0;
    cursor_row_ = 0;
    int row = 1;
    for (const std::string& line : lines) {
        move_cursor(out, 1, row++);
        out += line;
        cursor_col_ = 0;
    }
    forget_all();
}

void TerminalPainter::move_cursor(std::string& out, int col, int row) {
    if (col == cursor_col_ && row == cursor_row_) return;
    std::string move = col == 1 && row == 1
                           ? std::string("\x1b[H")
                           : "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
    if (cursor_row_ != 0) {
        // The same from where the cursor is, where that is shorter: up or down, then to
        // the column (a carriage return or an absolute column also where the cursor
        // waits to wrap after the last column).
        std::string relative;
        const int rows_down = row - cursor_row_;
        if (rows_down != 0) {
            const int count = rows_down > 0 ? rows_down : -rows_down;
            relative =
                "\x1b[" + (count > 1 ? std::to_string(count) : "") + (rows_down > 0 ? 'B' : 'A');
        }
        const bool same_column = cursor_col_ != 0 && col == cursor_col_;
        if (!same_column) {
            if (col == 1) {
                relative += '\r';
            } else if (cursor_col_ != 0 && col == cursor_col_ - 1) {
                relative += '\b';
            } else {
                relative += "\x1b[" + std::to_string(col) + 'G';
            }
        }
        if (relative.size() < move.size()) move = relative;
    }
    out += move;
    cursor_col_ = col;
    cursor_row_ = row;
}

bool TerminalPainter::erasable(std::uint8_t attribute) const {
    // An erase takes the current background at most, never reverse video; where the
    // terminal does not erase in colour, it leaves its own background.
    const Look look = look_of(attribute, mode_);
    if (look.reverse) return false;
    return erase_in_colour_ || look.background == TerminalColour{};
}

void TerminalPainter::paint_run(std::string& out, std::span<const Cell> row_cells, int row,
                                int first, int last) {
    auto cell_at = [&](int col) -> const Cell& {
        return row_cells[static_cast<std::size_t>(col - 1)];
    };
    int col = first;
    while (col <= last) {
        const Cell& cell = cell_at(col);
        if (blank(cell) && erasable(cell.attr)) {
            int end = col;  // the last blank of the same attribute
            while (end < last && blank(cell_at(end + 1)) && cell_at(end + 1).attr == cell.attr)
                ++end;
            if (end - col + 1 >= kShortestBlankRun) {
                move_cursor(out, col, row);
                set_look(out, cell.attr);
                out += "\x1b[" + std::to_string(end - col + 1) + 'X';
                for (int erased = col; erased <= end; ++erased)
                    shown(erased, row) = Shown{cell_at(erased), true};
                col = end + 1;
                continue;
            }
        }
        move_cursor(out, col, row);
        set_look(out, cell.attr);
        const bool wide = starts_wide(row_cells, col);
        cp437::append_utf8(out, wide ? cell.ch : displayable(cell.ch));
        for (char32_t mark : cell.marks) {
            if (mark == 0 || platform::character_columns(mark) != 0) break;
            cp437::append_utf8(out, mark);
        }
        shown(col, row) = Shown{cell, true};
        if (wide) {
            ++col;
            shown(col, row) = Shown{cell_at(col), true};
        }
        ++col;
        // After the last column the cursor waits to wrap: its column is not known.
        cursor_col_ = col <= kColumns ? col : 0;
    }
}

void TerminalPainter::paint(std::string& out, std::span<const Cell> cells, int rows) {
    auto row_cells = [&](int row) {
        return cells.subspan(static_cast<std::size_t>((row - 1) * kColumns), kColumns);
    };
    auto differs = [&](int col, int row) {
        const Shown& now = shown(col, row);
        return !now.known || !(now.cell == row_cells(row)[static_cast<std::size_t>(col - 1)]);
    };
    const int blank_from = blank_rows_from(cells, rows);
    for (int row = 1; row < blank_from; ++row) {
        const std::span<const Cell> this_row = row_cells(row);
        const int tail = blank_tail(this_row);
        int col = 1;
        while (col < tail) {
            if (!differs(col, row)) {
                ++col;
                continue;
            }
            int first = col;
            int last = col;
            for (int next = col + 1; next < tail && next - last <= kJoinGap; ++next) {
                if (differs(next, row)) last = next;
            }
            // The right half of a double-width character is drawn with its left half.
            if (first > 1 && this_row[static_cast<std::size_t>(first - 1)].wide_tail) --first;
            paint_run(out, this_row, row, first, last);
            col = last + 1;
        }
        while (col <= kColumns && !differs(col, row))
            ++col;
        if (col > kColumns) continue;
        // The blank end of the row, erased from where it first differs, or from the
        // cursor where that stands in it already.
        if (cursor_row_ == row && cursor_col_ >= tail && cursor_col_ < col) col = cursor_col_;
        move_cursor(out, col, row);
        set_look(out, this_row[kColumns - 1].attr);
        out += "\x1b[K";
        for (int erased = col; erased <= kColumns; ++erased)
            shown(erased, row) = Shown{this_row[static_cast<std::size_t>(erased - 1)], true};
    }
    if (blank_from <= rows) erase_blank_end(out, cells, rows, blank_from, differs);
}

int TerminalPainter::blank_tail(std::span<const Cell> row_cells) const {
    const Cell& last = row_cells[kColumns - 1];
    if (!blank(last) || !erasable(last.attr)) return kColumns + 1;
    int start = kColumns;
    while (start > 1 && blank(row_cells[static_cast<std::size_t>(start - 2)]) &&
           row_cells[static_cast<std::size_t>(start - 2)].attr == last.attr) {
        --start;
    }
    return start;
}

int TerminalPainter::blank_rows_from(std::span<const Cell> cells, int rows) const {
    const Cell& last = cells[static_cast<std::size_t>(rows * kColumns - 1)];
    if (!blank(last) || !erasable(last.attr)) return rows + 1;
    int first = rows + 1;
    while (first > 1) {
        const auto begin = cells.begin() + static_cast<std::ptrdiff_t>((first - 2) * kColumns);
        if (!std::all_of(begin, begin + kColumns,
                         [&](const Cell& cell) { return blank(cell) && cell.attr == last.attr; })) {
            break;
        }
        --first;
    }
    return first;
}

template <typename Differs>
void TerminalPainter::erase_blank_end(std::string& out, std::span<const Cell> cells, int rows,
                                      int first_blank, const Differs& differs) {
    int first_changed = first_blank;
    while (first_changed <= rows) {
        bool changed = false;
        for (int col = 1; col <= kColumns && !changed; ++col)
            changed = differs(col, first_changed);
        if (changed) break;
        ++first_changed;
    }
    if (first_changed > rows) return;
    const Cell& blank_cell = cells[static_cast<std::size_t>(rows * kColumns - 1)];
    move_cursor(out, 1, first_changed);
    set_look(out, blank_cell.attr);
    out += "\x1b[J";
    for (int row = first_changed; row <= kMaxRows; ++row) {
        for (int col = 1; col <= kColumns; ++col)
            shown(col, row) = Shown{blank_cell, row <= rows};
    }
}

}  // namespace tuvo
