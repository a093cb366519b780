// The directory commands: /TD (scan a directory tree into the tree table and
// show it), /CD (show or change a drive's current directory), /MD and /RD
// (make and remove a directory), /MV (make a drive's volume label), and the
// change of directory they share, which names the directory it cannot reach.
#pragma once

#include <string_view>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// Makes a directory current on a drive (relative to its current directory, or
// absolute); on failure shows "X29-Directory name invalid or not found - " with
// the drive and path, and answers false.
bool make_current_directory(ProgramState& state, char drive, std::string_view path);

// /TD: scans the operand's directory (the stored tree when there is no operand
// and a tree exists), orders the table by the sort switches, says how many
// directories the table left out, if any, and, unless /NW, shows the tree screen.
void run_tree(ProgramState& state, ExecutionContext& context);

// Shows the line that says how many directories the tree table left out, when it left
// any out (a one-shot run that shows it ends with 1).
void show_left_out_line(ProgramState& state);

// /CD: changes to the operand's directory, if it names one, and reports the current directory.
void run_change_directory(ProgramState& state, ExecutionContext& context);

// /MD: makes the operand's directory.
void run_make_directory(ProgramState& state, ExecutionContext& context);

// /RD: removes the directory of the pass (the operand's, or a tree directory with /UT);
// never the root, a drive's current directory, or anything reached through a symbolic link.
void run_remove_directory(ProgramState& state, ExecutionContext& context);

// /MV: makes the operand the volume label of its drive.
void run_make_volume_label(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
