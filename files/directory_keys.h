// The directory keys of an empty prompt line: Home, PgUp and Up run a change
// of directory at once; PgDn and Down open the subdirectory picker on the
// current directory or on its parent.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "command/vocabulary/program_state.h"
#include "files/tree/subdirectory_picker.h"
#include "screen/keys.h"

namespace tuvo {

// A key that, on an empty prompt line, runs a directory command at once.
struct DirectoryKey {
    Key key;
    std::string_view command;
};

// Home to the root, PgUp to the parent, Up: the commands they run.
std::span<const DirectoryKey> directory_keys();

// PgDn: the picker over the subdirectories of the current directory, the
// current one shown bright.
PickedSubdirectory pick_subdirectory_here(ProgramState& state);

// Down: the picker over the directories beside the current one (the
// subdirectories of its parent), the current one shown bright; the current
// directory stays as it was. Nothing at the root or when the parent cannot be entered.
std::optional<PickedSubdirectory> pick_subdirectory_beside(ProgramState& state);

}  // namespace tuvo
