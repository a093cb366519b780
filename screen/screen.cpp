// The text-screen model: window geometry and clamping, attribute rules, text
// output and its control codes, the clear/insert/delete specials, frames and
// lines from descriptors, and the save areas that output can be directed into.
#include "screen/screen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"

namespace tuvo {
namespace {

// Horizontal, vertical, top-left, top-right, bottom-left, bottom-right as the box routine
// reads them; left end, horizontal fill, right end, top end, vertical fill, bottom end as
// the line routine reads them.
constexpr std::array<BoxStyle, 7> kBoxStyles = {{
    {{0x20, 0x20, 0x20, 0xD1, 0xB3, 0xC1}},  // 1: vertical line, double top to single bottom
    {{0xC3, 0xC4, 0xB4, 0xC2, 0xB3, 0xC1}},  // 2: single line in a single frame
    {{0xCC, 0xCD, 0xB9, 0xCB, 0xBA, 0xCA}},  // 3: double line in a double frame
    {{0xC7, 0xC4, 0xB6, 0xD1, 0xB3, 0xCF}},  // 4: single line in a double frame
    {{0xC6, 0xCD, 0xB5, 0xD2, 0xBA, 0xD0}},  // 5: double line in a single frame
    {{0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}},  // 6: single frame
    {{0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}},  // 7: double frame
}};

constexpr int kDefaultStyle = 6;
constexpr std::size_t kMaxEdgeLength = 80;

// A fixed-width field of a descriptor: its digits as a number, 0 where the text
// ends early; a character that is not a digit counts as 0.
int descriptor_number(std::string_view descriptor, std::size_t offset, std::size_t width) {
    // Digits are gathered from left to right: "07" gives 0 * 10 + 7 = 7. A blank still takes up
    // its place, so " 7" is 7 but "7 " is 70.
    int value = 0;
    for (std::size_t i = offset; i < offset + width; ++i) {
        const char c = i < descriptor.size() ? descriptor[i] : '0';
        value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return value;
}

bool descriptor_flag(std::string_view descriptor, std::size_t offset) {
    return offset < descriptor.size() && descriptor[offset] == '1';
}

struct BoxDescriptor {
    int col, row, height, width, style;
    bool keep_interior, keep_window, reverse;
};

BoxDescriptor parse_box(std::string_view d) {
    // The values go in by position, so they must keep the order of the struct's fields.
    // "0503102006" gives column 5, row 3, height 10, width 20, style 6. The three flags at offsets
    // 10 to 12 lie past its end and read as off.
    return {descriptor_number(d, 0, 2), descriptor_number(d, 2, 2), descriptor_number(d, 4, 2),
            descriptor_number(d, 6, 2), descriptor_number(d, 8, 2), descriptor_flag(d, 10),
            descriptor_flag(d, 11),     descriptor_flag(d, 12)};
}

struct LineDescriptor {
    int col, row, length, style;
    bool horizontal, reverse;
};

LineDescriptor parse_line(std::string_view d) {
    // "1005300211" gives column 10, row 5, length 30, style 2, horizontal and reverse. Here the
    // style stands at offset 6, not at 8 as in a box, because a line has one size instead of two.
    return {descriptor_number(d, 0, 2), descriptor_number(d, 2, 2), descriptor_number(d, 4, 2),
            descriptor_number(d, 6, 2), descriptor_flag(d, 8),      descriptor_flag(d, 9)};
}

// An end character, the fill character length - 2 times, the other end; at most 80 long.
std::string edge_string(std::uint8_t first, std::uint8_t fill, std::uint8_t last, int length) {
    // A negative length is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number and so into an edge of 80.
    const auto n = std::min(static_cast<std::size_t>(std::max(length, 0)), kMaxEdgeLength);
    if (n == 0) return {};
    std::string edge(n, static_cast<char>(fill));
    // The first character wins at length 1, and the last one is set only from length 2 on. Length
    // 5 gives first, three fills, last. Length 0 has returned already, since front() needs a
    // character.
    edge.front() = static_cast<char>(first);
    if (n > 1) edge.back() = static_cast<char>(last);
    return edge;
}

// Replaces text with the cells as UTF-8, trailing blanks left out. A double-width
// character is written once, its right half not at all, and a character's combining
// marks follow it.
void cells_to_utf8(const Cell* cells, int count, std::string& text) {
    // Only blanks without combining marks are dropped, so a mark set on a trailing blank keeps its
    // cell in the text. Attributes don't count: a coloured blank at the end is dropped too.
    int used = count;
    while (used > 0 && cells[used - 1].ch == U' ' && cells[used - 1].marks[0] == 0)
        --used;
    // Most rows are plain ASCII: those cells become their bytes directly.
    text.assign(static_cast<std::size_t>(used), '\0');
    int i = 0;
    for (; i < used; ++i) {
        const Cell& cell = cells[i];
        if (cell.ch >= 0x80 || cell.wide_tail || cell.marks[0] != 0) break;
        text[static_cast<std::size_t>(i)] = static_cast<char>(cell.ch);
    }
    // Cuts the text back to the cells copied so far. The next loop goes on from the same i, so the
    // cell that stopped the fast pass is the first one it handles.
    text.resize(static_cast<std::size_t>(i));
    for (; i < used; ++i) {
        if (cells[i].wide_tail) {
            // A right half that no longer forms a pair with the cell before it becomes one blank,
            // which keeps the characters after it in their columns.
            if (i > 0 && wide_pair(cells[i - 1], cells[i])) continue;
            text += ' ';
            continue;
        }
        cp437::append_utf8(text, cells[i].ch);
        for (char32_t mark : cells[i].marks) {
            if (mark == 0) break;
            cp437::append_utf8(text, mark);
        }
    }
}

// After a row's text as cells_to_utf8 gives it: the text kept beyond its last column,
// with the blanks at the row's end that the row's text leaves out.
void append_beyond(const Cell* cells, const std::string& beyond, std::string& text) {
    if (beyond.empty()) return;
    // Finds the row's end by the same test as cells_to_utf8, and the two must stay alike. If the
    // last two cells are blank, used is 78 and two blanks go in, so the kept text starts after
    // column 80.
    int used = Screen::kColumns;
    while (used > 0 && cells[used - 1].ch == U' ' && cells[used - 1].marks[0] == 0)
        --used;
    text.append(static_cast<std::size_t>(Screen::kColumns - used), ' ');
    text += beyond;
}

// The glyph of a byte; the printable ASCII bytes show as themselves.
char32_t glyph_of(char byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    // Byte 0x7F is left out of the direct range and goes through the code page table, as do the
    // control codes and the upper half.
    return b >= 0x20 && b < 0x7F ? char32_t{b} : cp437::to_unicode(b);
}

// The control codes that act in written text: bell, backspace, line feed, carriage return.
constexpr bool acts_in_text(char c) {
    return c == '\a' || c == '\b' || c == '\n' || c == '\r';
}

}  // namespace

const BoxStyle& box_style(int style) {
    // The range is checked before the subtraction below, so that style 0 cannot become a huge
    // index.
    if (style < 1 || style > static_cast<int>(kBoxStyles.size())) style = kDefaultStyle;
    return kBoxStyles[static_cast<std::size_t>(style - 1)];
}

Screen::Grid::Grid() {
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint8_t>(i);
}

void Screen::Grid::rotate_up(int first, int last) {
    // The row numbers count from 1 and last is included, hence first - 1 and an end of begin() +
    // last. With rows 1 to 3 in the order 0, 1, 2, the result is 1, 2, 0. The text beyond each row
    // moves along, since it is found through the same table.
    const auto begin = order.begin() + (first - 1);
    std::rotate(begin, begin + 1, order.begin() + last);
}

void Screen::Grid::rotate_down(int first, int last) {
    const auto end = order.begin() + last;
    // The opposite turn: 0, 1, 2 becomes 2, 0, 1. The storage of row last comes back as row first
    // with its old contents, which the caller must overwrite.
    std::rotate(order.begin() + (first - 1), end - 1, end);
}

Screen::Screen(int rows) : rows_(rows == kMaxRows ? kMaxRows : 25) {
    full_window();
}

// --- geometry -------------------------------------------------------------------

void Screen::set_rows(int rows) {
    // Any number other than 43 counts as 25, as in the constructor. The window limits use rows_,
    // so it must be set before full_window().
    rows_ = rows == kMaxRows ? kMaxRows : 25;
    // Rows outside the mode are blank, so that switching back shows no stale text.
    for (int row = rows_ + 1; row <= kMaxRows; ++row) {
        std::fill_n(display_.row(row), kColumns, Cell{});
        display_.beyond(row).clear();
    }
    full_window();
    ++generation_;
}

const Cell& Screen::cell(int col, int row) const {
    col = std::clamp(col, 1, kColumns);
    row = std::clamp(row, 1, kMaxRows);
    return display_.row(row)[col - 1];
}

Cell& Screen::cell_at(int col, int row) {
    // Counted before the caller has written anything, because the returned reference gives no
    // later sign of a change. A backend that writes cells should fetch each one here instead of
    // keeping the reference.
    ++generation_;
    col = std::clamp(col, 1, kColumns);
    row = std::clamp(row, 1, kMaxRows);
    return display_.row(row)[col - 1];
}

Screen::Grid& Screen::target() {
    // The one place that chooses between the display and a save area. Writing, scrolling, filling
    // and shifting reach their cells through it, while cell(), save() and the row views read the
    // display directly.
    return directed_area_ == 0 ? display_ : save_area(directed_area_).cells;
}

Cell& Screen::target_cell(int screen_col, int screen_row) {
    return target().row(screen_row)[screen_col - 1];
}

// --- windows and cursor ---------------------------------------------------------

void Screen::open_window(int width, int height) {
    // Both origins are worked out before the state changes, since they depend on the old window
    // and its cursor. With the origin at column 10 and the cursor at column 5, the new window
    // starts at column 14.
    const int origin_col = state_.origin_col + state_.col - 1;
    const int origin_row = state_.origin_row + state_.row - 1;
    state_.origin_col = origin_col;
    state_.origin_row = origin_row;
    // The width is limited to what is left of the screen: from column 14 at most 80 - 13 = 67
    // columns. A window may reach outside the one it was opened from, because only the screen
    // limits it.
    state_.width = std::clamp(width, 1, kColumns - (origin_col - 1));
    state_.height = std::clamp(height, 1, rows_ - (origin_row - 1));
    state_.col = 1;
    state_.row = 1;
    settle();
}

void Screen::open_window_at(int col, int row, int width, int height) {
    // The move clamps the position to the current window, so the new window's origin lies inside
    // the old one even if the requested position does not.
    move_to(col, row);
    open_window(width, height);
}

void Screen::full_window() {
    state_.origin_col = 1;
    state_.origin_row = 1;
    state_.width = kColumns;
    state_.height = rows_;
    state_.col = 1;
    state_.row = 1;
    settle();
}

void Screen::move_to(int col, int row) {
    state_.col = col;
    state_.row = row;
    clamp_cursor();
    settle();
}

void Screen::clamp_cursor() {
    state_.col = std::clamp(state_.col, 1, state_.width);
    state_.row = std::clamp(state_.row, 1, state_.height);
}

// --- output ---------------------------------------------------------------------

void Screen::write(std::string_view text) {
    write_text(text, false);
}

void Screen::write_raw(std::string_view text) {
    write_text(text, true);
}

void Screen::write_text(std::string_view text, bool raw) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        // Horizontal text is cut into runs that put_run writes in one pass: "ab", line feed, "cd"
        // makes a run, a single byte and a run. Raw text is one run to its end. In vertical mode
        // no run is formed and each byte goes through write_byte, which moves the cursor down.
        if (!vertical_) {
            end = raw ? text.size() : i;
            while (end < text.size() && !acts_in_text(text[end]))
                ++end;
        }
        if (end == i) {
            write_byte(static_cast<std::uint8_t>(text[i]), raw);
            ++i;
            continue;
        }
        put_run(text.substr(i, end - i));
        i = end;
    }
    // Settling once for the whole text means that backends see one change of the generation for a
    // run of characters, apart from those that control codes make on the way.
    settle_after_output();
}

