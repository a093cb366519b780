// The stored-commands screen (/SC): the function-key commands and the command
// history side by side in turn, one line of either picked, edited with the line
// reader, stored back, moved to another slot or run.
#pragma once

#include <cstddef>
#include <optional>

#include "command/vocabulary/program_state.h"

namespace tuvo {

struct ExecutionContext;

// One slot of the two lists: a function-key command (index 0 for F1) or a history
// entry (index 0 for the newest).
struct StoredSlot {
    enum class List { function_keys, history };
    List list = List::function_keys;
    std::size_t index = 0;
};

// The slot a key names: "1" to "9" and "0" the function keys F1 to F10, "A" to
// "J" in either case the history from its oldest entry to its newest.
std::optional<StoredSlot> stored_slot_for_key(Key key);

// Shows the stored-commands screen; returns the loop step to resume at (a line
// to run is then in the input line, not to be recorded in the history).
LoopStep show_stored_commands(ProgramState& state);

// The /SC command: the stored-commands screen, the main loop resuming where it says.
void run_stored_commands(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
