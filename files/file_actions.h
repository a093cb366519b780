// The per-file actions of /MF, /AC, /AS and /RF: move, clear and set attributes, rename.
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// /MF: moves each file into the output directory under its derived name (across a
// mount point inside the drive by a complete copy and the input's deletion).
void run_move_files(ProgramState& state, ExecutionContext& context);
// /AC: clears the given attributes of each file.
void run_clear_attributes(ProgramState& state, ExecutionContext& context);
// /AS: sets the given attributes of each file.
void run_set_attributes(ProgramState& state, ExecutionContext& context);
// /RF: gives each file its derived name in its directory.
void run_rename_files(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