bool Screen::long_row() const {
    // A narrower window never keeps text beyond its edge, because the kept text belongs to the
    // whole screen row.
    return long_rows_ && !vertical_ && state_.origin_col == 1 && state_.width == kColumns;
}

bool Screen::past_the_edge() const {
    // The column alone is not enough: after a plain move to column 80 the cell there is still to
    // be written. The two flags tell that case from text that has already filled it.
    return long_row() && state_.col == kColumns && (past_edge_ || wrote_last_cell_);
}

void Screen::keep_beyond(int screen_row, std::string_view run) {
    std::string& beyond = target().beyond(screen_row);
    for (const char byte : run)
        cp437::append_utf8(beyond, glyph_of(byte));
    // Set even for an empty run. put_run relies on this when a run ends exactly in column 80, so
    // that the next text goes beyond the cell instead of over it.
    wrote_last_cell_ = true;
}

void Screen::put_run(std::string_view run) {
    const int screen_row = state_.origin_row + state_.row - 1;
    if (past_the_edge()) {
        keep_beyond(screen_row, run);
        return;
    }
    // Across the row in one pass. At the window's edge the cursor stays, so the
    // characters beyond it all land in the last cell and the run's last one remains;
    // long rows keep them beyond it instead.
    Cell* cells = target().row(screen_row) + (state_.origin_col - 1);
    const std::uint8_t attr = attribute();
    // The cells left, counting the one under the cursor: at column 78 of 80 there are 3. A run of
    // 5 then shows 3 characters and leaves the cursor at column 80. An ordinary row ends with the
    // fifth character in its last cell; a long row keeps the fourth and fifth beyond it.
    const auto room = static_cast<std::size_t>(state_.width - state_.col + 1);
    const std::size_t shown = std::min(run.size(), room);
    Cell* at = cells + (state_.col - 1);
    for (std::size_t k = 0; k < shown; ++k)
        at[k] = Cell{glyph_of(run[k]), attr};
    state_.col = static_cast<int>(std::min<std::size_t>(
        static_cast<std::size_t>(state_.col) + run.size(), static_cast<std::size_t>(state_.width)));
    wrote_last_cell_ = false;
    // A run shorter than the room has not touched the last cell, so the text kept beyond the row
    // stays as it is.
    if (run.size() < room) return;
    if (long_row()) {
        // The last cell has just been written anew, so the text kept from an earlier writing no
        // longer follows it and is dropped first.
        target().beyond(screen_row).clear();
        keep_beyond(screen_row, run.substr(room));
    } else if (run.size() > room) {
        cells[state_.width - 1] = Cell{glyph_of(run.back()), attr};
    }
}

