// What every level of the menus draws the same way: the key legend on the
// bottom row, the default hint beside it, and F10 help, which reports a
// missing help file on the row above the lower double line and goes on.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "command/vocabulary/program_state.h"

namespace tuvo {

// The Enter key as the legends and hints show it: ◄─┘.
inline constexpr std::string_view kEnterSymbol = "\x11\xC4\xD9";

// One key of a legend: the key in reverse video, then its text.
struct LegendKey {
    std::string_view key;
    std::string_view text;
};

// Draws on the full screen and then puts back the window, cursor, colours and
// fill of whoever was drawing.
class FullScreenDrawing {
  public:
    explicit FullScreenDrawing(Screen& screen);
    ~FullScreenDrawing();
    FullScreenDrawing(const FullScreenDrawing&) = delete;
    FullScreenDrawing& operator=(const FullScreenDrawing&) = delete;

  private:
    Screen& screen_;
    WindowState saved_;
};

// Writes a legend from column 1 of the bottom row and clears the rest of the row.
void show_legend(Screen& screen, std::span<const LegendKey> keys);

// The legend of the forms: F10 help and Esc to start again at the bar.
void show_form_legend(Screen& screen);

// The default of the field being asked, at column 27 of the bottom row: the
// Enter symbol and the default, or "No default" when there is none.
void show_hint(Screen& screen, std::optional<std::string_view> default_text);

// F10: the help text of a topic; when there is no help file, X22 at column 1
// of the third row from the bottom, without a line break.
void show_menu_help(ProgramState& state, int topic);

}  // namespace tuvo
