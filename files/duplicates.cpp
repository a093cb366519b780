// The duplicates: collecting the names of every tree directory, the groups of
// equal names, and their screen, browsed in line style 4: a group's first entry
// brings the name line above its directory line, the page always starts with a
// group, and the keys move by whole groups.
#include "files/duplicates.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "command/vocabulary/line_split.h"
#include "files/compare_search.h"
#include "platform/text.h"
#include "screen/keys.h"
#include "screen/list_browser.h"
#include "screen/questions.h"
#include "system/drive_services.h"
#include "system/file_search.h"
#include "system/selection.h"

namespace tuvo {
namespace {

constexpr int kSaveArea = 1;
// A different area from the list's own, because help opens while area 1 still holds the screen
// saved before browsing.
constexpr int kHelpSaveArea = 3;
constexpr std::string_view kFrameLine = "010380051";
constexpr std::string_view kHelpBox = "630808150701";
constexpr std::array<std::string_view, 6> kHelpLines = {" PgUp \xB3 PgDn", " Home \xB3 End",
                                                        " 1st letter",     "F1- file info",
                                                        " Esc - done",     "  ^C - quit"};
constexpr int kHelpColumn = 72;
constexpr int kFirstRow = 4;
constexpr int kListWidth = 78;
// The line window starts at column 1, so the bar takes one column and 78 remain for text; clearing
// to its end stops at column 79.
constexpr int kLineWindowWidth = 79;
constexpr int kFileInfoHeadingColumn = 59;
constexpr int kFileInfoColumn = 56;
constexpr std::string_view kBar = "\xB3";
// Below the last entry: everything between the frame's edges.
constexpr std::array<ListColumn, 1> kClearedColumns = {{{2, kListWidth}}};

// The key set of the duplicates screen; a key's place selects its handler.
constexpr std::array<std::uint8_t, 6> kKeySet = {scan::kF10,  scan::kHome, scan::kEnd,
                                                 scan::kPgUp, scan::kPgDn, scan::kF1};
// The values count from 1 and must keep the order of kKeySet: scan::kPgUp is its fourth key and
// page_up is 4. A key added to one needs its place in the other.
enum KeyPlace { help = 1, home, end, page_up, page_down, file_information };

bool same_name(const DuplicateEntry& a, const DuplicateEntry& b) {
    return a.name == b.name;
}

// Name first, so that namesakes become neighbours, then the position in the tree, so that a group
// lists its directories in tree order.
bool before(const DuplicateEntry& a, const DuplicateEntry& b) {
    const int order = std::memcmp(a.name.data(), b.name.data(), kNameWidth);
    return order != 0 ? order < 0 : a.directory < b.directory;
}

// A tree directory's path as shown: without trailing blanks.
std::string_view tree_path(const TreeDirectory& directory) {
    // Cuts the path to 64 characters for display only; changing directory uses the uncut path.
    return trim_right(std::string_view(directory.path).substr(0, 64));
}

// Collects the files of every tree directory that match the input specification;
// false when Ctrl+C stopped the collecting.
bool collect_names(ProgramState& state, ExecutionContext& context,
                   std::vector<DuplicateEntry>& entries) {
    const char drive = context.input_drive;
    // Name and extension are joined without the dot, the form in which RecordSearch takes its
    // pattern.
    const std::string pattern11 = context.input.name_pattern + context.input.extension_pattern;
    const SelectionCriteria criteria = selection_criteria(context.parse, context.input);
    // The search below yields bare names, so this one default record stands in for the record of
    // every file during selection.
    const DirectoryRecord no_record;
    // Reports how many entries were collected when the capacity or the memory runs out. Both
    // callers then return true, so the entries gathered so far are still grouped and shown.
    const auto full = [&] {
        state.screen.write("Processing " + std::to_string(entries.size()) + " files");
        state.screen.newline();
    };
    const std::vector<TreeDirectory>& directories = state.tree.directories;
    ProgressLine::Pass progress(state.progress, "Duplicates in", directories.size(), "directory");
    // The 0-based number is stored in each entry as its link to the directory, so the tree's
    // directories must keep their order as long as the entries are in use. Only the progress
    // display counts from 1.
    for (std::size_t number = 0; number < directories.size(); ++number) {
        progress.at_file(number + 1, tree_path(directories[number]));
        // Checked once per directory, before it is entered; a directory already being read is
        // finished first.
        if (state.keyboard.break_requested()) {
            quit_command(state, context);
            return false;
        }
        // The pattern carries no path, so the search depends on this change of directory. After a
        // failed change it would read the directory entered before and list its files a second
        // time; the directory is skipped instead.
        if (state.drives.change_directory(drive, trim_right(directories[number].path)) !=
            platform::DosStatus::ok)
            continue;
        RecordSearch search(state.drives, drive, pattern11);
        while (const std::optional<std::string> name = search.next_file_name()) {
            if (!select_entry(*name, no_record, CommandId::duplicates, criteria)) continue;
            // Tested after selection and before adding, so only a matching file can end the
            // collecting, and the list stops exactly at its capacity.
            if (entries.size() == kDuplicateListCapacity) {
                full();
                return true;
            }
            DuplicateEntry entry;
            entry.name = list_name(*name);
            // The cast keeps 16 bits, so the link holds only for positions up to 65535.
            entry.directory = static_cast<std::uint16_t>(number);
            try {
                // When the vector cannot grow, push_back leaves its contents as they were, so the
                // entries collected earlier stay usable.
                entries.push_back(entry);
            } catch (const std::bad_alloc&) {
                full();
                return true;
            }
        }
    }
    return true;
}

// Line style 4 over the kept groups.
class DuplicatesStyle : public LineStyle {
  public:
    // Keeps references, so the entries must outlive the style and stay unchanged, with their group
    // marks already set. The starts are gathered in ascending order: marks "A", blank, "B", blank,
    // blank give 1 and 3.
    DuplicatesStyle(ProgramState& state, const ExecutionContext& context,
                    const std::vector<DuplicateEntry>& entries)
        : state_(state), context_(context), entries_(entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].group_mark != ' ') group_starts_.push_back(i + 1);
    }

