// Opening and closing a session.
#include "command/session.h"

#include <iostream>

#include "command/vocabulary/messages.h"
#include "platform/environment.h"
#include "platform/termination.h"
#include "platform/tty.h"
#include "system/config.h"

namespace tuvo {
namespace {

// Builds a ProgramState around a terminal or headless backend, and at the end writes its screen to
// the requested dumps before the backend finishes. The dump paths can be checked first, before any
// session exists. A dump path of "-" means standard output at both ends: opening then turns the
// transcript off, and closing prints the dump there. The exit code is worked out separately, from
// the termination signal that opening began to catch.
bool write_dump(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::cout << text << std::flush;
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a failure that shows only then, such as a full disk, is still
    // caught by the test below.
    out.close();
    if (!out) std::cerr << "tuvo: cannot write " << path << '\n';
    return static_cast<bool>(out);
}

bool dump_path_writable(const std::string& option, const std::string& path, std::string& error) {
    if (path == "-" || platform::can_create_file_at(path, error)) return true;
    error = option + " " + error;
    return false;
}

}  // namespace

bool check_session_outputs(const ProgramOptions& options, std::string& error) {
    // An option that was not given passes, and the first failure ends the check, so error speaks
    // of one option.
    return (!options.dump || dump_path_writable("--dump", *options.dump, error)) &&
           (!options.dump_attrs || dump_path_writable("--dump-attrs", *options.dump_attrs, error));
}

std::unique_ptr<ProgramState> open_session(const ProgramOptions& options,
                                           std::vector<platform::DriveMapping> mappings,
                                           std::vector<ScriptKey> script, bool scripted,
                                           std::string& error) {
    // Before the terminal library starts, so that its handlers do not take the place of these.
    platform::catch_termination_signals();
    bool stdout_terminal = platform::stdout_is_terminal();
    // Redirected output forces a headless session even without --headless.
    bool headless = options.headless || !stdout_terminal;
    std::unique_ptr<Backend> backend;
    if (headless) {
        const bool dump_to_stdout = options.dump && *options.dump == "-";
        const bool transcript = !stdout_terminal && !dump_to_stdout;
        const bool one_shot = options.tail && !options.tail->empty();
        // With output redirected, a command, no script and no --headless, this is true; adding
        // --headless keeps the transcript but no longer makes it a pipe run by itself.
        const bool pipe_run =
            options.pipe_run || (transcript && one_shot && !options.headless && !scripted);
        backend = make_headless_backend(transcript, pipe_run);
    } else {
        backend = make_terminal_backend(error);
        if (!backend) return nullptr;
    }
    // A backend with fewer than 43 rows gets 25; the user is told near the end, once there is a
    // screen to show it on.
    int rows = options.rows == 43 && backend->max_rows() >= 43 ? 43 : 25;
    auto state = std::make_unique<ProgramState>(
        std::move(backend), rows,
        platform::Drives(std::move(mappings), platform::host_working_directory()), options);
    // The screen is part of the state, so it can be attached only after the state is built.
    state->backend->attach(state->screen);
    if (options.key_log) {
        state->key_log.open(*options.key_log, std::ios::binary | std::ios::trunc);
        if (!state->key_log) {
            error = "cannot write the key log " + *options.key_log;
            return nullptr;
        }
        state->keyboard.set_key_log(&state->key_log);
    }
    // A headless session gets its script even when it is empty; at a terminal the keyboard is left
    // alone unless scripted.
    if (scripted || headless) state->keyboard.set_script(std::move(script));
    // Someone at a terminal may regret a delete; scripts and one-shot runs delete for good
    // unless asked otherwise.
    const bool once = options.tail && !options.tail->empty();
    // A value in options.trash wins outright. Otherwise an unset TUVO_TRASH differs from "0" and
    // so leaves the trash on for an interactive session.
    state->deletes_to_trash = options.trash.value_or(!headless && !once &&
                                                     platform::environment_variable("TUVO_TRASH") !=
                                                         std::optional<std::string>("0"));
    state->loop.network_offered =
        platform::environment_variable("TUVO_NETWORK") == std::optional<std::string>("1");
    state->screen.set_colour(state->settings.normal_fg, state->settings.normal_bg);
    if (options.rows == 43 && rows != 43)
        show_line(state->screen, tall_screen_refused_line(state->backend->terminal_rows()));
    return state;
}

int session_exit_code(int code) {
    const int signal = platform::termination_signal();
    // Signal 15 gives 143, whatever code was passed in.
    return signal != 0 ? 128 + signal : code;
}

bool close_session(ProgramState& state) {
    const ProgramOptions& options = state.options;
    bool written = true;
    if (options.dump) written = write_dump(*options.dump, state.screen.dump_text());
    // The write comes first in the expression, so this dump is attempted even when the text dump
    // failed.
    if (options.dump_attrs)
        written = write_dump(*options.dump_attrs, state.screen.dump_attrs()) && written;
    // Done after the dumps, which would otherwise lose the 43-line picture.
    if (state.screen.rows() == 43) state.screen.set_rows(25);
    state.backend->finish(state.screen);
    // Asked only after finish, so that output written while finishing counts too.
    if (!state.backend->output_complete()) {
        std::cerr << "tuvo: cannot write standard output\n";
        written = false;
    }
    return written;
}

}  // namespace tuvo
