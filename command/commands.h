// TUVO's own commands: a piece of an input line that the command language
// parses and TUVO runs itself (shell commands are command/shell/'s).
#pragma once

#include <string_view>

#include "command/vocabulary/program_state.h"

namespace tuvo {

enum class CommandOutcome { done, end_program };

// Parses and runs one TUVO command; its errors are shown as messages.
CommandOutcome run_tuvo_command(ProgramState& state, std::string_view piece);

}  // namespace tuvo