    void write_line(ListBrowser& browser, std::size_t index) override {
        Screen& screen = browser.screen();
        const DuplicateEntry& entry = this->entry(index);
        // Taken before line_window replaces the window. For a group's first entry on row 4, the
        // name goes to row 4 and the directory to row 5.
        const int row = screen.row();
        if (entry.group_mark != ' ') {
            line_window(screen, row);
            screen.write(kBar);
            screen.write(std::string_view(entry.name.data(), entry.name.size()));
            // Wipes what a longer line of the previous page left behind.
            screen.clear_to_eol();
        }
        line_window(screen, entry.group_mark != ' ' ? row + 1 : row);
        screen.write(kBar);
        screen.write("  ");
        screen.write(tree_path(state_.tree.directories[entry.directory]));
        screen.clear_to_eol();
    }

    // Must agree with the rows write_line fills, or the page layout drifts: a group of three files
    // takes four rows, one for the name and three for the directories.
    int rows_of(std::size_t index) const override { return entry(index).group_mark != ' ' ? 2 : 1; }

    void clear_rows(ListBrowser& browser, int row, int count) override {
        clear_list_columns(browser.screen(), row, count, kClearedColumns);
    }

    char search_character(std::size_t index) const override { return entry(index).group_mark; }

    KeyResult on_key(ListBrowser& browser, std::size_t position) override {
        // Every move is reckoned from the group at the top of the page, there being no separate
        // current group.
        const std::size_t group = group_at_top(browser);
        switch (position) {
            case help:
                show_help();
                return KeyResult::wait;
            case home:
                return show_group(browser, 0);
            case end:
                // Needs at least one group, or the subtraction would wrap. run_duplicates opens
                // the screen only for a non-empty list, whose first entry starts a group.
                return show_group(browser, group_starts_.size() - 1);
            case page_up:
                if (group == 0) return KeyResult::wait;
                return show_group(browser, group - 1);
            case page_down:
                if (group + 1 >= group_starts_.size()) return KeyResult::wait;
                return show_group(browser, group + 1);
            case file_information:
                show_file_information(browser, group);
                // No repaint is asked for, since rewriting the directory lines would clear the
                // information just written beside them.
                return KeyResult::wait;
            default:
                return KeyResult::wait;
        }
    }

