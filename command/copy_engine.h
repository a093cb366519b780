// The copy engine: for each file the per-file loop hands it, the output name
// from the output pattern, the refusal to copy a file onto itself, the
// overwrite rules (/NO, read-only outputs), the copy in blocks of 61,440 bytes
// with the keyboard looked at between blocks, or of chosen lines of a text
// file, and the input's date and time (to the nanosecond), execute bits and
// extended attributes on the copy. /CC appends every file to one output, /CCA
// in front of its trailing Ctrl-Z and NUL bytes; /CA clears the input's A.
//
// An output is never written in place: a new copy is written without a name
// (or under a temporary one) and takes the output's name only when complete.
// So is a concatenation: its first input into an existing output starts a file
// that begins with the output's old bytes, the later inputs of the pass into the
// same output go on into that file, and it takes the output's place when the
// pass ends, holding the inputs that were copied whole. Only an output too large
// to copy that cannot be cloned is appended to in place, each input cut back
// when it fails or is stopped. So a full disk, Ctrl+C, a signal or a kill never
// damages a file that was there before. An output never gives group or others
// more access than an input whose bytes it received. A copy onto the same file
// under another name (a hard or symbolic link) is refused as a copy onto
// itself; a copy of a sparse file keeps its holes.
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"
#include "files/per_file_loop.h"

namespace tuvo {

// The handler of the copy command: X12 for an input that names no file, else
// the per-file loop with the copy as its action.
void run_copy(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
