// The hex/ASCII file editor: one or two files shown 256 bytes at a time in
// hexadecimal and as characters, moved through by byte offsets typed as
// numbers or expressions, changed byte by byte in modify mode, searched for
// text or byte strings, copied from file 2 into file 1, printed, truncated and
// written back block by block. Nothing reaches a file unless the user writes
// the block, copies into the file or cuts it.
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"
#include "platform/location.h"

namespace tuvo {

// The handler of /EF: the file the operand names opens as file 1 at once, or the
// editor asks for a name.
void run_edit_file(ProgramState& state, ExecutionContext& context);

// The editor on one file of the file-list screen; it ends when that file is closed.
void edit_listed_file(ProgramState& state, const platform::Location& file);

}  // namespace tuvo