    // The next group after the one at the top, wrapping, whose name begins with the letter.
    KeyResult on_letter(ListBrowser& browser, std::uint8_t character) override {
        // Folds only a to z, so "m" finds names beginning with "M"; digits and other characters
        // are compared as typed.
        const char wanted = static_cast<char>(
            character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character);
        const std::size_t groups = group_starts_.size();
        const std::size_t group = group_at_top(browser);
        // Starts after the top group and tries that group last. With five groups and number 3 at
        // the top the order is 4, 0, 1, 2, 3, so repeating a letter cycles through its groups.
        for (std::size_t step = 1; step <= groups; ++step) {
            const std::size_t candidate = (group + step) % groups;
            if (search_character(group_starts_[candidate]) == wanted)
                return show_group(browser, candidate);
        }
        return KeyResult::wait;
    }

  private:
    // The browser counts entries from 1, the vector from 0; index 0 is not valid here.
    const DuplicateEntry& entry(std::size_t index) const { return entries_[index - 1]; }

    static void line_window(Screen& screen, int row) {
        screen.full_window();
        screen.open_window_at(1, row, kLineWindowWidth, 1);
    }

    // Finds the group's number from the entry at the top: with starts 1, 3 and 6, a top of 3 gives
    // 1. This relies on the top being a group's first entry; from the middle of a group the
    // following one would be found.
    std::size_t group_at_top(const ListBrowser& browser) const {
        const auto found =
            std::lower_bound(group_starts_.begin(), group_starts_.end(), browser.top());
        return static_cast<std::size_t>(found - group_starts_.begin());
    }

    // Takes a 0-based group number, which must exist, and puts its first entry at the top, the
    // condition group_at_top relies on.
    KeyResult show_group(ListBrowser& browser, std::size_t group) {
        browser.show_from(group_starts_[group]);
        return KeyResult::repaint;
    }

    void show_help() {
        Screen& screen = state_.screen;
        screen.save(kHelpSaveArea);
        screen.set_colour(state_.settings.menu_fg, state_.settings.menu_bg);
        screen.draw_box(kHelpBox);
        for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
            screen.move_to(1, static_cast<int>(i) + 1);
            screen.write(kHelpLines[i]);
        }
        // The prompt is wider than the box: it stands on the screen's last row.
        screen.full_window();
        press_any_key(state_);
        screen.restore(kHelpSaveArea);
    }

    // The size, date and time of every file of the group, each on its directory line.
    void show_file_information(ListBrowser& browser, std::size_t group) {
        Screen& screen = state_.screen;
        const char drive = context_.input_drive;
        screen.move_to(kFileInfoHeadingColumn, kFirstRow);
        screen.write("Bytes   Date    Time");
        // The last row of the list: with 25 screen rows the page has 21, so 4 + 21 - 1 = 24. A
        // group longer than the page is cut there.
        const int last_row = browser.first_row() + browser.page_height() - 1;
        const std::size_t first = group_starts_[group];
        // One past the group's last entry. The last group has no successor, so the end comes from
        // the entry count: with starts 1 and 3 and five entries, it covers 3 to 5 and this is 6.
        const std::size_t after =
            group + 1 < group_starts_.size() ? group_starts_[group + 1] : entries_.size() + 1;
        int row = kFirstRow + 1;
        // The row advances together with the index, even when a file is skipped, so each size
        // stays beside its own directory. The first directory stands one row below the name.
        for (std::size_t index = first; index < after && row <= last_row; ++index, ++row) {
            const DuplicateEntry& file = entry(index);
            if (state_.drives.change_directory(
                    drive, trim_right(state_.tree.directories[file.directory].path)) !=
                platform::DosStatus::ok)
                continue;
            // Drops the dot at position 8 to get the search form: "README  .TXT" becomes "README
            // TXT".
            std::string name11(file.name.begin(), file.name.begin() + 8);
            name11.append(file.name.begin() + 9, file.name.end());
            RecordSearch search(state_.drives, drive, name11);
            const std::optional<DirectoryHit> hit = search.next();
            // A file no longer found leaves its line without information.
            if (!hit) continue;
            screen.move_to(kFileInfoColumn, row);
            screen.write(display_size(hit->record.size) + " " + display_date(hit->record.date) +
                         " " + display_time(hit->record.time));
        }
    }

    ProgramState& state_;
    const ExecutionContext& context_;
    const std::vector<DuplicateEntry>& entries_;
    std::vector<std::size_t> group_starts_;  // 1-based indices of the groups' first entries
};

