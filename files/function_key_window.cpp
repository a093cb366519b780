// The window grows with the defined menu lines: a blank menu line takes no row.
#include "files/function_key_window.h"

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "screen/box_descriptor.h"

namespace tuvo {
namespace {

// The function-key window: a double frame whose height grows with the menu lines.
constexpr BoxFields kWindowBox{
    .column = 23, .row = 3, .width = 34, .style = 7, .keep_window = true};
constexpr int kWindowBaseHeight = 3;
constexpr int kHeadingColumn = 27;
constexpr int kHeadingRow = 3;

}  // namespace

void remove_function_key_window(ProgramState& state) {
    if (!state.loop.function_key_window_shown) return;
    state.screen.restore(1);
    state.loop.function_key_window_shown = false;
}

// The function-key window: the menu lines of the function keys in a frame over
// the user's screen, which area 1 keeps.
void show_function_key_window(ProgramState& state) {
    Screen& screen = state.screen;
    const Settings& settings = state.settings;
    screen.save(1);
    screen.set_tracking(false);
    const auto lines = static_cast<int>(
        std::count_if(settings.menu_lines.begin(), settings.menu_lines.end(),
                      [](const std::string& line) { return !trim_right(line).empty(); }));
    BoxFields box = kWindowBox;
    box.height = kWindowBaseHeight + lines;
    screen.draw_box(box_descriptor(box));
    for (std::size_t key = 0; key < settings.menu_lines.size(); ++key) {
        std::string text(trim_right(settings.menu_lines[key]));
        if (text.empty()) continue;
        screen.newline();
        screen.write(" F" + padded(std::to_string(key + 1), 3) + text);
    }
    screen.full_window();
    screen.move_to(kHeadingColumn, kHeadingRow);
    screen.set_reverse(true);
    screen.write(padded(settings.menu_heading, Settings::kMenuLineWidth));
    screen.set_reverse(false);
    screen.move_to(1, screen.window_height());
    screen.set_tracking(true);
    state.loop.function_key_window_shown = true;
}

}  // namespace tuvo
