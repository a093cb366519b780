// The line editor of the 77-character input line: its editing, ending,
// function and empty-line keys, insert mode with its indicator on the top row,
// and the keyboard lock. At the prompt it shows the prompt in front of the
// line and keeps the clock and the function-key window in step with the
// settings while it waits; in edit mode it edits a stored line in place.
#pragma once

#include <string>
#include <string_view>

#include "command/vocabulary/program_state.h"

namespace tuvo {

// How a read of the line editor ended.
enum class ReadOutcome {
    nothing,          // Ctrl+C: nothing to run (edit mode: leave the stored line unchanged)
    stored_commands,  // prompt mode: open the stored-commands screen; edit mode: store, do not run
    run,              // Enter: run the line (edit mode: store and run)
    menus,            // prompt mode: open the menus; edit mode: Tab, move the line to another slot
    end_program,      // Alt+F10 on an empty line
    run_directly,     // a function-key or directory-key command, already shown after the prompt
};

// Where the line is edited: at the prompt, or in place on the stored-commands screen.
enum class LineMode { prompt, edit };

// Reads one line: `line` holds the line to start from (edit mode) and then the
// line read. `prompt_line_shown` says whether the two-line prompt's prompt line
// is already on the row above, and afterwards whether it still is.
ReadOutcome read_line(ProgramState& state, LineMode mode, std::string& line,
                      bool& prompt_line_shown);

// Shows a line that is run at once: on its own row after the prompt text, or,
// with the two-line prompt, under the prompt line. The function-key window goes first.
void show_line_run_at_once(ProgramState& state, std::string_view line, bool prompt_line_above);

}  // namespace tuvo