void Screen::write_char32(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F) {
        // The narrowing cast loses nothing, as only codes below 0x20 and 0x7F come here. Those
        // that don't act in text show the glyph of their byte.
        write_byte(static_cast<std::uint8_t>(ch), false);
    } else {
        put_glyph(ch);
    }
    settle_after_output();
}

void Screen::write_item(std::string_view value, std::size_t capacity) {
    value = value.substr(0, capacity);
    if (trimmed_) {
        const auto end = value.find_last_not_of(' ');
        // An item of blanks only has no last character to find and becomes empty. With capacity 5,
        // "ab" followed by one blank shows as "ab" in trimmed mode and otherwise gets two more
        // blanks.
        value = end == std::string_view::npos ? std::string_view{} : value.substr(0, end + 1);
        write(value);
        return;
    }
    write(value);
    write(std::string(capacity - value.size(), ' '));
}

void Screen::write_byte(std::uint8_t byte, bool raw) {
    if (!raw) {
        switch (byte) {
            case 7:
                bell();
                return;
            case 8:
                backspace();
                return;
            case 10:
                line_feed();
                return;
            case 13:
                carriage_return();
                return;
            default:
                break;
        }
    }
    put_glyph(cp437::to_unicode(byte));
}

void Screen::put_glyph(char32_t ch) {
    const int screen_row = state_.origin_row + state_.row - 1;
    if (past_the_edge()) {
        cp437::append_utf8(target().beyond(screen_row), ch);
        return;
    }
    target_cell(state_.origin_col + state_.col - 1, screen_row) = Cell{ch, attribute()};
    wrote_last_cell_ = long_row() && state_.col == kColumns;
    if (wrote_last_cell_) target().beyond(screen_row).clear();
    // At the window's edge the cursor stays, so the next character overwrites the last one.
    if (vertical_) {
        if (state_.row < state_.height) ++state_.row;
    } else {
        if (state_.col < state_.width) ++state_.col;
    }
}

