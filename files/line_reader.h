// The line reader behind TUVO's prompt: the function-key window drawn over the
// screen while the prompt waits, a line read with the line editor, and what the
// way it ended asks for (run it, the stored-commands screen, the menus, the end
// of the program). The same editor, in edit mode, edits a stored line on the
// stored-commands screen.
#pragma once

#include <string>
#include <string_view>

#include "command/vocabulary/program_state.h"
#include "files/line_editor.h"

namespace tuvo {

// Reads one line at the prompt; returns the loop step to resume at, with the
// input line filled and the history mark set when it is RunInputLine
// (OpenMenus for the menu key: the menus may start any command).
LoopStep read_keyboard_line(ProgramState& state);

// Edits line in edit mode at the cursor's row (the stored-commands screen's editor).
ReadOutcome edit_line(ProgramState& state, std::string& line);

// Hands a line to the main loop to run at once, as a function key does: the
// function-key window is removed, the line is shown after the prompt, and it is
// not recorded in the history.
LoopStep run_line_at_once(ProgramState& state, std::string_view line);

}  // namespace tuvo
