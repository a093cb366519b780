// The list browser: painting, key reading and dispatch by key-set position,
// the common movement keys with one-line scrolling of the list window, paging
// and the letter search.
#include "screen/list_browser.h"

#include <algorithm>

#include "platform/text.h"
#include "screen/field_entry.h"

namespace tuvo {

// Column positions count from the caller's window but are opened from the full screen, so its
// origin is added; both are 1-based, hence the minus 1: origin column 3 and list column 5 give
// screen column 7. The full window is current on return, so the caller must open its own window
// again before writing.
void clear_list_columns(Screen& screen, int row, int count, std::span<const ListColumn> columns) {
    const WindowState base = screen.state();
    for (const ListColumn& column : columns) {
        screen.full_window();
        screen.move_to(base.origin_col + column.col - 1, base.origin_row + row - 1);
        screen.open_window(column.width, count);
        screen.clear_window();
    }
    screen.full_window();
}

KeyResult LineStyle::on_letter(ListBrowser& browser, std::uint8_t character) {
    return browser.letter_search(character);
}

ListBrowser::ListBrowser(Screen& screen, Keyboard& keyboard, LineStyle& style,
                         const BrowserLayout& layout)
    : screen_(screen),
      keyboard_(keyboard),
      style_(style),
      key_set_(layout.key_set),
      first_row_(layout.first_row),
      width_(layout.width),
      page_height_(std::max(layout.page_height, 1)),
      entry_count_(layout.entry_count),
      restore_area_(layout.restore_area),
      enter_as_ins_(layout.enter_as_ins) {}

// The window current at the call is kept as the base for all later positions. Tracking stays off
// while lines are painted; read_key turns it on only for the wait, and finish leaves it on.
BrowseResult ListBrowser::browse() {
    base_ = screen_.state();
    screen_.set_tracking(false);
    if (keyboard_.pipe_run()) return print_every_page();
    paint_page();
    for (;;) {
        Key key = read_key();
        // Enter is translated before the dispatch, so it takes effect only if the key set holds
        // Ins; otherwise the lookup below ignores it.
        if (enter_as_ins_ && key.is(ascii::kEnter)) key = Key::ext(scan::kIns);
        KeyResult result = KeyResult::wait;
        if (key.is(ascii::kEsc)) {
            result = KeyResult::done;
        } else if (key.is(ascii::kCtrlC)) {
            result = KeyResult::cancelled;
        } else if (key.extended) {
            // The style knows a key by its place in the set, not by its code: with the set {72,
            // 80, 82}, scan code 80 is found at offset 1 and handed over as position 2. Reordering
            // a key set therefore changes what its keys do.
            const auto found = std::find(key_set_.begin(), key_set_.end(), key.code);
            if (found == key_set_.end()) continue;
            result = style_.on_key(*this, static_cast<std::size_t>(found - key_set_.begin()) + 1);
        } else {
            result = style_.on_letter(*this, key.code);
        }
        switch (result) {
            case KeyResult::wait:
                break;
            case KeyResult::repaint:
                paint_page();
                break;
            case KeyResult::done:
                return finish(BrowseResult::done);
            case KeyResult::cancelled:
                // The style is told before finish puts the saved screen area back.
                style_.on_cancel();
                return finish(BrowseResult::cancelled);
            case KeyResult::leave:
                return finish(BrowseResult::left);
        }
    }
}

// Each page starts at the entry the last one had no room for. With 50 one-row entries and a height
// of 20, the pages start at 1, 21 and 41; the last paint returns 51, which ends the loop.
BrowseResult ListBrowser::print_every_page() {
    for (;;) {
        const std::size_t next = paint_from_top();
        keyboard_.print_screen();
        if (next > entry_count_) break;
        show_from(next);
    }
    return finish(BrowseResult::done);
}

// Restoring is skipped for a handler that asked to leave, whose screen must stay; tracking comes
// back on in every case.
BrowseResult ListBrowser::finish(BrowseResult result) {
    if (result != BrowseResult::left && restore_area_ != 0) screen_.restore(restore_area_);
    screen_.set_tracking(true);
    return result;
}

// The style may have left another window open, so the base window is entered first; the row is
// counted from it.
Key ListBrowser::read_key() {
    enter_base_window();
    screen_.move_to(1, current_row());
    screen_.set_tracking(true);
    const Key key = read_raw_key(screen_, keyboard_);
    screen_.set_tracking(false);
    return key;
}

// The saved origin is a full-screen position, so the full window must be opened before the cursor
// moves there.
void ListBrowser::enter_base_window() {
    screen_.full_window();
    screen_.move_to(base_.origin_col, base_.origin_row);
    screen_.open_window(base_.width, base_.height);
}

void ListBrowser::open_list_window() {
    enter_base_window();
    screen_.move_to(1, first_row_);
    screen_.open_window(width_, page_height_);
}

void ListBrowser::write_line_at(std::size_t index, int row) {
    enter_base_window();
    screen_.move_to(1, row);
    style_.write_line(*this, index);
}

void ListBrowser::paint_page() {
    (void)paint_from_top();
}

std::size_t ListBrowser::paint_from_top() {
    // A changed top or entry count can leave the current entry outside the page; the cursor then
    // falls back to the top line.
    if (!on_page(current_)) current_ = top_;
    std::size_t index = top_;
    int row = first_row_;
    int lines = 0;
    for (; index <= entry_count_; ++index) {
        const int rows = style_.rows_of(index);
        // An entry that does not fit whole is left for the next page: with a height of 10 and 9
        // rows used, a two-row entry is not begun.
        if (lines + rows > page_height_) break;
        write_line_at(index, row);
        lines += rows;
        row += rows;
    }
    if (lines < page_height_) {
        enter_base_window();
        style_.clear_rows(*this, row, page_height_ - lines);
    }
    enter_base_window();
    return index;
}

void ListBrowser::rewrite_current_line() {
    write_line_at(current_, current_row());
    enter_base_window();
}

// The caller has checked that the cursor is on the bottom line and that another entry follows. Top
// and current advance together, so the cursor keeps its row and only the new bottom line is
// written.
KeyResult ListBrowser::scroll_down() {
    ++top_;
    ++current_;
    // A line feed at the bottom row scrolls the list window up by one line.
    open_list_window();
    screen_.move_to(1, page_height_);
    screen_.newline();
    style_.write_line(*this, current_);
    enter_base_window();
    return KeyResult::wait;
}

// Mirror of scroll_down: the inserted line pushes the rest down, and the new top entry is written
// into the gap.
KeyResult ListBrowser::scroll_up() {
    --top_;
    --current_;
    open_list_window();
    screen_.move_to(1, 1);
    screen_.insert_line();
    style_.write_line(*this, current_);
    enter_base_window();
    return KeyResult::wait;
}

KeyResult ListBrowser::movement(std::uint8_t scan_code) {
    const auto height = static_cast<std::size_t>(page_height_);
    switch (scan_code) {
        case scan::kDown:
            if (current_ >= entry_count_) return KeyResult::wait;
            // The next entry would be below the page: with top 1, height 20 and current 20, 21 >=
            // 21 scrolls.
            if (current_ + 1 >= top_ + height) return scroll_down();
            ++current_;
            return KeyResult::wait;
        case scan::kUp:
            if (current_ <= 1) return KeyResult::wait;
            if (current_ == top_) return scroll_up();
            --current_;
            return KeyResult::wait;
        case scan::kPgUp:
            if (top_ == 1) return KeyResult::wait;
            // The values are unsigned, so the comparison comes before the subtraction: top 5 with
            // height 20 goes to 1 instead of wrapping round.
            top_ = top_ > height ? top_ - height : 1;
            current_ = top_;
            return KeyResult::repaint;
        case scan::kPgDn:
            if (top_ + height > entry_count_) return KeyResult::wait;
            top_ += height;
            current_ = top_;
            return KeyResult::repaint;
        case scan::kHome:
            restart();
            return KeyResult::repaint;
        case scan::kEnd:
            // Fills the last page completely: 50 entries and height 20 give top 31, showing 31 to
            // 50. A list shorter than the page starts at 1.
            top_ = entry_count_ + 1 > height ? entry_count_ + 1 - height : 1;
            current_ = top_;
            return KeyResult::repaint;
        case scan::kLeft:
            current_ = top_;
            return KeyResult::wait;
        case scan::kRight:
            current_ = std::min(top_ + height - 1, entry_count_);
            return KeyResult::wait;
        default:
            return KeyResult::wait;
    }
}

// The typed character is put in capitals, so the style's search characters must be capitals to
// match. An empty list never enters the loop, which keeps the modulo from dividing by zero.
KeyResult ListBrowser::letter_search(std::uint8_t character) {
    const char wanted = static_cast<char>(upper(character));
    for (std::size_t step = 1; step <= entry_count_; ++step) {
        // Step 1 is the entry after the current one and the last step the current one itself; from
        // entry 5 of 5, step 1 gives (4 + 1) % 5 + 1 = 1.
        const std::size_t index = (current_ - 1 + step) % entry_count_ + 1;
        if (style_.search_character(index) == wanted) return go_to(index);
    }
    return KeyResult::wait;
}

KeyResult ListBrowser::go_to(std::size_t index) {
    // The inner maximum keeps the upper bound at 1 or more when the list is empty, as clamp needs
    // its bounds in order.
    current_ = std::clamp<std::size_t>(index, 1, std::max<std::size_t>(entry_count_, 1));
    if (on_page(current_)) return KeyResult::wait;
    const auto height = static_cast<std::size_t>(page_height_);
    // Integer division finds the page start: entry 45 with height 20 gives 44 / 20 * 20 + 1 = 41.
    top_ = (current_ - 1) / height * height + 1;
    return KeyResult::repaint;
}

void ListBrowser::restart() {
    top_ = 1;
    current_ = 1;
}

void ListBrowser::show_from(std::size_t index) {
    top_ = std::clamp<std::size_t>(index, 1, std::max<std::size_t>(entry_count_, 1));
    current_ = top_;
}

// Nothing is painted here; the caller must repaint. If 41 entries shrink to 40 while entry 41 is
// top and current, current becomes 40 and, with height 20, top becomes 21.
void ListBrowser::set_entry_count(std::size_t count) {
    entry_count_ = count;
    current_ = std::clamp<std::size_t>(current_, 1, std::max<std::size_t>(count, 1));
    if (!on_page(current_)) {
        const auto height = static_cast<std::size_t>(page_height_);
        top_ = (current_ - 1) / height * height + 1;
    }
}

}  // namespace tuvo