void Screen::backspace() {
    // The cursor leaves the place past the edge, so the next character goes into a cell again. The
    // character stepped over is not erased, and at column 1 the cursor stays.
    past_edge_ = wrote_last_cell_ = false;
    if (state_.col > 1) --state_.col;
}

void Screen::newline() {
    carriage_return();
    line_feed();
}

void Screen::carriage_return() {
    state_.col = 1;
    settle();
}

void Screen::line_feed() {
    // The column is kept; newline() is the call that also returns to column 1. The cursor stays on
    // the last row when the window scrolls.
    if (state_.row < state_.height) {
        ++state_.row;
    } else {
        scroll_window_up();
    }
    settle();
}

void Screen::scroll_window_up() {
    const int left = state_.origin_col;
    const int top = state_.origin_row;
    const int bottom = top + state_.height - 1;
    // Only rows of the display that leave through the top of the screen are recorded. Output into
    // a save area, a narrower window or one that starts lower scrolls without a record. This must
    // come before the rows are turned, while row 1 still holds the leaving text.
    if (directed_area_ == 0 && top == 1 && left == 1 && state_.width == kColumns) {
        if (scroll_receiver_) {
            cells_to_utf8(&target_cell(1, 1), kColumns, scroll_line_);
            append_beyond(&target_cell(1, 1), target().beyond(1), scroll_line_);
            // The receiver gets a view of a buffer that the next scrolled row overwrites, so it
            // must copy the text if it needs it after returning.
            scroll_receiver_(scroll_line_);
        } else {
            // Once the record is full, the oldest line's storage takes the new one.
            std::string line;
            if (scrolled_off_.size() >= kScrollbackLimit) {
                line = std::move(scrolled_off_.front());
                scrolled_off_.pop_front();
            }
            cells_to_utf8(&target_cell(1, 1), kColumns, line);
            append_beyond(&target_cell(1, 1), target().beyond(1), line);
            scrolled_off_.push_back(std::move(line));
        }
    }
    if (state_.width == kColumns) {
        target().rotate_up(top, bottom);
    } else {
        // From the top down, so that each row is copied upwards before it is overwritten itself. A
        // narrower window must move its cells, because turning the row order would take the
        // columns beside it along.
        for (int row = top; row < bottom; ++row)
            std::copy_n(&target_cell(left, row + 1), state_.width, &target_cell(left, row));
    }
    const Cell blank = shift_fill();
    std::fill_n(&target_cell(left, bottom), state_.width, blank);
    if (state_.width == kColumns) target().beyond(bottom).clear();
}

