// The execution context's shared helpers.
#include "command/vocabulary/execution_context.h"

#include <algorithm>
#include <array>

namespace tuvo {

namespace {

// The commands that read the files' contents and nothing else of them: their listings need
// no stored attributes unless the files are marked on the file-list screen (which shows
// everything of them) or selected by an attribute, and no look at a regular file unless
// they are also selected by date or sorted by size or date.
constexpr std::array kContentOnlyCommands{CommandId::search_files, CommandId::compare_files};

platform::EntryDetail entry_detail(const ExecutionContext& context, const ListRequest& request) {
    const bool content_only = std::find(kContentOnlyCommands.begin(), kContentOnlyCommands.end(),
                                        context.parse.command) != kContentOnlyCommands.end();
    const SelectionCriteria& criteria = request.criteria;
    if (!content_only || context.has(SwitchId::mark) || criteria.must_be_set != 0 ||
        criteria.must_be_clear != 0) {
        return platform::EntryDetail::full;
    }
    const bool by_stamp_or_size = criteria.after.given || criteria.before.given ||
                                  request.sort_key == SortKey::size ||
                                  request.sort_key == SortKey::date_time;
    return by_stamp_or_size ? platform::EntryDetail::no_stored_attributes
                            : platform::EntryDetail::kinds_only;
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
    request.detail = entry_detail(context, request);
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
