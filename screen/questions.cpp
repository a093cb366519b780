// The one-key questions (see questions.h).
#include "screen/questions.h"

#include "screen/field_entry.h"

namespace tuvo {

void write_continue_prompt(Screen& screen) {
    screen.set_reverse(true);
    screen.write(kContinuePrompt);
    // Reverse is switched off outright, not put back to what it was, so a caller that draws in
    // reverse must turn it on again.
    screen.set_reverse(false);
}

bool skip_wait_in_pipe_run(Screen& screen, Keyboard& keyboard) {
    if (!keyboard.pipe_run()) return false;
    const WindowState& window = screen.state();
    // The same test of origin and width by which Screen::scroll_window_up decides that a row
    // leaves through the top. The height plays no part. The two tests must agree, or a page would
    // be printed twice or not at all.
    const bool scrolls_off_the_top =
        window.origin_row == 1 && window.origin_col == 1 && window.width == Screen::kColumns;
    if (!scrolls_off_the_top) {
        keyboard.print_screen();
        // The next page starts on a clear window, so that no line is printed twice.
        screen.clear_window();
    }
    return true;
}

void print_screen_before_list_in_pipe_run(Screen& screen, Keyboard& keyboard) {
    if (!keyboard.pipe_run()) return;
    // Printing comes first because the next two calls wipe what is to be printed. The full window
    // is needed so that the clear reaches the whole screen.
    keyboard.print_screen();
    screen.full_window();
    screen.clear_window();
}

bool ask_continue(Screen& screen, Keyboard& keyboard) {
    if (skip_wait_in_pipe_run(screen, keyboard)) return true;
    screen.write(kContinueQuestion);
    const Key key = keyboard.wait();
    screen.carriage_return();
    screen.clear_to_eol();
    return !key.is(ascii::kEsc);
}

ConfirmAnswer confirm_answer(Screen& screen, const Key& key) {
    // Ctrl+C returns before the echo, so the cursor is still on the question's line.
    if (key.is(ascii::kCtrlC)) return ConfirmAnswer::cancel;
    ConfirmAnswer answer = ConfirmAnswer::no;
    if (key.is('A') || key.is('a')) answer = ConfirmAnswer::all;
    if (key.is('Y') || key.is('y')) answer = ConfirmAnswer::yes;
    screen.write(answer == ConfirmAnswer::all ? "A" : answer == ConfirmAnswer::yes ? "Y" : "N");
    screen.newline();
    return answer;
}

ConfirmAnswer ask_confirm(Screen& screen, Keyboard& keyboard, std::string_view question) {
    screen.write(question);
    screen.write(" ? ");
    return confirm_answer(screen, read_raw_key(screen, keyboard));
}

}  // namespace tuvo
