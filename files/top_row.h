// The top row of the full screen while the prompt waits: the clock and date,
// brought up to date at every idle poll and blanked when the settings no longer
// show them or a line is ended, and the guard any drawing there (the insert
// indicator too) goes through.
#pragma once

#include "command/vocabulary/program_state.h"
#include "screen/screen.h"

namespace tuvo {

// Draws on the top row of the full screen and then puts back the window, the
// cursor and the colours of whoever was drawing, with the hardware cursor held still.
class TopRowDrawing {
  public:
    explicit TopRowDrawing(Screen& screen)
        : screen_(screen), saved_(screen.state()), tracking_(screen.tracking()) {
        screen_.set_tracking(false);
        screen_.full_window();
    }
    TopRowDrawing(const TopRowDrawing&) = delete;
    TopRowDrawing& operator=(const TopRowDrawing&) = delete;
    ~TopRowDrawing() {
        screen_.full_window();
        screen_.move_to(saved_.origin_col, saved_.origin_row);
        screen_.open_window(saved_.width, saved_.height);
        screen_.move_to(saved_.col, saved_.row);
        screen_.set_colour(saved_.fg, saved_.bg);
        screen_.set_reverse(saved_.reverse);
        screen_.set_bright(saved_.bright);
        screen_.set_blink(saved_.blink);
        screen_.set_tracking(tracking_);
    }

  private:
    Screen& screen_;
    WindowState saved_;
    bool tracking_;
};

// Shows the time of day (and the date, when the settings ask for it) when the
// clock is on and the second has changed since it was last shown.
void update_clock(ProgramState& state);

// Blanks the time of day on the top row, if it is shown.
void erase_clock(ProgramState& state);

// Blanks the date on the top row, if it is shown.
void erase_date(ProgramState& state);

}  // namespace tuvo
