// The line reader behind TUVO's prompt: the one-line editor of the 77-character
// input line with its editing, ending, function and empty-line keys, insert mode,
// the clock and date on the top row, the keyboard lock, and the function-key
// window drawn over the screen while the prompt waits. The same editor, in edit
// mode, edits a stored line on the stored-commands screen.
#pragma once

#include <string>
#include <string_view>

#include "command/program_state.h"

namespace tuvo {

// How a read of the line reader ended.
enum class ReadOutcome {
    nothing,          // Ctrl+C: nothing to run (edit mode: leave the stored line unchanged)
    stored_commands,  // prompt mode: open the stored-commands screen; edit mode: store, do not run
    run,              // Enter: run the line (edit mode: store and run)
    menus,            // prompt mode: open the menus; edit mode: Tab, move the line to another slot
    end_program,      // Alt+F10 on an empty line
    run_directly,     // a function-key or directory-key command, already shown after the prompt
};

// Reads one line at the prompt; returns the loop step to resume at, with the
// input line filled and the history mark set when it is RunInputLine.
LoopStep read_keyboard_line(ProgramState& state);

// Edits line in edit mode at the cursor's row (the stored-commands screen's editor).
ReadOutcome edit_line(ProgramState& state, std::string& line);

// Hands a line to the main loop to run at once, as a function key does: the
// function-key window is removed, the line is shown after the prompt, and it is
// not recorded in the history.
LoopStep run_line_at_once(ProgramState& state, std::string_view line);

}  // namespace tuvo
