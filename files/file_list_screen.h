// The file-list screen: the frame composed off the screen in save area 2 and
// shown in one step, the selected files in the list browser's file-list line
// style, marking (Ins, Del, F6, F7), re-sorting and reversing, the short view,
// and while single-file mode is on the operations on the current file
// (Ctrl+F1 view, Ctrl+F2 print, Ctrl+F3 edit, Ctrl+F4 search, Ctrl+F5 list a
// directory in the same frame, Ctrl+F9 delete, Ctrl+F10 destroy). /LD shows it for its list;
// /MK of the file commands shows it to mark the files to process.
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// How the user left the screen.
enum class ListScreenOutcome {
    done,       // Esc, or the last entry deleted: the screen before it is back
    cancelled,  // Ctrl+C: the screen before it is back, the command is to be cancelled
    relisted,   // Ctrl+F5: the main loop lists the new directory into the frame left on screen
};

// Shows the file-list screen over state.file_list from its first entry until the user leaves it.
ListScreenOutcome show_file_list_screen(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
