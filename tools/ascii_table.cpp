// The ASCII table screen: a frame at column 28 with four columns of 16 codes,
// its titles, dividing lines and columns placed by screen column, and a page
// of 64 codes per key, wrapping after 255.
#include "tools/ascii_table.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace tuvo {
namespace {

// The names of the control codes 0 to 31 and of the blank, three characters each.
constexpr std::string_view kControlNames =
    "NULSOHSTXETXEOTENQACKBELBS HT LF VT FF CR SO SI DLEDC1DC2DC3DC4NAKSYNETBCANEM SUBESC"
    "FS GS RS US SP ";
// Counts the blank as well as codes 0 to 31, so the name of code 32, "SP ", is still looked up.
constexpr int kNamedCodes = 33;

constexpr std::string_view kFrame = "280118530701";
constexpr std::array<std::string_view, 3> kDividers = {"41011801", "54011801", "67011801"};
// The columns start 13 apart, twelve characters for a row and one cell for the dividing line: 29 +
// 12 = 41, where the first divider stands. The titles repeat at the same step, so these values
// must change together.
constexpr std::array<int, 4> kColumns = {29, 42, 55, 68};
constexpr int kTitleColumn = 29;
constexpr std::string_view kTitle = "Dec Hex Char Dec Hex Char Dec Hex Char Dec Hex Char";
constexpr int kLegendColumn = 35;
constexpr int kLegendRow = 18;
constexpr std::string_view kLegend = " Esc to quit, any other key to continue ";
constexpr int kFirstRow = 2;
constexpr int kColumnWidth = 12;
constexpr int kCodesPerColumn = 16;
constexpr int kCodesPerPage = kCodesPerColumn * 4;
constexpr int kSaveArea = 4;

// The dividing lines come between the heading and the legend: their tees stand on the
// top edge in the heading's blanks between the columns, the legend over their feet.
void paint_frame(Screen& screen) {
    screen.draw_box(kFrame);
    screen.full_window();
    screen.set_reverse(true);
    screen.move_to(kTitleColumn, 1);
    screen.write(kTitle);
    screen.set_reverse(false);
    for (std::string_view divider : kDividers)
        screen.draw_line(divider);
    screen.set_reverse(true);
    screen.move_to(kLegendColumn, kLegendRow);
    screen.write(kLegend);
    screen.set_reverse(false);
}

// Each column gets its own window, so rows are addressed from 1 inside it; the full window is put
// back at the end for the caller's next move.
void paint_page(Screen& screen, int first_code) {
    int code = first_code;
    for (int column : kColumns) {
        screen.full_window();
        screen.open_window_at(column, kFirstRow, kColumnWidth, kCodesPerColumn);
        for (int row = 1; row <= kCodesPerColumn; ++row, code = (code + 1) % 256) {
            screen.move_to(1, row);
            screen.write_raw(ascii_table_row(static_cast<std::uint8_t>(code)));
        }
    }
    screen.full_window();
}

}  // namespace

std::string ascii_table_row(std::uint8_t code) {
    // Seven characters and the terminating null fill this exactly: code 65 gives " 65 41 ".
    char numbers[8];
    std::snprintf(numbers, sizeof numbers, "%3d %02X ", code, code);
    std::string row = numbers;
    // The code itself is the glyph byte, except that 0 becomes a blank. With the separator and the
    // name the row comes to 7 + 1 + 1 + 3 = 12, the window's width.
    row += code == 0 ? ' ' : static_cast<char>(code);
    row += ' ';
    if (code < kNamedCodes)
        row += kControlNames.substr(static_cast<std::size_t>(code) * 3, 3);
    else
        row += "   ";
    return row;
}

// Saves the screen first and restores it from the same save area last, so both ways out of the
// loop must reach the end of the function.
void show_ascii_table(ProgramState& state) {
    Screen& screen = state.screen;
    screen.save(kSaveArea);
    screen.set_tracking(false);
    screen.full_window();
    screen.set_colour(state.settings.menu_fg, state.settings.menu_bg);
    paint_frame(screen);
    int first_code = 0;
    for (;;) {
        paint_page(screen, first_code);
        screen.move_to(1, 1);
        if (state.keyboard.pipe_run()) {
            // Nobody turns the pages: each is printed once.
            state.keyboard.print_screen();
            // Ends a pipe run after the page that starts at 192, since 192 + 64 = 256; without
            // this the wrap below would print forever.
            if (first_code + kCodesPerPage >= 256) break;
        } else if (state.keyboard.wait().is(ascii::kEsc)) {
            break;
        }
        first_code = (first_code + kCodesPerPage) % 256;
    }
    screen.set_tracking(true);
    screen.restore(kSaveArea);
}

void run_ascii_table(ProgramState& state, ExecutionContext& /*context*/) {
    show_ascii_table(state);
}

}  // namespace tuvo
