// The deleting commands /DE and /DF: the wildcard question that may delete every listed
// file in one step, and the delete or destroy of one file (also the file-list screen's
// Ctrl+F9 and Ctrl+F10).
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"
#include "files/per_file_loop.h"

namespace tuvo {

// Deletes (to the Trash when the session sends deleted files there, see trash_delete.h), or
// destroys (overwrites with Ctrl+Z, then deletes for good), the current file after its
// read-only check; sets task.done when the file is gone.
void delete_current_file(FileTask& task, bool destroy);

// /DE: deletes the files, after the wildcard question.
void run_delete_files(ProgramState& state, ExecutionContext& context);
// /DF: overwrites each file with Ctrl+Z and deletes it, after the wildcard question.
void run_destroy_files(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
