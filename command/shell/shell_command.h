// Shell commands: the drive changes and CD that TUVO carries out itself, and
// the run of every other command through the interpreter.
#pragma once

#include <string_view>

#include "command/vocabulary/program_state.h"

namespace tuvo {

// Whether a shell command piece is one TUVO carries out itself: a drive change
// ("D:") or a CD in DOS notation.
bool done_by_tuvo(std::string_view piece);

// Runs one shell command piece of an input line: a drive change or CD is done
// by TUVO, anything else by the interpreter inside TUVO's screen.
void run_dos_command(ProgramState& state, std::string_view piece);

// Runs the interpreter on one command inside TUVO's screen, with the timing
// line and X32; takes over the shell's last working directory.
void run_resident_command(ProgramState& state, std::string_view command);

// Records the drive and directory a command left current and rebuilds the drive list.
void after_dos_command(ProgramState& state);

// " Press any key to continue " in reverse video on the last row, one key, the row cleared.
void show_continue_prompt(ProgramState& state);

}  // namespace tuvo
