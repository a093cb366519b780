// The tree screen of /TD: the stored tree table in a whole-screen frame with
// its totals, browsed in the list browser's tree line style; F1 and F2 sort the
// stored table by path and by size, F10 shows the key summary, Ins or Enter picks the
// directory to change to.
#pragma once

#include <cstddef>

#include "command/vocabulary/program_state.h"

namespace tuvo {

struct TreeScreenOutcome {
    enum class End { done, cancelled, change_directory } end = End::done;
    std::size_t chosen = 0;  // the table index (from 0) of the directory Ins picked
};

// Shows the tree screen over the screen (kept in area 1) until the user leaves
// it; the screen before it is back when this returns.
TreeScreenOutcome show_tree_screen(ProgramState& state);

}  // namespace tuvo
