// Allocation of the program state and the command history's bookkeeping.
#include "command/vocabulary/program_state.h"

#include <algorithm>

#include "platform/environment.h"

namespace tuvo {

// Keeps the last command lines newest first and builds the program state around the backend it
// takes over.
void CommandHistory::record(const std::string& line, HistoryMark mark) {
    switch (mark) {
        case HistoryMark::do_not_record:
            return;
        case HistoryMark::replace_newest:
            entries[0] = line;
            return;
        case HistoryMark::record:
            // Entries 0 to 8 move to 1 to 9 and the oldest text is lost. Moving from the back
            // keeps an entry from being overwritten before it has moved on.
            std::move_backward(entries.begin(), entries.end() - 1, entries.end());
            entries[0] = line;
            return;
    }
}

// Members are built in their declared order: options first, as progress reads that member after
// options_in was moved from, and backend and screen before the keyboard and progress that use
// them.
ProgramState::ProgramState(std::unique_ptr<Backend> backend_in, int rows,
                           platform::Drives drives_in, ProgramOptions options_in)
    : options(std::move(options_in)),
      backend(std::move(backend_in)),
      screen(rows),
      keyboard(*backend, screen),
      progress(*backend, screen, keyboard,
               ProgressSettings{
                   .shown = options.progress &&
                            platform::environment_variable("TUVO_NO_PROGRESS").value_or("").empty(),
                   .after_ms = options.progress_after_ms,
                   .slow_checks_ms = options.slow_checks_ms}),
      drives(std::move(drives_in)),
      copy_buffer(kCopyBufferSize),
      text_buffer(kTextBufferSize) {
    settings.screen_rows = rows;
}

}  // namespace tuvo
