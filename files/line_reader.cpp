// The prompt loop: the function-key window is put up when the settings ask for
// it, a line is read, and the way the read ended decides the loop's next step.
#include "files/line_reader.h"

#include "command/vocabulary/prompt.h"
#include "files/function_key_window.h"
#include "files/stored_commands.h"

namespace tuvo {

LoopStep read_keyboard_line(ProgramState& state) {
    bool prompt_line_shown = false;
    for (;;) {
        if (state.settings.menu_window && !state.loop.function_key_window_shown) {
            show_function_key_window(state);
            prompt_line_shown = false;
        }
        std::string line;
        const ReadOutcome outcome = read_line(state, LineMode::prompt, line, prompt_line_shown);
        switch (outcome) {
            case ReadOutcome::nothing:
                continue;
            case ReadOutcome::run:
                if (state.loop.function_key_window_shown) {
                    remove_function_key_window(state);
                    state.screen.move_to(1, state.screen.window_height());
                    echo_command_line(state, line);
                }
                state.loop.input_line = line;
                return LoopStep::run_input_line;
            case ReadOutcome::run_directly:
                state.loop.input_line = line;
                state.loop.history_mark = HistoryMark::do_not_record;
                return LoopStep::run_input_line;
            case ReadOutcome::stored_commands: {
                // Esc there comes back to this prompt, whose prompt line is still above.
                const LoopStep step = show_stored_commands(state);
                if (step != LoopStep::read_next_line) return step;
                continue;
            }
            case ReadOutcome::menus:
                return LoopStep::open_menus;
            case ReadOutcome::end_program:
                return LoopStep::end;
        }
    }
}

ReadOutcome edit_line(ProgramState& state, std::string& line) {
    bool prompt_line_shown = true;
    return read_line(state, LineMode::edit, line, prompt_line_shown);
}

LoopStep run_line_at_once(ProgramState& state, std::string_view line) {
    show_line_run_at_once(state, line, false);
    state.loop.input_line = std::string(line);
    state.loop.history_mark = HistoryMark::do_not_record;
    return LoopStep::run_input_line;
}

}  // namespace tuvo
