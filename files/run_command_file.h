// The /XC command: runs a command file, whose lines the main loop then reads
// in place of the keyboard; and STD.TVC, the command file opened at start.
#pragma once

#include "command/vocabulary/program_state.h"

namespace tuvo {

struct ExecutionContext;

// Opens the first file, by name, that the input specification matches in the
// input directory as the command file, the extension TVC standing for none; the
// main loop then reads its lines in place of the rest of the input line. X08
// when no file matches.
void run_command_file(ProgramState& state, ExecutionContext& context);

// Makes STD.TVC the command file: the first one found that belongs to the user
// and that neither group nor others may write to; the others are passed over.
void open_startup_command_file(ProgramState& state);

}  // namespace tuvo