// --- specials ---------------------------------------------------------------------

void Screen::fill_cells(int screen_row, int first_col, int last_col) {
    // Text beyond the row goes only when the fill reaches column 80 and writes characters.
    // Recolouring alone, with fill character 0, leaves it.
    if (last_col == kColumns && state_.fill_char != 0) target().beyond(screen_row).clear();
    const std::uint8_t attr = attribute();
    for (int col = first_col; col <= last_col; ++col) {
        Cell& c = target_cell(col, screen_row);
        if (state_.fill_char != 0) {
            c = Cell{cp437::to_unicode(state_.fill_char), attr};
        } else {
            c.attr = attr;
        }
    }
}

Cell Screen::shift_fill() const {
    // Unlike a clear, a shift needs a real character for the cell it opens, so fill character 0
    // gives a blank here.
    return Cell{state_.fill_char == 0 ? U' ' : cp437::to_unicode(state_.fill_char), attribute()};
}

void Screen::clear_to_eol() {
    const int row = state_.origin_row + state_.row - 1;
    fill_cells(row, state_.origin_col + state_.col - 1, state_.origin_col + state_.width - 1);
    settle();
}

void Screen::clear_to_end_of_window() {
    clear_to_eol();
    const int last_col = state_.origin_col + state_.width - 1;
    for (int row = state_.row + 1; row <= state_.height; ++row)
        fill_cells(state_.origin_row + row - 1, state_.origin_col, last_col);
    settle();
}

