// The pull-down menus, opened from an empty prompt line (Left or Right) and by
// the command "?". They end by reading a new line or by running a command
// they built.
#pragma once

#include "command/vocabulary/program_state.h"

namespace tuvo {

// Where the menus were opened: the cursor is on the prompt's own row after the
// menu key, and on a fresh row after the command "?".
enum class MenuOrigin { menu_key, question_mark };

// Opens the menus; returns the loop step to resume at. A line the menus built
// is in the input line when that step is run_input_line.
LoopStep open_menus(ProgramState& state, MenuOrigin origin);

}  // namespace tuvo
