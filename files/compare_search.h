// Two per-file actions: /QF compares each file byte by byte with the file of
// the derived name in the output directory and names the first differing
// offset; /TF searches each file line by line for a text ("?" matching any
// character) and shows the matching lines with their numbers, also writing
// them to the spool file when the command names one. The file-list screen's
// Ctrl+F4 searches its current file the same way.
#pragma once

#include <string>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"
#include "files/per_file_loop.h"
#include "files/text_scan.h"

namespace tuvo {

// The handler of /QF.
void run_compare_files(ProgramState& state, ExecutionContext& context);

// The handler of /TF: the text given with the command, or asked for once the list is built.
void run_search_files(ProgramState& state, ExecutionContext& context);

// Shows "Search for: " and reads a text of up to 40 characters; empty after Esc.
std::string ask_search_text(ProgramState& state);

// Compares the current file with its output namesake.
ActionOutcome compare_file(FileTask& task);

// Searches the current file for the pattern.
ActionOutcome search_file(FileTask& task, const SearchPattern& pattern);

// " Press any key to continue " in reverse video at column 1 of the window's last
// row, and one key of any kind.
void press_any_key(ProgramState& state);

// Ctrl+F4 of the file-list screen: over a cleared screen (saved in area 3 and put
// back afterwards) asks for a text and searches the one file, ending with
// " Press any key to continue ".
void search_file_from_list(ProgramState& state, ExecutionContext& context, const CurrentFile& file);

}  // namespace tuvo