void Screen::clear_window() {
    const int last_col = state_.origin_col + state_.width - 1;
    for (int row = 1; row <= state_.height; ++row)
        fill_cells(state_.origin_row + row - 1, state_.origin_col, last_col);
    state_.col = 1;
    state_.row = 1;
    settle();
}

void Screen::insert_line() {
    const int left = state_.origin_col;
    const int cursor_row = state_.origin_row + state_.row - 1;
    const int bottom = state_.origin_row + state_.height - 1;
    if (state_.width == kColumns) {
        target().rotate_down(cursor_row, bottom);
    } else {
        // From the bottom up, the reverse of scrolling, because each row is copied into the one
        // below it. The other order would repeat the cursor row down the window.
        for (int row = bottom; row > cursor_row; --row)
            std::copy_n(&target_cell(left, row - 1), state_.width, &target_cell(left, row));
    }
    std::fill_n(&target_cell(left, cursor_row), state_.width, shift_fill());
    if (state_.width == kColumns) target().beyond(cursor_row).clear();
    settle();
}

void Screen::delete_line() {
    const int left = state_.origin_col;
    const int bottom = state_.origin_row + state_.height - 1;
    const int cursor_row = state_.origin_row + state_.row - 1;
    if (state_.width == kColumns) {
        target().rotate_up(cursor_row, bottom);
    } else {
        for (int row = cursor_row; row < bottom; ++row)
            std::copy_n(&target_cell(left, row + 1), state_.width, &target_cell(left, row));
    }
    std::fill_n(&target_cell(left, bottom), state_.width, shift_fill());
    if (state_.width == kColumns) target().beyond(bottom).clear();
    settle();
}

void Screen::insert_blank() {
    const int row = state_.origin_row + state_.row - 1;
    Cell* first = &target_cell(state_.origin_col + state_.col - 1, row);
    Cell* last = &target_cell(state_.origin_col + state_.width - 1, row);
    // Copied from the right end, since source and target overlap by all but one cell. In the last
    // column the range is empty and only the fill is written.
    std::copy_backward(first, last, last + 1);
    *first = shift_fill();
    settle();
}

void Screen::delete_char() {
    const int row = state_.origin_row + state_.row - 1;
    Cell* first = &target_cell(state_.origin_col + state_.col - 1, row);
    Cell* last = &target_cell(state_.origin_col + state_.width - 1, row);
    // Here the cells move left, so a copy from the left end reads each one before it is
    // overwritten.
    std::copy(first + 1, last + 1, first);
    *last = shift_fill();
    settle();
}

void Screen::set_reverse(bool on) {
    state_.reverse = on;
}

void Screen::set_bright(bool on) {
    state_.bright = on;
}

void Screen::set_blink(bool on) {
    state_.blink = on;
}

