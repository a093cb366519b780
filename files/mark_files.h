// The mark step of the per-file commands (/MK): the file-list screen shown over
// the file list of the pass, on which the user marks the files to process.
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

enum class MarkOutcome {
    cancelled,    // Ctrl+C: the command is cancelled
    none_marked,  // Esc with nothing marked: the command ends
    marked,       // the file list now holds only the marked files, in their order
};

// Shows the file-list screen for state.file_list and lets the user mark files.
MarkOutcome mark_files(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
