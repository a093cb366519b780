// The execution context's shared helpers.
#include "command/execution_context.h"

#include <algorithm>
#include <array>

namespace tuvo {

namespace {

// The commands that read the files' contents and nothing else of them: their listings need
// no stored attributes unless the files are marked on the file-list screen (which shows
// them) or selected by an attribute.
constexpr std::array kContentOnlyCommands{CommandId::search_files, CommandId::compare_files};

bool reads_stored_attributes(const ExecutionContext& context, const SelectionCriteria& criteria) {
    const bool content_only = std::find(kContentOnlyCommands.begin(), kContentOnlyCommands.end(),
                                        context.parse.command) != kContentOnlyCommands.end();
    return !content_only || context.has(SwitchId::mark) || criteria.must_be_set != 0 ||
           criteria.must_be_clear != 0;
}

}  // namespace

ListRequest list_request(const ExecutionContext& context) {
    ListRequest request;
    request.command = context.parse.command;
    request.input = &context.input;
    request.input_path = context.input_path;
    request.criteria = selection_criteria(context.parse, context.input);
    request.sort_key = context.parse.sort_key;
    request.use_tree = context.has(SwitchId::use_tree);
    request.stored_attributes = reads_stored_attributes(context, request.criteria);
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
