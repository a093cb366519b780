// The ASCII table: all 256 character codes, 64 to a page, with their decimal
// and hexadecimal values, their code page 437 glyphs and the names of the
// control codes. Shown by /AT, the menus' "ASCII table" entry and "@" in the
// editor.
#pragma once

#include <cstdint>
#include <string>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// The 12-character row of one code: decimal in 3, hexadecimal in 2, its glyph
// (code 0 a blank) and its three-character control-code name (blank from 33 on).
std::string ascii_table_row(std::uint8_t code);

// Shows the table from code 0, a page further on every key, until Esc; the
// screen is then as it was.
void show_ascii_table(ProgramState& state);

// /AT.
void run_ascii_table(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
