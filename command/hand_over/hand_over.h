// The hand-over between tuvo and tuvo.ov1: the program state captured into a
// carried state (the data, overlay/hand_over/carried_state.h) and applied back, and the
// chain (the process replaced by the other program, platform/program_chain.h)
// that carries it across.
#pragma once

#include <string_view>

#include "command/hand_over/carried_state.h"
#include "command/vocabulary/options.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// The carried state of a running program, with the session options of the test interface.
CarriedState capture_carried_state(const ProgramState& state, const ProgramOptions& options);

// The options of the session a carried state continues (dumps, key log, printer, headless).
void restore_session_options(const CarriedState& carried, ProgramOptions& options);

// The drive mappings a carried state holds.
std::vector<platform::DriveMapping> carried_drive_mappings(const CarriedState& carried);

// Takes over a carried state: screen, settings, history, input line and scan
// position, command file, drives and their current directories.
void apply_carried_state(const CarriedState& carried, ProgramState& state);

// Replaces this program by the one of that name beside its executable (tuvo or tuvo.ov1),
// handing it the carried state and the terminal. Returns only when that program is missing
// or cannot be started, with the terminal taken back; the caller tells the user.
void chain_to_program_beside(ProgramState& state, std::string_view program_name);

}  // namespace tuvo
