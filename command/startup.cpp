// Start-up, the run of the main loop and the end of the program. Start-up
// goes in the order users see: the prompt's form, then either a return from
// tuvo.ov1, a one-shot command tail, or the interactive start with its banner.
#include "command/startup.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "command/hand_over/hand_over.h"
#include "command/main_loop.h"
#include "command/session.h"
#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/messages.h"
#include "command/vocabulary/prompt.h"
#include "files/run_command_file.h"
#include "platform/environment.h"
#include "platform/private_file.h"
#include "platform/program_chain.h"
#include "platform/termination.h"

namespace tuvo {
namespace {

constexpr std::string_view kBanner = "TUVO 6.01  File management from the keyboard";

// The second banner line: characters 27 and 26 show as the left and right arrows.
std::string menu_announcement() {
    return std::string("Press ") + '\x1B' + " or " + '\x1A' + " for menu, Alt-F10 to exit";
}

bool read_key_script(const ProgramOptions& options, std::vector<ScriptKey>& keys,
                     std::string& error) {
    std::string text;
    if (options.keys) {
        text = *options.keys;
    } else if (options.keys_file) {
        std::ifstream in(*options.keys_file, std::ios::binary);
        if (!in) {
            error = "cannot read the key file " + *options.keys_file;
            return false;
        }
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    } else {
        return true;
    }
    // The parser's messages already say that they are about the key script.
    return parse_key_script(text, keys, error);
}

// A fresh start: the prompt's form, then one-shot with the tail or the interactive start.
void start_fresh(ProgramState& state) {
    MainLoopState& loop = state.loop;
    loop.saved_drive = state.drives.current_drive();
    loop.saved_directory = state.drives.current_directory(loop.saved_drive);
    PromptForm form = prompt_form(platform::environment_variable("PROMPT").value_or(""));
    loop.directory_prompt = form.directory;
    loop.two_line_prompt = form.two_line;
    loop.drive_list = state.drives.drive_list();

    const std::optional<std::string>& tail = state.options.tail;
    bool tail_too_long = tail && tail->size() > MainLoopState::kLineCapacity;
    if (tail && !tail->empty() && !tail_too_long) {
        loop.input_line = *tail;
        loop.scan = 0;
        loop.one_shot = true;
        loop.resume = LoopStep::split_input_line;
        return;
    }
    if (tail_too_long) show_message_line(state, Message{MessageId::command_too_long, {}});
    state.screen.clear_to_end_of_window();
    show_line(state.screen, kBanner);
    show_line(state.screen, menu_announcement());
    open_startup_command_file(state);
    loop.resume = LoopStep::read_next_line;
}

// --cwd-file (or TUVO_CWD_FILE): the host directory the program ended in, for
// the shell that started it to follow.
void write_last_directory(const ProgramState& state) {
    std::optional<std::string> path = state.options.cwd_file;
    if (!path) path = platform::environment_variable("TUVO_CWD_FILE");
    if (!path || path->empty()) return;
    const std::string directory = state.drives.host_current_directory(state.loop.saved_drive);
    std::string error;
    if (!platform::write_private_file(*path, directory, error))
        std::cerr << "tuvo: cannot write the directory file " << error << '\n';
}

}  // namespace

int run_program(const ProgramOptions& given) {
    ProgramOptions options = given;
    std::string error;
    std::optional<CarriedState> carried;
    if (options.carried_state_fd) {
        auto bytes = platform::receive_chained_bytes(*options.carried_state_fd, error);
        if (bytes) carried = decode_carried_state(*bytes, error);
        if (!carried) {
            std::cerr << "tuvo: the state handed back by tuvo.ov1 is refused: " << error << '\n';
            return 1;
        }
        restore_session_options(*carried, options);
    }

    std::vector<ScriptKey> script;
    bool scripted = options.keys || options.keys_file;
    if (carried) {
        script = carried->script;
        scripted = carried->scripted;
    } else if (!read_key_script(options, script, error)) {
        std::cerr << "tuvo: " << error << '\n';
        return 2;
    }
    auto mappings = platform::choose_drive_mappings(
        options.drives, platform::environment_variable("TUVO_DRIVES"), error);
    // A start that could not work as asked is refused before the screen opens.
    if (!mappings || (!carried && !platform::check_drive_directories(*mappings, error)) ||
        !check_session_outputs(options, error)) {
        std::cerr << "tuvo: " << error << '\n';
        return 2;
    }
    auto state = open_session(options, std::move(*mappings), std::move(script), scripted, error);
    if (!state) {
        std::cerr << "tuvo: " << error << '\n';
        return 2;
    }
    if (carried) {
        apply_carried_state(*carried, *state);
    } else {
        start_fresh(*state);
    }
    try {
        run_main_loop(*state);
    } catch (const ScriptEnded&) {
        // The key script is used up: the program ends as at Alt+F10.
    } catch (const Terminated&) {
        // A termination signal: the work in progress has been ended; the session closes.
    }
    const bool closed = close_session(*state);
    // A program ended from outside leaves the shell where it was.
    if (platform::termination_signal() == 0) write_last_directory(*state);
    if (!closed) return session_exit_code(1);
    // A one-shot run tells a script what happened; an interactive one ends with 0.
    return session_exit_code(state->loop.one_shot ? state->run_status.one_shot_exit_code() : 0);
}

}  // namespace tuvo
