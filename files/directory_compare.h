// /QD: the files of the input directory beside the files of the output
// directory, name by name, on a screen of its own: a pair of namesakes on one
// line (in reverse video when they are identical), a file found on one side
// only alone on its side. /BO keeps only the names found in both directories,
// /DI only what differs.
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// The handler of /QD: builds both file lists and shows them side by side, paged.
void run_compare_directories(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
