// The main loop: obtains input lines (the command tail, command files, the
// keyboard), splits them at the command separator, classifies every piece and
// hands it to the configuration keywords, the directives of command files, the
// shell or TUVO's own command processor. Other parts of the program resume it
// at named steps (LoopStep) by setting MainLoopState::resume.
#pragma once

#include <string_view>

#include "command/program_state.h"

namespace tuvo {

// Runs the loop from state.loop.resume until the program ends.
void run_main_loop(ProgramState& state);

// Rebuilds the prompt text from the saved drive and its current directory.
std::string current_prompt_text(const ProgramState& state);

// Shows the prompt text and a command line after it, as if it had been typed.
void echo_command_line(ProgramState& state, std::string_view line);

// Shows a line of text and ends it: the common way a command writes its output.
void show_line(ProgramState& state, std::string_view text);

}  // namespace tuvo