void Screen::set_colour(int fg, int bg) {
    if (monochrome_) return;
    state_.fg = static_cast<std::uint8_t>(fg & 0x0F);
    // The background has three bits, because the fourth would land on bit 7 of the attribute,
    // which is blink.
    state_.bg = static_cast<std::uint8_t>(bg & 0x07);
    state_.reverse = false;
    state_.bright = false;
}

void Screen::set_fill_char(std::uint8_t ch) {
    state_.fill_char = ch;
}

void Screen::set_monochrome(bool on) {
    monochrome_ = on;
    if (on) {
        state_.fg = 7;
        state_.bg = 0;
    }
}

std::uint8_t Screen::attribute() const {
    // Reversed, the foreground's bright bit has no place in the background.
    const int pair =
        state_.reverse ? ((state_.fg & 0x07) << 4) | state_.bg : (state_.bg << 4) | state_.fg;
    return static_cast<std::uint8_t>(pair | (state_.bright ? 0x08 : 0) | (state_.blink ? 0x80 : 0));
}

// --- frames -------------------------------------------------------------------------

void Screen::select_style(int style) {
    // A number outside the table leaves the last style in force, for boxes and lines alike, so
    // box_style() is given a valid number from here.
    if (style >= 1 && style <= static_cast<int>(kBoxStyles.size())) current_style_ = style;
}

void Screen::draw_box(std::string_view descriptor) {
    const BoxDescriptor d = parse_box(descriptor);
    select_style(d.style);
    const auto& [h, v, tl, tr, bl, br] = box_style(current_style_).chars;
    const std::string left_edge = edge_string(tl, v, bl, d.height);

    if (d.reverse) set_reverse(true);
    const std::uint8_t old_fill = state_.fill_char;
    // The horizontal edges are drawn by clearing two rows with the edge character as the fill. The
    // caller's fill character must be back before the interior is cleared, or that would be filled
    // with the edge character.
    state_.fill_char = h;
    open_window_at(d.col, d.row, d.width, d.height);
    clear_to_eol();
    set_vertical(true);
    // Written in vertical mode from the top row down. If the screen cuts the window to 5 rows and
    // the edge has 10 characters, the last six land one after another in row 5, so the bottom
    // corner remains there.
    write_raw(left_edge);
    move_to(2, d.height);
    clear_to_eol();
    move_to(d.width, 1);
    state_.fill_char = old_fill;
    std::string right_edge = left_edge;
    if (!right_edge.empty()) {
        right_edge.front() = static_cast<char>(tr);
        if (right_edge.size() > 1) right_edge.back() = static_cast<char>(br);
    }
    write_raw(right_edge);
    set_vertical(false);

    // The interior is taken from the frame as drawn, so that a frame cut at the
    // screen edge keeps its edges out of the interior.
    const int frame_width = state_.width;
    const int frame_height = state_.height;
    move_to(2, 2);
    open_window(frame_width - 2, frame_height - 2);
    set_reverse(false);
    // Runs with reverse off, so only the edges take the reversed colours. A frame with no more
    // than two columns or rows has no interior, and the window, at least 1 by 1, would lie on the
    // frame itself.
    if (!d.keep_interior && frame_width > 2 && frame_height > 2) clear_window();
    if (!d.keep_window) full_window();
    settle();
}

void Screen::draw_line(std::string_view descriptor) {
    const LineDescriptor d = parse_line(descriptor);
    if (d.reverse) set_reverse(true);
    select_style(d.style);
    const auto& [left, h_fill, right, top, v_fill, bottom] = box_style(current_style_).chars;
    std::string line;
    if (d.horizontal) {
        line = edge_string(left, h_fill, right, d.length);
    } else {
        set_vertical(true);
        line = edge_string(top, v_fill, bottom, d.length);
    }
    // The position counts from the current window's origin, and unlike draw_box() no window is
    // opened, so the line stays within the window in force.
    move_to(d.col, d.row);
    // Written in trimmed mode: trailing blanks are not shown.
    const auto end = line.find_last_not_of(' ');
    write_raw(end == std::string::npos ? std::string_view{}
                                       : std::string_view(line).substr(0, end + 1));
    set_vertical(false);
    set_reverse(false);
}

