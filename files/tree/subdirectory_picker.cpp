// The subdirectory picker: the names from a directory search, the two boxes
// as data, and the picker line style.
#include "files/tree/subdirectory_picker.h"

#include <algorithm>
#include <array>
#include <vector>

#include "files/tree/key_summary.h"
#include "platform/attributes.h"
#include "platform/dos_names.h"
#include "screen/list_browser.h"
#include "system/drive_services.h"

namespace tuvo {
namespace {

constexpr std::size_t kMostNames = 50;

// The key summary: a double box at column 66, row 1, its interior the window.
constexpr std::string_view kHelpBox = "660112150701";
constexpr std::array<PlacedText, 3> kHelpLines = {{
    {1, 8, " Ins/\x11\xD9 chdir"},
    {1, 9, " Esc - done"},
    {1, 10, "  ^C - quit"},
}};
constexpr std::array<PlacedText, 3> kHelpTitles = {{
    {70, 1, " Page "},
    {66, 4, " Move "},
    {66, 8, " Other "},
}};

// The picker box: column 46, row 1, 16 wide, double frame, its height from the names.
constexpr std::string_view kPickerColumnRow = "4601";
constexpr std::string_view kPickerWidthStyleFlags = "160701";
// The two frame rows and the three interior rows above the list: 7 names make a box 12 high, whose
// 10 interior rows leave a page of 7.
constexpr int kRowsBesideTheNames = 5;
constexpr std::array<std::string_view, 2> kPickerTitles = {"    Select    ", " Subdirectory "};
constexpr int kFirstRow = 4;
constexpr int kRowsAboveTheList = 3;

constexpr std::array<std::uint8_t, 9> kKeySet = {scan::kDown, scan::kUp,    scan::kPgUp,
                                                 scan::kPgDn, scan::kHome,  scan::kEnd,
                                                 scan::kLeft, scan::kRight, scan::kIns};
// Key positions count from 1, so this is kIns at index 8 of kKeySet and has to change if that
// entry moves.
constexpr std::size_t kInsPosition = 9;

// The subdirectories of the current directory as plain names, sorted, at most 50.
std::vector<std::string> subdirectory_names(ProgramState& state) {
    std::vector<std::string> names;
    RecordSearch search(state.drives, state.drives.current_drive(), "???????????");
    while (const auto hit = search.next()) {
        if ((hit->record.attribute_bits & platform::attribute::kDirectory) == 0) continue;
        // Skips the "." and ".." entries.
        if (hit->name.front() == '.') continue;
        // The search gives the name as 8 plus 3 characters without a dot, so "SRC     OLD" goes in
        // as "SRC     .OLD"; a name that does not convert is passed over.
        const auto name = platform::DosName::from_normalized(hit->name.substr(0, 8) + "." +
                                                             hit->name.substr(8, 3));
        if (name) names.push_back(name->plain());
    }
    std::sort(names.begin(), names.end());
    // Cutting after the sort keeps the first 50 names in byte order, not the first 50 the search
    // met.
    if (names.size() > kMostNames) names.resize(kMostNames);
    return names;
}

// Keeps a reference to the names and a view of the bright name, so both must outlive it. The
// browser's indexes count from 1, those of the vector from 0.
class PickerStyle : public LineStyle {
  public:
    PickerStyle(const std::vector<std::string>& names, std::string_view bright_name)
        : names_(names), bright_name_(bright_name) {}

    void write_line(ListBrowser& browser, std::size_t index) override {
        Screen& screen = browser.screen();
        std::string line = " " + names_[index - 1];
        line.resize(static_cast<std::size_t>(browser.width()), ' ');
        screen.set_bright(names_[index - 1] == bright_name_);
        screen.write_raw(line);
        screen.set_bright(false);
    }
    void clear_rows(ListBrowser& browser, int row, int count) override {
        Screen& screen = browser.screen();
        for (int i = 0; i < count; ++i) {
            screen.move_to(1, row + i);
            screen.clear_to_eol();
        }
    }
    char search_character(std::size_t index) const override { return names_[index - 1].front(); }
    // Ins stores the current entry and ends the browsing; the other keys go back to the browser as
    // scan codes. Enter takes the Ins path too, through the layout's enter_as_ins.
    KeyResult on_key(ListBrowser& browser, std::size_t position) override {
        if (position != kInsPosition) return browser.movement(kKeySet[position - 1]);
        chosen = browser.current() - 1;
        return KeyResult::leave;
    }

    std::size_t chosen = 0;

  private:
    const std::vector<std::string>& names_;
    std::string_view bright_name_;
};

// Draws the picker box and leaves its interior as the window.
void draw_picker_box(Screen& screen, std::size_t names) {
    // A list too long for the screen gets a box of the full height: 50 names want 55 rows, but on
    // 25 rows the page holds 20 and the rest is reached by moving.
    const int height = std::min(static_cast<int>(names) + kRowsBesideTheNames, screen.rows());
    std::string descriptor(kPickerColumnRow);
    // With at most 50 names the height never passes 55, so two digits hold it: 7 names give
    // "460112160701".
    descriptor += static_cast<char>('0' + height / 10);
    descriptor += static_cast<char>('0' + height % 10);
    descriptor += kPickerWidthStyleFlags;
    screen.full_window();
    screen.draw_box(descriptor);
    screen.set_reverse(true);
    for (std::size_t i = 0; i < kPickerTitles.size(); ++i) {
        screen.move_to(1, static_cast<int>(i) + 1);
        screen.write_raw(kPickerTitles[i]);
    }
    screen.set_reverse(false);
}

}  // namespace

PickedSubdirectory pick_subdirectory(ProgramState& state, std::string_view bright_name) {
    const std::vector<std::string> names = subdirectory_names(state);
    PickedSubdirectory result;
    if (names.empty()) return result;
    Screen& screen = state.screen;
    // With the function-key window up, area 1 already holds the screen beneath it, and saving
    // again would replace that with a screen showing the window.
    if (!state.loop.function_key_window_shown) screen.save(1);
    screen.set_tracking(false);
    screen.set_colour(state.settings.menu_fg, state.settings.menu_bg);
    draw_key_summary(screen, kHelpBox, kHelpLines, kHelpTitles);
    // Drawn after the key summary because the layout below measures the window, which must be this
    // box's interior.
    draw_picker_box(screen, names.size());

    PickerStyle style(names, bright_name);
    BrowserLayout layout;
    layout.key_set = kKeySet;
    layout.first_row = kFirstRow;
    layout.width = screen.window_width();
    layout.page_height = screen.window_height() - kRowsAboveTheList;
    layout.enter_as_ins = true;
    layout.entry_count = names.size();
    ListBrowser browser(screen, state.keyboard, style, layout);
    // BrowseResult::left means on_key ended the browsing with a pick, whereas End::left means the
    // user went away without one. Only after a pick does style.chosen count, since its starting 0
    // is also a valid index.
    if (browser.browse() != BrowseResult::left) {
        result.end = PickedSubdirectory::End::left;
        return result;
    }
    screen.restore(1);
    result.end = PickedSubdirectory::End::picked;
    result.name = names[style.chosen];
    return result;
}

}  // namespace tuvo
