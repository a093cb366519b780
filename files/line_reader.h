// The line reader behind TUVO's prompt: shows the prompt, lets the user type
// or recall a command line into the input line, and tells the main loop where to
// go on.
#pragma once

#include "command/program_state.h"

namespace tuvo {

// Reads one line at the prompt; returns the loop step to resume at, with the
// input line filled and the history mark set when it is RunInputLine.
LoopStep read_keyboard_line(ProgramState& state);

}  // namespace tuvo
