// The prompt read as one field entry: Enter runs the line, Alt+F10 ends the
// program.
#include "files/line_reader.h"

#include "command/main_loop.h"
#include "screen/field_entry.h"

namespace tuvo {

LoopStep read_keyboard_line(ProgramState& state) {
    Screen& screen = state.screen;
    screen.carriage_return();
    screen.write(current_prompt_text(state));
    if (state.loop.two_line_prompt) screen.newline();
    KeyTraps traps;
    traps.trap_extended();
    FieldResult result = field_entry(screen, state.keyboard, MainLoopState::kLineCapacity, traps);
    if (result.end == FieldResult::End::Trapped) {
        if (result.key.is_ext(scan::kAltF10)) return LoopStep::End;
        return LoopStep::ReadNextLine;
    }
    screen.newline();
    state.loop.input_line = result.text;
    state.loop.history_mark = HistoryMark::Record;
    return LoopStep::RunInputLine;
}

}  // namespace tuvo