// --- save areas -----------------------------------------------------------------------

void Screen::save(int area) {
    if (area < 1 || area > kSaveAreas) return;
    SaveArea& a = save_area(area);
    // Always taken from the display, even while output is directed into an area.
    a.cells = display_;
    a.state = state_;
}

void Screen::restore(int area) {
    if (area < 1 || area > kSaveAreas) return;
    const SaveArea& a = save_area(area);
    display_ = a.cells;
    state_ = a.state;
    clamp_cursor();
    // Counted here because settle() leaves the generation alone while output is directed into an
    // area, although the display has just been replaced.
    ++generation_;
    settle();
}

void Screen::set_state(const WindowState& state) {
    state_ = state;
    // The origin is clamped first, since the limits of width and height are worked out from it,
    // and the cursor last, since it depends on both.
    state_.origin_col = std::clamp(state_.origin_col, 1, kColumns);
    state_.origin_row = std::clamp(state_.origin_row, 1, rows_);
    state_.width = std::clamp(state_.width, 1, kColumns - (state_.origin_col - 1));
    state_.height = std::clamp(state_.height, 1, rows_ - (state_.origin_row - 1));
    clamp_cursor();
    settle();
}

void Screen::set_scroll_receiver(std::function<void(std::string_view)> receiver) {
    scroll_receiver_ = std::move(receiver);
}

void Screen::set_scrolled_off(std::deque<std::string> lines) {
    while (lines.size() > kScrollbackLimit)
        lines.pop_front();
    scrolled_off_ = std::move(lines);
}

void Screen::direct_to(int area) {
    if (area < 1 || area > kSaveAreas) return;
    // The window and cursor are not switched: output goes on in the same state, only into other
    // cells.
    directed_area_ = area;
}

void Screen::direct_to_display() {
    directed_area_ = 0;
    // Settles at once, so that the shown cursor catches up with the moves made while output went
    // to an area.
    settle();
}

// --- cursor tracking ---------------------------------------------------------------------

void Screen::set_tracking(bool on) {
    tracking_ = on;
    settle();
}

void Screen::settle_after_output() {
    // Output that ends past the edge leaves the cursor there until it moves.
    const bool past_edge = wrote_last_cell_;
    settle();
    past_edge_ = past_edge;
}

void Screen::settle() {
    past_edge_ = wrote_last_cell_ = false;
    // Output into a save area changes nothing on the display, so neither the shown cursor nor the
    // generation moves.
    if (directed_area_ != 0) return;
    if (tracking_) {
        hw_col_ = state_.origin_col + state_.col - 1;
        hw_row_ = state_.origin_row + state_.row - 1;
    }
    ++generation_;
}

// --- whole-screen views -------------------------------------------------------------------

std::string Screen::row_text(int row) const {
    if (row < 1 || row > rows_) return {};
    std::string text;
    cells_to_utf8(display_.row(row), kColumns, text);
    return text;
}

std::string Screen::whole_row_text(int row) const {
    std::string text = row_text(row);
    if (row >= 1 && row <= rows_) append_beyond(display_.row(row), display_.beyond(row), text);
    return text;
}

std::string Screen::dump_text() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) {
        // Uses row_text(), so text kept beyond long rows is not in the dump; whole_row_text()
        // gives it.
        text += row_text(row);
        text += '\n';
    }
    return text;
}

std::string Screen::dump_attrs() const {
    std::string text;
    // Two digits and the terminating null that snprintf writes.
    char hex[3];
    for (int row = 1; row <= rows_; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            std::snprintf(hex, sizeof hex, "%02X", cell(col, row).attr);
            text += hex;
        }
        text += '\n';
    }
    return text;
}

}  // namespace tuvo
