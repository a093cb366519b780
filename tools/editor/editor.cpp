// The editor's session: the screen saved and the layout drawn, the steps run
// until the editor is left, the block of the current slot read and shown, and
// both files closed at the end.
#include "tools/editor/editor.h"

#include <string>

#include "command/vocabulary/messages.h"
#include "platform/attributes.h"
#include "platform/text.h"
#include "tools/editor/editor_session.h"

namespace tuvo {
namespace {

using Step = EditorSession::Step;

}  // namespace

// Screen area 3 belongs to the editor until finish; the ASCII table saves to area 4 and so can
// open on top of it. The caller's tracking is noted before it is switched on, for finish to put
// back.
void EditorSession::start() {
    screen_.save(3);
    tracking_before_ = screen_.tracking();
    screen_.set_tracking(true);
    screen_.set_colour(state_.settings.normal_fg, state_.settings.normal_bg);
    view_.draw_layout();
}

// Closes the slots without asking whether they hold a file, so close has to accept an empty one.
// Nothing is written here.
void EditorSession::finish() {
    for (FileSlot& slot : slots_)
        slot.close();
    screen_.restore(3);
    screen_.set_tracking(tracking_before_);
}

Step EditorSession::open_operand(const ParsedFilespec& spec, std::string_view typed) {
    return open_specification(spec, upper_cased(typed)).value_or(Step::ask_name);
}

// The slot's name is made of drive and file name without the directory, for example "C:" and
// "A.TXT" as "C:A.TXT". If the attributes can't be read, the editor asks for a name instead.
Step EditorSession::open_location(const platform::Location& file) {
    const platform::Result<std::uint8_t> attributes = platform::read_attributes(file);
    if (!attributes) return Step::ask_name;
    return open_found(file, std::string(1, file.drive) + ":" + file.name.plain(), *attributes)
        .value_or(Step::ask_name);
}

// Each step returns its successor instead of calling it, so a long session doesn't deepen the
// stack. Any step other than leave and ask_name runs the command prompt; an opening that already
// yields leave skips the loop.
void EditorSession::run(Step step) {
    while (step != Step::leave)
        step = step == Step::ask_name ? ask_name() : command_prompt();
}

// Address and block are drawn whatever the read gave, and then the message line is set: a full
// block clears it, the other results fill it. A caller with a message of its own must therefore
// show it after this call, as copy does with its write error.
void EditorSession::read_and_show() {
    FileSlot& current = slot();
    const FileSlot::BlockRead read = current.read_block();
    view_.show_address(current_, current.position);
    view_.show_block(current.block, filter_);
    switch (read) {
        case FileSlot::BlockRead::full:
            view_.clear_message();
            break;
        case FileSlot::BlockRead::partial:
            view_.show_message("Partial buffer");
            break;
        case FileSlot::BlockRead::past_end:
            view_.show_message(message_line(Message{MessageId::past_end_of_file, ""}));
            break;
        case FileSlot::BlockRead::failed:
            view_.show_message(
                message_line(Message{MessageId::file_in_use_or_not_found, current.name()}));
            break;
    }
}

void run_edit_file(ProgramState& state, ExecutionContext& context) {
    EditorSession editor(state, false);
    editor.start();
    EditorSession::Step first = EditorSession::Step::ask_name;
    // An empty operand keeps ask_name as the first step. The specification is copied because its
    // path is changed below, which leaves the one in the context as it was.
    if (!context.input.operand_empty) {
        ParsedFilespec here = context.input;
        here.path = ".";  // the operand's directory is current for the pass
        first = editor.open_operand(here, context.parse.input_operand);
    }
    editor.run(first);
    editor.finish();
}

// The opening runs only after start has saved the screen and drawn the layout, and finish follows
// whatever step the opening returns.
void edit_listed_file(ProgramState& state, const platform::Location& file) {
    EditorSession editor(state, true);
    editor.start();
    editor.run(editor.open_location(file));
    editor.finish();
}

}  // namespace tuvo
