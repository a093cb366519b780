// The binding of each command to its handler: the one place above the features
// that names them all, so that the command table below stays data that every
// level may read.
#pragma once

#include "command/vocabulary/command_table.h"
#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// The handler of a command: runs one pass in the current directory.
using CommandHandler = void (*)(ProgramState&, ExecutionContext&);

// The handler of a command; null only for /MA, which the parser answers before any
// command runs.
CommandHandler command_handler(CommandId id);

}  // namespace tuvo
