// The legend, the hint and F10 help of the menus.
#include "tools/menus/menu_screen.h"

#include <array>

#include "command/vocabulary/messages.h"
#include "tools/help.h"

namespace tuvo {
namespace {

// The form legend fills columns 1 to 23 (12 characters for F10 and its text, 11 for Esc and its
// text), so a hint starting here leaves it intact.
constexpr int kHintColumn = 27;
constexpr std::string_view kNoDefault = "No default";

constexpr std::array<LegendKey, 2> kFormLegend{{
    {"F10", " Help    "},
    {"Esc", " Restart"},
}};

}  // namespace

// The state is saved in the initializer list, before the body switches to the full window; the
// other way round, the caller's window would be lost.
FullScreenDrawing::FullScreenDrawing(Screen& screen) : screen_(screen), saved_(screen.state()) {
    screen_.full_window();
}

FullScreenDrawing::~FullScreenDrawing() {
    screen_.set_state(saved_);
}

void show_legend(Screen& screen, std::span<const LegendKey> keys) {
    FullScreenDrawing drawing(screen);
    // The lists run with fill character 0, under which clear_to_eol keeps the old text, so the
    // blank has to be set first.
    screen.set_fill_char(' ');
    screen.set_bright(false);
    screen.move_to(1, screen.rows());
    for (const LegendKey& key : keys) {
        screen.set_reverse(true);
        screen.write_raw(key.key);
        screen.set_reverse(false);
        screen.write_raw(key.text);
    }
    // This also erases a hint on the same row, so a form draws its legend first and its hint
    // afterwards.
    screen.clear_to_eol();
}

void show_form_legend(Screen& screen) {
    show_legend(screen, kFormLegend);
}

void show_hint(Screen& screen, std::optional<std::string_view> default_text) {
    FullScreenDrawing drawing(screen);
    screen.set_fill_char(' ');
    screen.set_bright(false);
    screen.set_reverse(false);
    screen.move_to(kHintColumn, screen.rows());
    screen.clear_to_eol();
    if (!default_text) {
        screen.write_raw(kNoDefault);
        return;
    }
    screen.set_reverse(true);
    screen.write_raw(kEnterSymbol);
    screen.set_reverse(false);
    screen.write_raw(" ");
    screen.write_raw(*default_text);
}

void show_menu_help(ProgramState& state, int topic) {
    Screen& screen = state.screen;
    FullScreenDrawing drawing(screen);
    screen.set_fill_char(' ');
    // The destructor of drawing restores the caller's state on this early return as well.
    if (show_help(state, topic)) return;
    // Window and colours are set again because show_help has run since the drawing began; on a
    // screen of 25 rows the message lands on row 23.
    screen.full_window();
    screen.set_reverse(false);
    screen.set_bright(false);
    screen.move_to(1, screen.rows() - 2);
    screen.write(message_line(Message{MessageId::help_file_not_found, ""}));
}

}  // namespace tuvo
