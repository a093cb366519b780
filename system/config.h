// Configuration lines: the definition lines of function-key commands and menu
// lines (examined before a line is split) and the "=" keywords that change the
// settings.
#pragma once

#include <string_view>

#include "command/program_state.h"

namespace tuvo {

// Stores an =FNKEYn or =MENULn definition; false when the line is not one.
bool run_definition_line(ProgramState& state, std::string_view line);

// Carries out an "=" keyword line; false when the piece names no keyword.
bool run_configuration_line(ProgramState& state, std::string_view piece);

}  // namespace tuvo
