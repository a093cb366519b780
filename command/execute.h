// Command execution: runs a validated command. It sets up the output side
// (the output directory, or the spool file of the listings and the search),
// takes the input operand apart at commas, visits one drive or every drive,
// one directory or every directory of the tree, makes the right drive and
// directory current for each pass, calls the command's handler, and puts every
// current directory back. Handlers work in the current directory with the
// parsed input specification and need not care how many passes there are.
#pragma once

#include <string>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/parser.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// Runs a validated command from its output side to the restoring of every current directory.
void execute_command(ProgramState& state, const ParseResult& parse);

}  // namespace tuvo
