// The main loop: obtains input lines (the command tail, command files, the
// keyboard), splits them at the command separator, classifies every piece and
// hands it to the configuration keywords, the directives of command files, the
// shell or TUVO's own command processor. Other parts of the program resume it
// at named steps (LoopStep) by setting MainLoopState::resume.
#pragma once

#include <string_view>

#include "command/vocabulary/program_state.h"

namespace tuvo {

// Runs the loop from state.loop.resume until the program ends.
void run_main_loop(ProgramState& state);

}  // namespace tuvo
