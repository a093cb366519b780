// The help viewer: one topic of the help file TUVO.HLP by its number (F10 in
// the menus and forms, "Program info"), or for topic 0 the list of all topic
// titles to pick from (/HE).
#pragma once

#include "command/program_state.h"

namespace tuvo {

// The help topics are numbered 1 to 56; 0 stands for the list of all topics.
inline constexpr int kHelpTopicCount = 56;

// Shows a topic (or the topic list) and restores the screen; false when the
// help file is not found, which the caller reports as its place demands.
bool show_help(ProgramState& state, int topic);

}  // namespace tuvo
