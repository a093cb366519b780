// The pull-down menus, opened from an empty prompt line (Left or Right) and by
// the command "?". They end by reading a new line or by running a command
// they built.
#pragma once

#include "command/program_state.h"

namespace tuvo {

// Opens the menus; returns the loop step to resume at.
LoopStep open_menus(ProgramState& state);

}  // namespace tuvo
