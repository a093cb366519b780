// The execution context's shared helpers.
#include "command/execution_context.h"

namespace tuvo {

ListRequest list_request(const ExecutionContext& context) {
    ListRequest request;
    request.command = context.parse.command;
    request.input = &context.input;
    request.input_path = context.input_path;
    request.criteria = selection_criteria(context.parse, context.input);
    request.sort_key = context.parse.sort_key;
    request.use_tree = context.has(SwitchId::use_tree);
    request.compare_both = context.has(SwitchId::both);
    request.compare_differences = context.has(SwitchId::differences);
    request.output_drive = context.output_drive;
    request.output_directory = context.output_directory;
    request.output_directory_saved = context.output_directory_saved;
    request.output_pattern = context.parse.output.normalized;
    return request;
}

void show_message_line(ProgramState& state, const Message& message) {
    state.run_status.message_shown = true;
    show_line(state.screen, message_line(message));
}

void quit_command(ProgramState& state, ExecutionContext& context) {
    state.screen.write("^C");
    state.screen.newline();
    context.quit = true;
}

}  // namespace tuvo
