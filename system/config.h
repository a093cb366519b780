// Configuration lines: the definition lines of function-key commands and menu
// lines (examined before a line is split), the "=" keywords that change the
// settings, and the lines of a saved configuration, which recreate the settings
// when they are run again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command/vocabulary/program_state.h"

namespace tuvo {

struct ExecutionContext;

// The line that says a terminal has too few lines for the 43-line screen, which
// then stays at 25 lines.
std::string tall_screen_refused_line(int terminal_rows);

// Stores an =FNKEYn or =MENULn definition; false when the line is not one.
bool run_definition_line(ProgramState& state, std::string_view line);

// Carries out an "=" keyword line; false when the piece names no keyword.
bool run_configuration_line(ProgramState& state, std::string_view piece);

// The 31 lines of a saved configuration, in their order, without line ends.
std::vector<std::string> configuration_lines(const Settings& settings);

// The bytes of a saved configuration file: every line ended by CR LF, then Ctrl-Z.
std::string configuration_file_text(const Settings& settings);

// The /WC command: writes the configuration file the operand names (extension
// TVC by default) into the input directory. X13 for a name with a wildcard or
// none; X15 when the file cannot be written, an existing file of that name then
// staying as it was.
void run_save_configuration(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
