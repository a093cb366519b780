// The clock and date on the top row: MM/DD/YY at column 61 and HH:MM:SS at
// column 71, each in reverse video with a blank either side.
#include "files/top_row.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace tuvo {
namespace {

constexpr int kDateColumn = 61;
constexpr int kClockColumn = 71;
constexpr int kClockAreaWidth = 10;  // a blank, eight characters, a blank

// The clock's two texts: the date MM/DD/YY and the time HH:MM:SS.
struct ClockTexts {
    std::string date;
    std::string time;
};

ClockTexts clock_texts() {
    const platform::LocalTime now = platform::local_now();
    std::array<char, 16> date{};
    std::array<char, 16> time{};
    std::snprintf(date.data(), date.size(), "%02d/%02d/%02d", now.month % 100, now.day % 100,
                  now.year % 100);
    std::snprintf(time.data(), time.size(), "%02d:%02d:%02d", now.hour % 100, now.minute % 100,
                  now.second % 100);
    return {date.data(), time.data()};
}

void blank_top_row_area(ProgramState& state, int column) {
    TopRowDrawing drawing(state.screen);
    state.screen.set_colour(state.settings.normal_fg, state.settings.normal_bg);
    state.screen.move_to(column, 1);
    state.screen.write(std::string(kClockAreaWidth, ' '));
}

}  // namespace

void erase_clock(ProgramState& state) {
    if (state.loop.last_shown_time.empty()) return;
    blank_top_row_area(state, kClockColumn);
    state.loop.last_shown_time.clear();
}

void erase_date(ProgramState& state) {
    if (!state.loop.date_shown) return;
    blank_top_row_area(state, kDateColumn);
    state.loop.date_shown = false;
}

void update_clock(ProgramState& state) {
    if (!state.settings.clock) return;
    const ClockTexts now = clock_texts();
    if (now.time == state.loop.last_shown_time) return;
    Screen& screen = state.screen;
    TopRowDrawing drawing(screen);
    screen.set_colour(state.settings.normal_fg, state.settings.normal_bg);
    screen.set_reverse(true);
    if (state.settings.date) {
        screen.move_to(kDateColumn, 1);
        screen.write(" " + now.date + " ");
    }
    screen.move_to(kClockColumn, 1);
    screen.write(" " + now.time + " ");
    state.loop.last_shown_time = now.time;
    state.loop.date_shown = state.settings.date;
}

}  // namespace tuvo
