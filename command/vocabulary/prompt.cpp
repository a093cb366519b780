// The prompt's form and text.
#include "command/vocabulary/prompt.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"

namespace tuvo {

// Derives the prompt's form from the PROMPT value and builds the text shown before a command line.
PromptForm prompt_form(std::string_view prompt_variable) {
    const std::string upper = upper_cased(prompt_variable);
    PromptForm form;
    std::size_t p = upper.find("$P");
    if (p == std::string::npos) return form;
    form.directory = true;
    // The search starts at "$P", so "$P$_" gives two lines while "$_$P" stays on one.
    form.two_line = upper.find("$_", p) != std::string::npos;
    return form;
}

std::string prompt_text(PromptForm form, char drive, std::string_view directory) {
    std::string text(1, drive);
    if (form.directory) {
        text += ':';
        text += directory;
    }
    text += '}';
    return text;
}

std::string current_prompt_text(const ProgramState& state) {
    PromptForm form{state.loop.directory_prompt, state.loop.two_line_prompt};
    // The directory is asked for at each call, so the text follows a change of directory without
    // any stored copy.
    return prompt_text(form, state.loop.saved_drive,
                       state.drives.current_directory(state.loop.saved_drive));
}

void echo_command_line(ProgramState& state, std::string_view line) {
    state.screen.write(current_prompt_text(state));
    // The line break is written here because prompt_text ignores two_line and ends with the brace.
    if (state.loop.two_line_prompt) state.screen.newline();
    state.screen.write(line);
    state.screen.newline();
}

}  // namespace tuvo
