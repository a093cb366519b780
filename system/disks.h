// The drive commands: /CX (change the current drive), /SX (the free-space
// line) and /IX (the disk information screen), and the free-space text that
// the short listing shows after its totals.
#pragma once

#include <string>

#include "command/vocabulary/execution_context.h"
#include "platform/disk_space.h"
#include "system/drive_services.h"

namespace tuvo {

// The free-space text: free bytes in 11 columns, " bytes free on ", the drive,
// ": out of " and the total bytes without leading blanks.
std::string free_space_text(char drive, const platform::DiskSpace& space);

// Shows the free-space line of a drive.
void show_free_space_line(ProgramState& state, char drive);

// /CX: makes the operand's drive TUVO's current drive, reporting it unless /NW.
void run_change_drive(ProgramState& state, ExecutionContext& context);

// /SX: the free-space line of the operand's drive.
void run_free_space(ProgramState& state, ExecutionContext& context);

// /IX: the disk information screen, interactive until Esc.
void run_disk_information(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
