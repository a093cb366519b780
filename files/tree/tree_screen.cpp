// The tree screen: its frame as data, the tree line style with its key set as
// a table, the re-sorting keys and the key summary.
#include "files/tree/tree_screen.h"

#include <array>
#include <string>

#include "command/vocabulary/file_entry.h"
#include "files/tree/directory_tree.h"
#include "files/tree/key_summary.h"
#include "screen/field_entry.h"
#include "screen/list_browser.h"
#include "screen/questions.h"

namespace tuvo {
namespace {

constexpr int kFirstRow = 6;
constexpr int kListWidth = 79;
constexpr int kRowsBesideTheList = 6;  // the page height is the screen rows less these

// The whole-screen single frame (43 rows, so that it fits either height), the
// line under the title, the double line under the headings and the two
// column separators.
constexpr std::string_view kFrame = "01014380061";
constexpr std::array<std::string_view, 4> kFrameLines = {"010380021", "010580051", "06053901",
                                                         "150539"};
constexpr int kTitleCol = 2;
constexpr int kTitleRow = 2;
constexpr int kHelpHintCol = 72;
constexpr std::string_view kHelpHint = "F10 Help";
constexpr int kHeadingRow = 4;
constexpr int kLeftOutCol = 17;
constexpr std::string_view kHeadings =
    "\xB3"
    "Files   Bytes   Path       Totals:";

// The list columns between the separators, blanked below the last entry of a page.
constexpr std::array<ListColumn, 3> kListColumns = {{{2, 4}, {7, 8}, {16, 64}}};

// The key summary of F10: a double box in the menu colours with its titles on
// its edges, and the continue prompt on the screen's last row.
constexpr std::string_view kHelpBox = "630815150701";
constexpr std::array<PlacedText, 5> kHelpLines = {{
    {1, 8, "  F1 - name"},
    {1, 9, "  F2 - size"},
    {1, 11, " Ins/\x11\xD9 chdir"},
    {1, 12, " Esc - done"},
    {1, 13, "  ^C - quit"},
}};
constexpr std::array<PlacedText, 4> kHelpTitles = {{
    {67, 8, " Page "},
    {63, 11, " Move "},
    {63, 15, " Sort "},
    {63, 18, " Other "},
}};

// A count in a field of `width`: the number, or in thousands (K) or millions (M)
// rounded up when it does not fit.
std::string count_field(std::uint64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    for (const auto& [unit, marker] : {std::pair{1000ULL, 'K'}, std::pair{1000000ULL, 'M'}}) {
        if (text.size() <= width) break;
        text = std::to_string((value + unit - 1) / unit) + marker;
    }
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

class TreeStyle : public LineStyle {
  public:
    explicit TreeStyle(ProgramState& state) : state_(state), tree_(state.tree) {
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            key_set_[i] = kKeys[i].scan_code;
    }

    void write_line(ListBrowser& browser, std::size_t index) override {
        const TreeDirectory& directory = tree_.directories[index - 1];
        std::string path = directory.path;
        path.resize(TreeTable::kPathWidth, ' ');
        browser.screen().write_raw("\xB3" + count_field(directory.files, 4) + "\xB3" +
                                   size_text(directory.bytes, 8) + "\xB3" + path);
    }
    void clear_rows(ListBrowser& browser, int row, int count) override {
        clear_list_columns(browser.screen(), row, count, kListColumns);
    }
    char search_character(std::size_t index) const override {
        const std::string& path = tree_.directories[index - 1].path;
        return path.size() > 1 ? path[1] : ' ';
    }
    KeyResult on_key(ListBrowser& browser, std::size_t position) override {
        const KeyRow& row = kKeys[position - 1];
        return (this->*row.handler)(browser, row.scan_code);
    }

    std::span<const std::uint8_t> key_set() const { return key_set_; }
    std::size_t chosen = 0;

  private:
    using Handler = KeyResult (TreeStyle::*)(ListBrowser&, std::uint8_t scan_code);
    struct KeyRow {
        std::uint8_t scan_code;
        Handler handler;
    };
    static const std::array<KeyRow, 13> kKeys;

    KeyResult move(ListBrowser& browser, std::uint8_t scan_code) {
        return browser.movement(scan_code);
    }
    KeyResult choose(ListBrowser& browser, std::uint8_t) {
        chosen = browser.current() - 1;
        return KeyResult::leave;
    }
    KeyResult nothing(ListBrowser&, std::uint8_t) { return KeyResult::wait; }
    KeyResult sort_by_path(ListBrowser& browser, std::uint8_t) {
        order_tree(tree_, TreeOrder::by_path);
        browser.restart();
        return KeyResult::repaint;
    }
    KeyResult sort_by_size(ListBrowser& browser, std::uint8_t) {
        order_tree(tree_, TreeOrder::by_size);
        browser.restart();
        return KeyResult::repaint;
    }
    KeyResult help(ListBrowser& browser, std::uint8_t);

    ProgramState& state_;
    TreeTable& tree_;
    std::array<std::uint8_t, 13> key_set_{};
};

const std::array<TreeStyle::KeyRow, 13> TreeStyle::kKeys = {{
    {scan::kDown, &TreeStyle::move},
    {scan::kUp, &TreeStyle::move},
    {scan::kPgUp, &TreeStyle::move},
    {scan::kPgDn, &TreeStyle::move},
    {scan::kHome, &TreeStyle::move},
    {scan::kEnd, &TreeStyle::move},
    {scan::kLeft, &TreeStyle::move},
    {scan::kRight, &TreeStyle::move},
    {scan::kIns, &TreeStyle::choose},
    {scan::kDel, &TreeStyle::nothing},
    {scan::function_key(2), &TreeStyle::sort_by_size},
    {scan::function_key(1), &TreeStyle::sort_by_path},
    {scan::function_key(10), &TreeStyle::help},
}};

KeyResult TreeStyle::help(ListBrowser& browser, std::uint8_t) {
    Screen& screen = browser.screen();
    screen.save(3);
    screen.set_colour(state_.settings.menu_fg, state_.settings.menu_bg);
    draw_key_summary(screen, kHelpBox, kHelpLines, kHelpTitles);
    // The prompt is wider than the box: it stands on the screen's last row.
    screen.full_window();
    screen.move_to(1, screen.rows());
    write_continue_prompt(screen);
    screen.clear_to_eol();
    read_raw_key(screen, browser.keyboard());
    screen.restore(3);
    return KeyResult::wait;
}

void draw_tree_frame(Screen& screen, const TreeTable& tree) {
    screen.full_window();
    screen.clear_window();
    screen.draw_box(kFrame);
    for (std::string_view line : kFrameLines)
        screen.draw_line(line);
    screen.full_window();
    screen.move_to(kTitleCol, kTitleRow);
    screen.write_raw("Tree of " + std::string(1, tree.drive) + ":" + tree.root);
    screen.move_to(kHelpHintCol, kTitleRow);
    screen.write_raw(kHelpHint);
    screen.move_to(1, kHeadingRow);
    screen.write_raw(std::string(kHeadings) + count_field(tree.total_files, 5) + " files  " +
                     size_text(tree.total_bytes, 8) + " bytes  " +
                     count_field(tree.directories.size(), 3) + " directories");
    // On the bottom edge, where it hides no entry.
    if (const std::string left_out = left_out_line(tree); !left_out.empty()) {
        screen.move_to(kLeftOutCol, screen.rows());
        screen.write_raw(" " + left_out + " ");
    }
}

}  // namespace

TreeScreenOutcome show_tree_screen(ProgramState& state) {
    Screen& screen = state.screen;
    print_screen_before_list_in_pipe_run(screen, state.keyboard);
    screen.save(1);
    screen.set_tracking(false);
    draw_tree_frame(screen, state.tree);

    TreeStyle style(state);
    BrowserLayout layout;
    layout.key_set = style.key_set();
    layout.first_row = kFirstRow;
    layout.width = kListWidth;
    layout.page_height = screen.rows() - kRowsBesideTheList;
    layout.enter_as_ins = true;
    layout.entry_count = state.tree.directories.size();
    ListBrowser browser(screen, state.keyboard, style, layout);
    TreeScreenOutcome outcome;
    switch (browser.browse()) {
        case BrowseResult::done:
            break;
        case BrowseResult::cancelled:
            outcome.end = TreeScreenOutcome::End::cancelled;
            break;
        case BrowseResult::left:
            screen.restore(1);
            outcome.end = TreeScreenOutcome::End::change_directory;
            outcome.chosen = style.chosen;
            break;
    }
    return outcome;
}

}  // namespace tuvo
