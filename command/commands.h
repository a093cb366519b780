// The two kinds of command a piece of an input line can be: a TUVO command,
// parsed and run by TUVO itself, or a shell command run by the interpreter.
#pragma once

#include <string_view>

#include "command/program_state.h"

namespace tuvo {

enum class CommandOutcome { Done, EndProgram };

// Parses and runs one TUVO command; its errors are shown as messages.
CommandOutcome run_tuvo_command(ProgramState& state, std::string_view piece);

// Runs one shell command inside TUVO's screen.
void run_dos_command(ProgramState& state, std::string_view piece);

}  // namespace tuvo
