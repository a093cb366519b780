// The list browser: the one scrolling-list engine behind the file-list screen,
// the directory tree, the subdirectory picker, the duplicates and the help
// topics. It paints a page of a table, reads keys, moves the current entry,
// scrolls the list window by one line (a line feed at its bottom row, an
// inserted line at its top), pages, and finds an entry by its first letter.
// A line style plugs in how an entry's line is written and what the keys of
// its key set do; the browser hands a key to the style by its position in the
// key set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "screen/keyboard.h"
#include "screen/screen.h"

namespace tuvo {

class ListBrowser;

// What a key handler asks the browser to do next.
enum class KeyResult {
    wait,       // wait for the next key (the screen is as the handler left it)
    repaint,    // paint the page again from the top entry, then wait
    done,       // end as Esc does
    cancelled,  // end as Ctrl+C does
    leave,      // end at once, the screen left as it is
};

// How the browse ended.
enum class BrowseResult { done, cancelled, left };

class LineStyle {
  public:
    virtual ~LineStyle() = default;
    // Writes the line of an entry (1-based) from the cursor at column 1 of its row.
    virtual void write_line(ListBrowser& browser, std::size_t index) = 0;
    // The rows the line of an entry takes (an entry may bring a heading line of its own);
    // a page holds the entries whose lines fit whole.
    virtual int rows_of(std::size_t /*index*/) const { return 1; }
    // Blanks count rows of the list area from row on, below the last entry of a short page.
    virtual void clear_rows(ListBrowser& browser, int row, int count) = 0;
    // The character of an entry that the letter search compares.
    virtual char search_character(std::size_t index) const = 0;
    // Handles the extended key at a 1-based position of the key set.
    virtual KeyResult on_key(ListBrowser& browser, std::size_t position) = 0;
    // Handles a typed character: the letter search unless the style has its own.
    virtual KeyResult on_letter(ListBrowser& browser, std::uint8_t character);
    // Told when the user leaves with Ctrl+C.
    virtual void on_cancel() {}
};

// Where the list stands and what keys it takes, in the window current when the
// browse starts.
struct BrowserLayout {
    std::span<const std::uint8_t> key_set;  // scan codes of the extended keys taken
    int first_row = 1;                      // row of the first list line
    int width = 80;                         // columns of the list area, from column 1
    int page_height = 1;                    // list lines on screen
    std::size_t entry_count = 0;
    int restore_area = 1;  // the save area put back at Esc and Ctrl+C (0: none)
    // Enter does what Ins of the key set does, for keyboards without an Insert key
    // (where Ins chooses an entry, not where it marks one).
    bool enter_as_ins = false;
};

// A column of a list area, counted from column 1 of the browser's window.
struct ListColumn {
    int col;
    int width;
};

// Blanks count rows of the columns from row on (in the current window), leaving what lies
// between them (a table's separators) as it stands.
void clear_list_columns(Screen& screen, int row, int count, std::span<const ListColumn> columns);

class ListBrowser {
  public:
    ListBrowser(Screen& screen, Keyboard& keyboard, LineStyle& style, const BrowserLayout& layout);

    // Paints the first page shown and reads keys until the user leaves. In a pipe run,
    // where nobody turns the pages, prints every page once as it stands and ends as Esc does.
    BrowseResult browse();

    // Paints the page from the top entry (the current entry stays current).
    void paint_page();
    // Writes the line of the current entry again in its row.
    void rewrite_current_line();
    // Moves by one of the common movement keys (Down, Up, PgUp, PgDn, Home, End,
    // Left, Right) given by its scan code; Wait for any other key.
    KeyResult movement(std::uint8_t scan_code);
    // Makes the entry after the current one (wrapping) whose search character is
    // the typed one (in capitals) current, paging to it when it is off the page.
    KeyResult letter_search(std::uint8_t character);
    // The first entry becomes the top and the current entry.
    void restart();
    // An entry becomes the top and the current entry.
    void show_from(std::size_t index);
    // Makes an entry current; when it lies off the page, the page that holds it
    // (pages counted from entry 1) becomes the page shown and Repaint is answered.
    KeyResult go_to(std::size_t index);

    // The screen and the keyboard the browser works with, for the line styles.
    Screen& screen() { return screen_; }
    Keyboard& keyboard() { return keyboard_; }
    // The entry on the first list line.
    std::size_t top() const { return top_; }
    // The entry the cursor is on.
    std::size_t current() const { return current_; }
    // The row of the current entry, in the browser's window.
    int current_row() const { return first_row_ + static_cast<int>(current_ - top_); }
    // The number of entries browsed.
    std::size_t entry_count() const { return entry_count_; }
    // Changes the number of entries (after one was removed); the current entry stays on the list.
    void set_entry_count(std::size_t count);
    // The list area: its first row, its width from column 1 and its height in lines.
    int first_row() const { return first_row_; }
    int width() const { return width_; }
    int page_height() const { return page_height_; }
    // Whether an entry lies on the page shown.
    bool on_page(std::size_t index) const {
        return index >= top_ && index < top_ + static_cast<std::size_t>(page_height_);
    }
    // Puts back the window that was current when the browse started.
    void enter_base_window();

  private:
    Key read_key();
    BrowseResult print_every_page();
    // Paints the page from the top entry; the entry after the last one painted.
    std::size_t paint_from_top();
    void open_list_window();
    void write_line_at(std::size_t index, int row);
    KeyResult scroll_down();
    KeyResult scroll_up();
    BrowseResult finish(BrowseResult result);

    Screen& screen_;
    Keyboard& keyboard_;
    LineStyle& style_;
    std::span<const std::uint8_t> key_set_;
    int first_row_;
    int width_;
    int page_height_;
    std::size_t entry_count_;
    int restore_area_;
    bool enter_as_ins_;
    std::size_t top_ = 1;
    std::size_t current_ = 1;
    WindowState base_{};
};

}  // namespace tuvo
