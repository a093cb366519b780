// TUVO's own commands: a piece of an input line is parsed by the command
// language; the whole commands "*" (end), "?" (menus) and "/MA" (the
// calculator) are answered here, a parse error is shown as its message, and a
// validated command is run by the executor.
#include "command/commands.h"

#include <type_traits>
#include <variant>

#include "command/execute.h"
#include "command/main_loop.h"
#include "command/vocabulary/parser.h"
#include "tools/evaluator.h"
#include "tools/menus.h"

namespace tuvo {

namespace {

ParseContext parse_context(const ProgramState& state) {
    ParseContext context;
    context.files.drive_list = state.drives.drive_list();
    context.files.current_drive = state.loop.saved_drive;
    context.network_attribute = state.loop.network_offered;
    context.screen_rows = state.screen.rows();
    context.printer_page_length = state.settings.page_length;
    return context;
}

}  // namespace

CommandOutcome run_tuvo_command(ProgramState& state, std::string_view piece) {
    const ParseOutcome outcome = parse_command(piece, parse_context(state));
    return std::visit(
        [&](const auto& result) {
            using T = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<T, EndProgram>) {
                return CommandOutcome::end_program;
            } else if constexpr (std::is_same_v<T, OpenMenus>) {
                state.loop.resume = open_menus(state, MenuOrigin::question_mark);
            } else if constexpr (std::is_same_v<T, EvaluateExpression>) {
                const Result<std::string> value = evaluate_command(result.command_text);
                if (value.ok()) {
                    show_line(state.screen, value.value());
                } else {
                    show_message_line(state, value.error());
                }
            } else if constexpr (std::is_same_v<T, Message>) {
                show_message_line(state, result);
            } else {
                execute_command(state, result);
            }
            return CommandOutcome::done;
        },
        outcome);
}

}  // namespace tuvo
