// A session of either program: the backend chosen by the options (a terminal,
// or headless for tests and scripts), the program state built around it with
// its drives and key script, and the end of the session (the screen dumps of
// the test interface, 43 lines back to 25, the terminal put back, also after a
// termination signal).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/vocabulary/options.h"
#include "command/vocabulary/program_state.h"
#include "screen/keyboard.h"

namespace tuvo {

// Whether the files the session writes at its end (--dump, --dump-attrs) can be
// written: their directories exist and may be written to.
bool check_session_outputs(const ProgramOptions& options, std::string& error);

// Opens a session; nullptr with a message in error when the options cannot be honoured.
std::unique_ptr<ProgramState> open_session(const ProgramOptions& options,
                                           std::vector<platform::DriveMapping> mappings,
                                           std::vector<ScriptKey> script, bool scripted,
                                           std::string& error);

// Ends a session: writes the dumps, switches back to 25 lines and leaves the screen to the
// user; false when a dump could not be written (said on standard error).
bool close_session(ProgramState& state);

// The exit code of a session that would end with `code`: 128 plus the signal once a
// termination signal has ended it.
int session_exit_code(int code);

}  // namespace tuvo