void browse_duplicates(ProgramState& state, ExecutionContext& context,
                       const std::vector<DuplicateEntry>& entries) {
    Screen& screen = state.screen;
    print_screen_before_list_in_pipe_run(screen, state.keyboard);
    screen.save(kSaveArea);
    screen.full_window();
    screen.clear_window();
    const int rows = screen.rows();
    // The row count goes into the middle of the box description, 25 giving "01012580061", so it
    // must have two digits to keep the later characters in place.
    screen.draw_box("0101" + std::to_string(rows) + "80061");
    screen.draw_line(kFrameLine);
    screen.move_to(2, 2);
    screen.write(trim_right(command_row(context.parse.command).op_name));
    screen.write(" ");
    screen.write(trim_right(context.input.normalized));
    screen.move_to(kHelpColumn, 2);
    screen.write("F10 Help");
    screen.full_window();

    DuplicatesStyle style(state, context, entries);
    BrowserLayout layout;
    layout.key_set = kKeySet;
    layout.first_row = kFirstRow;
    layout.width = kListWidth;
    // The list starts at row 4 and ends one row above the screen's last: 25 rows leave 21, rows 4
    // to 24.
    layout.page_height = rows - 4;
    layout.entry_count = entries.size();
    layout.restore_area = kSaveArea;
    ListBrowser browser(screen, state.keyboard, style, layout);
    if (browser.browse() == BrowseResult::cancelled) quit_command(state, context);
}

}  // namespace

// Sorts, then packs the groups to the front in place: A, B, B, C, C, C becomes B, B, C, C, C, with
// marks on the first B and the first C. The write position does not pass the read position, so no
// entry is lost before it is compared.
void keep_duplicate_groups(std::vector<DuplicateEntry>& entries) {
    std::sort(entries.begin(), entries.end(), before);
    std::size_t kept = 0;
    bool open = false;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (!same_name(entries[i], entries[i - 1])) {
            open = false;
            continue;
        }
        // The second namesake proves the group, so its predecessor is written first and given the
        // mark; later members keep their blank mark, which tells the screen to show no name line.
        if (!open) {
            open = true;
            entries[kept] = entries[i - 1];
            entries[kept].group_mark = entries[kept].name[0];
            ++kept;
        }
        entries[kept++] = entries[i];
    }
    // Cuts off the leftovers behind the packed groups; without any duplicates the list becomes
    // empty, which run_duplicates tests for.
    entries.resize(kept);
}

void run_duplicates(ProgramState& state, ExecutionContext& context) {
    state.screen.write("Please wait");
    state.screen.newline();
    std::vector<DuplicateEntry> entries;
    const bool collected = collect_names(state, context, entries);
    // After Ctrl+C neither grouping nor browsing takes place, but control still reaches the return
    // to the user's directory below.
    if (collected) {
        keep_duplicate_groups(entries);
        if (entries.empty()) {
            state.screen.write("No duplicates");
            state.screen.newline();
        } else {
            browse_duplicates(state, context, entries);
        }
    }
    // Collecting and F1 made tree directories current; the user's comes back.
    (void)state.drives.select_drive(context.input_drive);
    (void)state.drives.change_directory(context.input_drive, context.input_directory_saved);
}

}  // namespace tuvo
