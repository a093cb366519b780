// The prompt: how the PROMPT variable shapes it and the text shown in front of
// every typed or echoed command line.
#pragma once

#include <string>
#include <string_view>

#include "command/vocabulary/program_state.h"

namespace tuvo {

struct PromptForm {
    bool directory = false;  // $P: the prompt shows the current directory
    bool two_line = false;   // $_ at or after $P: the command goes on the next line
};

// Reads the PROMPT variable's value (any case).
PromptForm prompt_form(std::string_view prompt_variable);

// C:\UTIL} with the directory form, C} without it.
std::string prompt_text(PromptForm form, char drive, std::string_view directory);

// Rebuilds the prompt text from the saved drive and its current directory.
std::string current_prompt_text(const ProgramState& state);

// Shows the prompt text and a command line after it, as if it had been typed.
void echo_command_line(ProgramState& state, std::string_view line);

}  // namespace tuvo
