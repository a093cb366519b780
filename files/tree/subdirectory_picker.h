// The subdirectory picker: the subdirectories of the current directory of the
// current drive in a small framed list beside a key summary, browsed in the
// list browser's picker line style; the line reader changes directory with it.
#pragma once

#include <string>
#include <string_view>

#include "command/vocabulary/program_state.h"

namespace tuvo {

struct PickedSubdirectory {
    enum class End { picked, none, left } end = End::none;
    std::string name;  // the plain name picked
};

// Shows the picker over the screen (area 1 keeps the screen, unless the
// function-key window's area 1 already does) until a name is picked (Ins or Enter) or
// the user leaves (Esc, Ctrl+C); the screen under it is back either way.
// `bright_name` is shown bright when it is among the names. None: nothing is shown.
PickedSubdirectory pick_subdirectory(ProgramState& state, std::string_view bright_name);

}  // namespace tuvo
