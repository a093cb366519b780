// The help viewer: one topic of the help file TUVO.HLP by its number (F10 in
// the menus and forms, "Program info"), or for topic 0 the list of all topic
// titles to pick from (/HE). Topics are shown by the file viewer in its pop-up
// form, the list by the list browser.
#pragma once

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// The help topics are numbered 1 to 56; 0 stands for the list of all topics.
inline constexpr int kHelpTopicCount = 56;

// Shows a topic (or the topic list) and restores the screen; false when the
// help file is not found, which the caller reports as its place demands. A
// number outside 1 to 56 shows the list.
bool show_help(ProgramState& state, int topic);

// /HE: the topic list, or X22 on a line of its own when there is no help file.
void run_help(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
