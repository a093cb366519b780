// The function-key window: the menu lines of the function keys, F1 to F10, in
// a double frame over the user's screen while the prompt waits, with the menu
// heading above them. The screen under it is kept in save area 1.
#pragma once

#include "command/vocabulary/program_state.h"

namespace tuvo {

// Saves the screen and draws the window over it; the cursor goes to the last row.
void show_function_key_window(ProgramState& state);

// Puts back the screen the function-key window covers, if it is shown.
void remove_function_key_window(ProgramState& state);

}  // namespace tuvo
