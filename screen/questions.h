// The one-key questions every screen asks: the continue prompt (any key goes
// on), the continue question (Esc stops a listing) and the confirm question
// (Y, A for all, N, Ctrl+C to cancel) with the answer echoed after it.
#pragma once

#include <string_view>

#include "screen/keyboard.h"
#include "screen/screen.h"

namespace tuvo {

constexpr std::string_view kContinuePrompt = " Press any key to continue ";
constexpr std::string_view kContinueQuestion = "Esc to quit, any other key to continue ";

// The continue prompt in reverse video at the cursor; the caller reads the key.
void write_continue_prompt(Screen& screen);

// A wait for the user to read the screen, in a pipe run where nobody reads it:
// true when the wait is to be left out. Lines that leave the screen through its
// top are printed as they go; any other display (a window in a framed screen,
// which the screen under it replaces afterwards) is printed as it stands and its
// window cleared for the next page.
bool skip_wait_in_pipe_run(Screen& screen, Keyboard& keyboard);

// In a pipe run, before a display that covers the whole screen and pages through a
// list: what the screen shows so far is printed now, so that it comes out before the
// list's pages, and the screen is left clear, as if those lines had scrolled off.
void print_screen_before_list_in_pipe_run(Screen& screen, Keyboard& keyboard);

// The continue question at the cursor and one key; the question line is erased.
// False when the answer is Esc. Not asked in a pipe run (true).
bool ask_continue(Screen& screen, Keyboard& keyboard);

// The answers to the confirm question: Y, A (all: the caller asks no more), N
// (any other key), Ctrl+C.
enum class ConfirmAnswer { yes, all, no, cancel };

// The answer a key gives to the confirm question, echoed as Y, A or N with the
// line ended; Ctrl+C is not echoed.
ConfirmAnswer confirm_answer(Screen& screen, const Key& key);

// Shows the question, " ? " and reads one key raw: its answer as confirm_answer gives it.
ConfirmAnswer ask_confirm(Screen& screen, Keyboard& keyboard, std::string_view question);

}  // namespace tuvo
